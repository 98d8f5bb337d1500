// The about window, the program's images and the user guide window.

#include "HerbarixResources.h"
#include "about/Frmgy.h"
#include "platform/HelpWindow.h"
#include "support/FakeHost.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

// An about window whose shell calls are recorded instead of made.
struct AboutBox {
    FakeHost host;
    QList<QUrl> opened;
    Frmgy window{host, [this](const QUrl& url) { opened.append(url); }};
};

QColor textColor(const QWidget* label) {
    return label->palette().color(QPalette::WindowText);
}

const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);

QString builtProgramDirectory() {
    return QStringLiteral(HERBARIX_BIN_DIR);
}

QString guideDirectory() {
    return builtProgramDirectory() + QStringLiteral("/help");
}

// The links of the page shown in a browser, relative ones resolved against the page.
QList<QUrl> linksOf(const QTextBrowser& browser) {
    QList<QUrl> links;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty())
                links.append(browser.source().resolved(QUrl(href)));
        }
    }
    return links;
}

// Where the first link to a page is drawn, in the browser's viewport.
QPoint linkPosition(const QTextBrowser& browser, const QString& page) {
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() != page)
                continue;
            QTextCursor cursor(browser.document());
            cursor.setPosition(it.fragment().position() + 1);
            return browser.cursorRect(cursor).center();
        }
    }
    return {};
}

QStringList pagesIn(const QString& directory) {
    return QDir(directory).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void imagesAreCompiledIn_data();
    void imagesAreCompiledIn();
    void aboutShowsNameVersionAndIcon();
    void linkClickOpensItsTarget_data();
    void linkClickOpensItsTarget();
    void releaseAwayFromLinkOpensNothing_data();
    void releaseAwayFromLinkOpensNothing();
    void clickClosesOnlyOnButtonOrBackground_data();
    void clickClosesOnlyOnButtonOrBackground();
    void activationWritesStatusPanel();

    void guideIsCopiedIntoProgramDirectory();
    void guideOpensAtContents();
    void linksAndNavigationButtons();
    void everyGuideLinkLeadsToAPage_data();
    void everyGuideLinkLeadsToAPage();
    void missingGuideNamesTheFile_data();
    void missingGuideNamesTheFile();
};

void AboutTest::imagesAreCompiledIn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    for (const char* key :
         {"tll", "tbj", "twj", "tcz", "tbf", "thb", "thf", "tys", "tgl", "tbz", "tgy", "ttc"})
        QTest::newRow(key) << QString::fromLatin1(key) << 32;
    for (const char* tree : {"tree-closed", "tree-open", "tree-leaf"})
        QTest::newRow(tree) << QString::fromLatin1(tree) << 16;
    QTest::newRow("program") << QStringLiteral("herbarix") << 64;
}

void AboutTest::imagesAreCompiledIn() {
    QFETCH(QString, name);
    QFETCH(int, size);
    initHerbarixResources();
    const QImage image(QStringLiteral(":/icons/%1.png").arg(name));
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), QSize(size, size));
    // A legible image covers a fair part of its square with opaque pixels.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    QVERIFY2(opaque > size * size / 8, qPrintable(QString::number(opaque)));
}

void AboutTest::aboutShowsNameVersionAndIcon() {
    AboutBox box;
    QCOMPARE(box.window.windowTitle(), QStringLiteral("关于"));
    QVERIFY(box.window.isModal());
    QCOMPARE(box.window.lblTitle->text(), QStringLiteral("软件名称：Herbarix"));
    QCOMPARE(box.window.lblDistribute->text(), QStringLiteral("软件版本：1.2"));
    QCOMPARE(box.window.lblInfo->text(), QStringLiteral("主页："));
    QCOMPARE(box.window.lblWww->text(),
             QStringLiteral("Herbarix 中药数据库（https://herbarix.example.org）"));
    QCOMPARE(box.window.lblComments->text(), QStringLiteral("与我联系："));
    QCOMPARE(box.window.lblSmtp->text(), QStringLiteral("herbarix@example.org"));
    QCOMPARE(box.window.cmdOK->text(), QStringLiteral("确定"));
    QCOMPARE(box.window.imgIcon->pixmap().size(), QSize(64, 64));
    QCOMPARE(box.window.lblWww->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(box.window.lblSmtp->cursor().shape(), Qt::PointingHandCursor);
}

void AboutTest::linkClickOpensItsTarget_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("target");
    QTest::newRow("web site") << QStringLiteral("lblWww")
                              << QUrl(QStringLiteral("https://herbarix.example.org"));
    QTest::newRow("mail") << QStringLiteral("lblSmtp")
                          << QUrl(QStringLiteral("mailto:herbarix@example.org"));
}

void AboutTest::linkClickOpensItsTarget() {
    QFETCH(QString, link);
    QFETCH(QUrl, target);
    AboutBox box;
    box.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.window));
    auto* label = box.window.findChild<QLabel*>(link);
    QVERIFY(label);
    QCOMPARE(textColor(label), blue);

    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(textColor(label), red);
    QVERIFY(box.opened.isEmpty());

    QTest::mouseRelease(label, Qt::LeftButton);
    QCOMPARE(textColor(label), blue);
    QCOMPARE(box.opened, QList<QUrl>{target});
    QVERIFY(box.window.isVisible());
}

void AboutTest::releaseAwayFromLinkOpensNothing_data() {
    linkClickOpensItsTarget_data();
}

void AboutTest::releaseAwayFromLinkOpensNothing() {
    QFETCH(QString, link);
    AboutBox box;
    box.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.window));
    auto* label = box.window.findChild<QLabel*>(link);
    QVERIFY(label);

    // The label that took the press gets the release, here over the window's empty corner.
    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(textColor(label), red);
    QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFrom(&box.window, QPoint(3, 3)));

    QCOMPARE(textColor(label), blue);
    QVERIFY(box.opened.isEmpty());
    QVERIFY(box.window.isVisible());
}

void AboutTest::clickClosesOnlyOnButtonOrBackground_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("closes");
    QTest::newRow("确定") << QStringLiteral("cmdOK") << true;
    QTest::newRow("empty corner") << QString() << true;
    QTest::newRow("separator line") << QStringLiteral("Line1") << true;
    QTest::newRow("title text") << QStringLiteral("lblTitle") << false;
    QTest::newRow("icon") << QStringLiteral("imgIcon") << false;
}

void AboutTest::clickClosesOnlyOnButtonOrBackground() {
    QFETCH(QString, control);
    QFETCH(bool, closes);
    AboutBox box;
    box.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.window));
    QSignalSpy finished(&box.window, &QDialog::finished);

    if (control.isEmpty()) {
        const QPoint corner(3, 3);
        QVERIFY(!box.window.childAt(corner));
        QTest::mouseClick(&box.window, Qt::LeftButton, {}, corner);
    } else {
        auto* widget = box.window.findChild<QWidget*>(control);
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    QCOMPARE(finished.count(), closes ? 1 : 0);
    QCOMPARE(box.window.isVisible(), !closes);
    QVERIFY(box.opened.isEmpty());
}

void AboutTest::activationWritesStatusPanel() {
    AboutBox box;
    box.host.setStatusText(MainHost::TitlePanel, QStringLiteral("Herbarix"));
    box.window.show();
    box.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box.window));
    QCOMPARE(box.host.statusText(MainHost::TitlePanel), QStringLiteral("关于"));
}

void AboutTest::guideIsCopiedIntoProgramDirectory() {
    const QStringList sources = pagesIn(QStringLiteral(HELP_SOURCE_DIR));
    QVERIFY(sources.contains(QStringLiteral("index.html")));
    QCOMPARE(pagesIn(guideDirectory()), sources);
    QVERIFY(QFileInfo::exists(guideDirectory() + QStringLiteral("/help.css")));
}

void AboutTest::guideOpensAtContents() {
    HelpWindow help(builtProgramDirectory());
    QCOMPARE(help.windowTitle(), QStringLiteral("Herbarix 用户指南"));
    QCOMPARE(help.browser->source(),
             QUrl::fromLocalFile(guideDirectory() + QStringLiteral("/index.html")));
    QCOMPARE(help.browser->documentTitle(), QStringLiteral("Herbarix 用户指南"));
    QVERIFY(help.browser->toPlainText().contains(QStringLiteral("不是医疗建议")));
    QCOMPARE(help.cmdBack->text(), QStringLiteral("后退"));
    QCOMPARE(help.cmdForward->text(), QStringLiteral("前进"));
    QCOMPARE(help.cmdHome->text(), QStringLiteral("目录"));
    QVERIFY(!help.cmdBack->isEnabled());
    QVERIFY(!help.cmdForward->isEnabled());
    QVERIFY(help.cmdHome->isEnabled());
}

void AboutTest::linksAndNavigationButtons() {
    HelpWindow help(builtProgramDirectory());
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    const QPoint link = linkPosition(*help.browser, QStringLiteral("login.html"));
    QVERIFY(!link.isNull());

    QTest::mouseClick(help.browser->viewport(), Qt::LeftButton, {}, link);
    QCOMPARE(help.browser->source().fileName(), QStringLiteral("login.html"));
    QVERIFY(help.browser->toPlainText().contains(QStringLiteral("246810")));
    QVERIFY(help.cmdBack->isEnabled());
    QVERIFY(!help.cmdForward->isEnabled());

    QTest::mouseClick(help.cmdBack, Qt::LeftButton);
    QCOMPARE(help.browser->source().fileName(), QStringLiteral("index.html"));
    QVERIFY(!help.cmdBack->isEnabled());
    QVERIFY(help.cmdForward->isEnabled());

    QTest::mouseClick(help.cmdForward, Qt::LeftButton);
    QCOMPARE(help.browser->source().fileName(), QStringLiteral("login.html"));

    QTest::mouseClick(help.cmdHome, Qt::LeftButton);
    QCOMPARE(help.browser->source().fileName(), QStringLiteral("index.html"));
    QVERIFY(help.cmdBack->isEnabled());
}

void AboutTest::everyGuideLinkLeadsToAPage_data() {
    QTest::addColumn<QString>("page");
    for (const QString& page : pagesIn(guideDirectory()))
        QTest::newRow(qPrintable(page)) << page;
}

void AboutTest::everyGuideLinkLeadsToAPage() {
    QFETCH(QString, page);
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(guideDirectory() + QLatin1Char('/') + page));
    QVERIFY2(browser.documentTitle().endsWith(QStringLiteral("Herbarix 用户指南")),
             qPrintable(browser.documentTitle()));

    QSet<QString> targets;
    for (const QUrl& link : linksOf(browser)) {
        QVERIFY2(link.isLocalFile(), qPrintable(link.toString()));
        QVERIFY2(QFileInfo(link.toLocalFile()).isFile(), qPrintable(link.toString()));
        targets.insert(link.fileName());
    }
    // The contents page leads to every other page, and every other page leads back to it.
    if (page == QStringLiteral("index.html")) {
        for (const QString& other : pagesIn(guideDirectory()))
            QVERIFY2(other == page || targets.contains(other), qPrintable(other));
    } else {
        QVERIFY(targets.contains(QStringLiteral("index.html")));
    }
}

void AboutTest::missingGuideNamesTheFile_data() {
    QTest::addColumn<bool>("withFolder");
    QTest::newRow("no help folder") << false;
    QTest::newRow("empty help folder") << true;
}

void AboutTest::missingGuideNamesTheFile() {
    QFETCH(bool, withFolder);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    if (withFolder)
        QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("help")));

    HelpWindow help(directory.path());

    const QString index = QDir::toNativeSeparators(directory.path() + "/help/index.html");
    QCOMPARE(
        help.browser->toPlainText(),
        QStringLiteral("找不到用户指南文件：%1\n请确认程序目录中的 help 文件夹完整。").arg(index));
    QVERIFY(!help.cmdHome->isEnabled());
    QVERIFY(!help.cmdBack->isEnabled());
}

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
