#pragma once

#include "platform/RichText.h"

#include <QString>

class QTextDocument;

// Writing a document pane's text to its file.
namespace documentfile {

// Saves a document as fileName, rich text when the name's last three characters are "rtf"
// ("RTF" is plain text), else plain text. A file marked read-only is never replaced, not even
// for a user whom the system would let write it. The text is written in full to the scratch
// file "temp555.tmp" beside it, which then takes the file's place in one step, so that at no
// moment is the file gone. Returns why it failed in Chinese, or ""; on failure the file is as
// it was and no scratch file is left.
QString saveReplacing(const QTextDocument& document, const QString& fileName,
                      richtext::TextEncoding encoding);

} // namespace documentfile
