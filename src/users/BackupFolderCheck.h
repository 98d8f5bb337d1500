#pragma once

#include <QString>

// The checks of the two backup folders of the settings page before they are stored: a folder
// that does not exist is refused, and so is one the program cannot write to, since every
// backup into it would fail.
namespace backupfolders {

enum class Folder { Automatic, Manual };

// The plain box's text that refuses the folder text, or an empty string, e.g.
//   找不到存放自动备份数据的文件夹，请确认路径是否正确。
//   存放人工备份数据的文件夹不能写入，请确认是否有写入的权限。
QString problem(const QString& folder, Folder which);

} // namespace backupfolders
