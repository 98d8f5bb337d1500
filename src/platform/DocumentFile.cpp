#include "platform/DocumentFile.h"

#include "platform/FileErrors.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The scratch file a save writes beside the document before it takes the document's place:
// in the same folder, so that the move is one step on one file system.
const QString scratchFileName = QStringLiteral("temp555.tmp");

bool isRichTextName(const QString& fileName) {
    return fileName.right(3) == QLatin1String("rtf");
}

bool isReadOnly(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() &&
           (!info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner));
}

QString readOnlyText() {
    return QStringLiteral("文件是只读的。");
}

} // namespace

namespace documentfile {

QString saveReplacing(const QTextDocument& document, const QString& fileName,
                      richtext::TextEncoding encoding) {
    if (isReadOnly(fileName))
        return readOnlyText();
    const QString scratch = QFileInfo(fileName).dir().filePath(scratchFileName);
    QFile::remove(scratch);
    QString problem = richtext::save(document, scratch, isRichTextName(fileName), encoding);
    if (problem.isEmpty() && !replaceFile(scratch, fileName).isEmpty())
        problem = describeFileError(fileName, FileAccess::Write);
    if (!problem.isEmpty())
        QFile::remove(scratch);
    return problem;
}

} // namespace documentfile
