#include "platform/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include <algorithm>

int QtPrompter::lineWidth(int textWidth, int limit, int characterWidth) {
    if (textWidth <= limit)
        return textWidth + characterWidth;
    // Room for a few characters more on each line: punctuation may not start a line, so
    // lines break a little before their width.
    const int slack = 4 * characterWidth;
    const int usable = std::max(limit - slack, characterWidth);
    const int lines = (textWidth + usable - 1) / usable;
    return (textWidth + lines - 1) / lines + slack;
}

namespace {

// Chinese has no blanks to break a line at: left alone, the box breaks wherever its width
// runs out, often leaving the last character or two on a line of their own.
//
// A short text must not make the box narrower than its title: the frame would cut "Herbarix"
// down to "He…ix". The title needs its own width and the room of the frame's icon and buttons.
void balanceLines(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int frameRoom = 8 * metrics.height();
    widest = std::max(widest, metrics.horizontalAdvance(box.windowTitle()) + frameRoom);
    // What the box allows its text: most of a small screen, at most 1000 pixels on a large one.
    const QScreen* screen = box.screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    const int limit = boxLimit - 120;
    label->setMinimumWidth(
        QtPrompter::lineWidth(widest, limit, metrics.horizontalAdvance(QChar(0x4E2D))));
}

} // namespace

Prompter::Answer QtPrompter::message(const MessageBoxSpec& request) {
    QMessageBox box(parent_ != nullptr ? parent_ : QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setText(request.text);
    balanceLines(box, request.text);
    switch (request.icon) {
    case MessageBoxSpec::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageBoxSpec::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageBoxSpec::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageBoxSpec::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageBoxSpec::NoIcon:
        break;
    }
    switch (request.buttons) {
    case MessageBoxSpec::Ok:
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.exec();
        return AnswerOk;
    case MessageBoxSpec::OkCancel: {
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.exec();
        return box.clickedButton() == ok ? AnswerOk : AnswerCancel;
    }
    case MessageBoxSpec::YesNo: {
        QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.exec();
        return box.clickedButton() == yes ? AnswerYes : AnswerNo;
    }
    }
    return AnswerOk;
}

QString QtPrompter::qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts.at(i).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QFileDialog* dialogFor(QWidget* parent, const FileDialogSpec& request,
                       QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent, request.title, request.folder,
                                   QtPrompter::qtFilter(request.filter));
    dialog->setAcceptMode(mode);
    dialog->setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog->selectFile(QDir(request.folder).filePath(request.fileName));
    if (!request.promptOverwrite)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    return dialog;
}

QString run(QFileDialog* dialog) {
    QString chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = QDir::toNativeSeparators(dialog->selectedFiles().constFirst());
    delete dialog;
    return chosen;
}

} // namespace

QString QtPrompter::openFile(const FileDialogSpec& request) {
    QFileDialog* dialog = dialogFor(parent_, request, QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString QtPrompter::saveFile(const FileDialogSpec& request) {
    return run(dialogFor(parent_, request, QFileDialog::AcceptSave));
}
