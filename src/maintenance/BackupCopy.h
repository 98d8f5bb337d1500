#pragma once

#include <QString>

// The rules that the manual backup and the automatic backup on exit share: a backup folder F
// holds the single copy F + "backup/ms.msf.bak" of the reference database.
class BackupCopy {
public:
    // The folder text with a separator appended when it lacks one.
    static QString normalizeFolder(const QString& folder);

    // The folder of a manual backup: the "bakeup" setting when it names an existing folder,
    // otherwise the program directory; normalised.
    static QString manualFolder(const QString& bakeup, const QString& programDirectory);

    // The directory probe: a pattern ending in a separator yields the name of the first
    // ordinary file, by name, inside that folder; any other pattern yields its own file name
    // when it names an ordinary file. Empty when nothing matches, including for a folder named
    // without a trailing separator.
    static QString probe(const QString& pattern);

    // Copies the program directory's reference database to the backup copy under folder,
    // making the "backup" sub-folder when it has no files. The new copy is written beside the
    // old one, flushed to disk and takes its place in one step, so a failed copy leaves the old
    // backup as it was. An empty string when the backup copy now holds the database; otherwise
    // what failed, as a phrase that names the file or folder (see replaceWithCopy), such as
    // "无法读取文件“/opt/herbarix/ms.msf”（文件或文件夹不存在）".
    static QString copyToBackup(const QString& folder, const QString& programDirectory);

    // The backup copy under a backup folder, given with or without a trailing separator.
    static QString backupFile(const QString& folder);

    // Whether a backup into the existing folder can write its copy: into its "backup"
    // sub-folder when there is one, else into the folder itself, where that sub-folder is
    // made. Tried with a file that is made and removed at once, so a read-only disk and a
    // folder without write permission both answer false, whoever runs the program.
    static bool canWriteInto(const QString& folder);
};
