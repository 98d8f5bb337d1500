#include "maintenance/MaintenanceCommands.h"

#include "data/EngineError.h"
#include "maintenance/BackupCopy.h"
#include "maintenance/Compaction.h"
#include "maintenance/Merge.h"
#include "maintenance/Restore.h"

MaintenanceCommands::MaintenanceCommands(QString programDirectory, Progress progress)
    : programDirectory_(std::move(programDirectory)), progress_(std::move(progress)) {}

CommandReport MaintenanceCommands::backup(const QString& bakeup) const {
    const QString folder = BackupCopy::manualFolder(bakeup, programDirectory_);
    const QString failure = BackupCopy::copyToBackup(folder, programDirectory_);
    if (progress_)
        progress_(100);
    if (!failure.isEmpty())
        return {false, failure + QStringLiteral("，备份失败。")};
    return {true, QStringLiteral("备份成功。")};
}

QString MaintenanceCommands::restoreSource(const QString& autoreview, const QString& autosave,
                                           const QString& bakeup) const {
    QString folder = autoreview == QLatin1String("autosave") ? autosave : bakeup;
    if (folder.isEmpty())
        folder = programDirectory_;
    const QString backup = BackupCopy::backupFile(folder);
    return BackupCopy::probe(backup).isEmpty() ? QString() : backup;
}

CommandReport MaintenanceCommands::noBackup() {
    return {false, QStringLiteral("无备份数据。")};
}

CommandReport MaintenanceCommands::restore(const QString& backupFile) const {
    const QString failure = Restore::restoreReferenceDatabase(backupFile, programDirectory_);
    if (progress_)
        progress_(100);
    if (!failure.isEmpty())
        return {false, failure + QStringLiteral("，数据未恢复。")};
    return {true, QStringLiteral("巳成功恢复数据。")};
}

CommandReport MaintenanceCommands::compact() const {
    try {
        Compaction::compactReferenceDatabase(programDirectory_, progress_);
        return {true, QStringLiteral("巳完成数据压缩。")};
    } catch (const EngineError& e) {
        return {false, e.description()};
    }
}

CommandReport MaintenanceCommands::merge(const QString& source) const {
    const QString refusal = Merge::refusal(source, programDirectory_);
    if (!refusal.isEmpty())
        return {false, refusal + QStringLiteral("，数据未合并。")};
    try {
        const Merge::Count count =
            Merge::mergeIntoReferenceDatabase(source, programDirectory_, progress_);
        QString text = QStringLiteral("巳完成数据合并，共加入%1条数据。").arg(count.added);
        if (count.skipped > 0)
            text += QStringLiteral("另有%1条数据因名称重复未加入。").arg(count.skipped);
        return {true, text};
    } catch (const EngineError& e) {
        return {false, e.description()};
    }
}
