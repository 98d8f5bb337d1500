#pragma once

#include <QString>

#include <functional>

// What a whole-file command tells the user when it ends: the text, and whether the command did
// what it was asked (an information box, exit code 0) or not (a plain box, exit code 1).
struct CommandReport {
    bool done = false;
    QString text;
};

// The four whole-file commands on the reference database of a program directory, with the
// texts the user reads, shared by the menu commands of the main window and the command line
// tool. The caller releases the database before a command that touches the file (every one
// but restoreSource) and takes it up again afterwards; the settings are passed in as read.
class MaintenanceCommands {
public:
    using Progress = std::function<void(int percent)>;

    // progress: told the percentage done after each step of a command.
    explicit MaintenanceCommands(QString programDirectory, Progress progress = {});

    // Copies the database to backup/ms.msf.bak in the folder of the "bakeup" setting (the
    // program directory when it names no folder): "备份成功。". A copy that fails keeps the
    // previous backup copy and says what failed:
    //   无法写入文件“/data/backup/ms.msf.bak”（磁盘空间不足），备份失败。
    CommandReport backup(const QString& bakeup) const;

    // The backup copy a restore reads: backup/ms.msf.bak in the "autosave" folder when
    // autoreview is "autosave", else in the "bakeup" folder (a folder setting never written
    // stands for the program directory); an empty string when there is no such file.
    QString restoreSource(const QString& autoreview, const QString& autosave,
                          const QString& bakeup) const;
    // What a restore says when restoreSource found nothing.
    static CommandReport noBackup();
    // Puts the backup copy in the database's place: "巳成功恢复数据。". A damaged or foreign
    // backup, or a copy that fails, leaves the database as it was:
    //   备份文件“/data/backup/ms.msf.bak”已损坏，或者不是用本程序的密码保护的数据库，数据未恢复。
    CommandReport restore(const QString& backupFile) const;

    // Compacts the database: "巳完成数据压缩。", or the engine's description of the failure.
    CommandReport compact() const;

    // Adds the drugs of another database file of this program whose names the database does
    // not hold yet: "巳完成数据合并，共加入3条数据。", with "另有2条数据因名称重复未加入。"
    // appended when rows were skipped. A file that cannot be merged, or a failure, changes
    // nothing and says why.
    CommandReport merge(const QString& source) const;

private:
    QString programDirectory_;
    Progress progress_;
};
