#include "platform/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString& programDirectory, QWidget* parent)
    : QDialog(parent, Qt::Window), browser(new QTextBrowser(this)),
      cmdBack(new QPushButton(QStringLiteral("后退"), this)),
      cmdForward(new QPushButton(QStringLiteral("前进"), this)),
      cmdHome(new QPushButton(QStringLiteral("目录"), this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Herbarix 用户指南"));
    resize(860, 640);

    browser->setObjectName(QStringLiteral("browser"));
    browser->setOpenExternalLinks(true);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdForward->setObjectName(QStringLiteral("cmdForward"));
    cmdHome->setObjectName(QStringLiteral("cmdHome"));
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
    for (QPushButton* button : {cmdBack, cmdForward, cmdHome})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdHome);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser);

    connect(cmdBack, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(cmdHome, &QPushButton::clicked, browser, &QTextBrowser::home);
    connect(browser, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, cmdForward, &QPushButton::setEnabled);

    const QString index = indexFile(programDirectory);
    if (QFileInfo(index).isFile()) {
        browser->setSource(QUrl::fromLocalFile(index));
    } else {
        cmdHome->setEnabled(false);
        browser->setPlainText(
            QStringLiteral("找不到用户指南文件：%1\n请确认程序目录中的 help 文件夹完整。")
                .arg(QDir::toNativeSeparators(index)));
    }
}

QString HelpWindow::indexFile(const QString& programDirectory) {
    return QDir(programDirectory).filePath(QStringLiteral("help/index.html"));
}
