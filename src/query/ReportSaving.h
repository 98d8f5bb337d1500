#pragma once

class MainHost;
class QTextEdit;

// Before the query builder closes: when the report changed since it was loaded, opened or
// saved, asks "是否保存查询记录？" and on Yes saves it to its file, or to a file chosen in the
// save dialog, as rich text when the name ends in "rtf" and as plain text otherwise. The file
// is replaced in one step through a scratch file beside it. Returns false when the builder
// must stay open so that the report is not lost: the dialog was cancelled, or the save failed,
// which a warning box says.
bool offerToSaveReport(MainHost& host, QTextEdit* report);
