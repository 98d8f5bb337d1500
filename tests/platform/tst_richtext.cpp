// RTF and plain text files of the document panes: our writer read back by our reader and by
// the third-party converter unrtf, hand-written RTF samples, and files on disk.

#include "platform/RichText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A run of text with its format, written as attributes: "b" bold, "i" italic, "u" underline,
// a number for the point size when it is not the documents' 10 pt, "#rrggbb" for a colour.
struct Run {
    QString text;
    QString attributes;
};

// A paragraph: 'l', 'c', 'r' or 'j' for its alignment, and its runs.
struct Paragraph {
    char alignment;
    QList<Run> runs;
};

using Document = QList<Paragraph>;

constexpr double defaultPointSize = 10;

Document plain(const QStringList& paragraphs) {
    Document document;
    for (const QString& text : paragraphs)
        document.append({'l', text.isEmpty() ? QList<Run>{} : QList<Run>{{text, {}}}});
    return document;
}

QTextCharFormat formatOf(const QString& attributes) {
    QTextCharFormat format;
    for (const QString& attribute : attributes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (attribute == QLatin1String("b"))
            format.setFontWeight(QFont::Bold);
        else if (attribute == QLatin1String("i"))
            format.setFontItalic(true);
        else if (attribute == QLatin1String("u"))
            format.setFontUnderline(true);
        else if (attribute.startsWith(QLatin1Char('#')))
            format.setForeground(QColor(attribute));
        else
            format.setFontPointSize(attribute.toDouble());
    }
    return format;
}

QString attributesOf(const QTextCharFormat& format) {
    QStringList attributes;
    if (format.fontWeight() > QFont::Normal)
        attributes << QStringLiteral("b");
    if (format.fontItalic())
        attributes << QStringLiteral("i");
    if (format.fontUnderline())
        attributes << QStringLiteral("u");
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPointSize;
    if (size != defaultPointSize)
        attributes << QString::number(size);
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes << format.foreground().color().name();
    return attributes.join(QLatin1Char(' '));
}

Qt::Alignment alignmentOf(char letter) {
    switch (letter) {
    case 'c':
        return Qt::AlignHCenter;
    case 'r':
        return Qt::AlignRight;
    case 'j':
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

char letterOf(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter)
        return 'c';
    if (alignment & Qt::AlignRight)
        return 'r';
    if (alignment & Qt::AlignJustify)
        return 'j';
    return 'l';
}

// The panes' documents: 10 pt text unless a run says otherwise.
void prepare(QTextDocument& document) {
    QFont font = document.defaultFont();
    font.setPointSizeF(defaultPointSize);
    document.setDefaultFont(font);
}

void build(const Document& paragraphs, QTextDocument& document) {
    prepare(document);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        QTextBlockFormat block;
        block.setAlignment(alignmentOf(paragraphs.at(i).alignment));
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        for (const Run& run : paragraphs.at(i).runs)
            cursor.insertText(run.text, formatOf(run.attributes));
    }
    cursor.endEditBlock();
}

// Blocks and runs as a reader sees them: neighbouring fragments of equal attributes are one run.
Document describe(const QTextDocument& document) {
    Document paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph{letterOf(block.blockFormat().alignment()), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString attributes = attributesOf(it.fragment().charFormat());
            if (!paragraph.runs.isEmpty() && paragraph.runs.last().attributes == attributes)
                paragraph.runs.last().text += it.fragment().text();
            else
                paragraph.runs.append({it.fragment().text(), attributes});
        }
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

QString render(const Document& paragraphs) {
    QStringList blocks;
    for (const Paragraph& paragraph : paragraphs) {
        QString block = QString(QLatin1Char(paragraph.alignment)) + QLatin1Char(':');
        for (const Run& run : paragraph.runs)
            block += run.text + QLatin1Char('[') + run.attributes + QLatin1Char(']');
        blocks << block;
    }
    return blocks.join(QLatin1String(" / "));
}

QString render(const QTextDocument& document) {
    return render(describe(document));
}

// HTML entities as characters; unrtf writes each UTF-16 unit of a \uN escape as its own
// numeric entity.
QString decodeEntities(const QString& html) {
    static const QRegularExpression entity(QStringLiteral("&(#(\\d+)|[a-z]+);"));
    static const QHash<QString, QString> named = {{QStringLiteral("lt"), QStringLiteral("<")},
                                                  {QStringLiteral("gt"), QStringLiteral(">")},
                                                  {QStringLiteral("amp"), QStringLiteral("&")},
                                                  {QStringLiteral("nbsp"), QStringLiteral(" ")}};
    QString text;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += html.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        if (!match.captured(2).isEmpty())
            text += QChar(char16_t(match.captured(2).toUInt()));
        else
            text += named.value(match.captured(1), match.captured(0));
    }
    return text + html.mid(from);
}

// The text that unrtf's HTML shows a reader: tags dropped, <br> as line ends.
QString textOfHtml(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<!--.*?-->"),
                                   QRegularExpression::DotMatchesEverythingOption));
    html.remove(QLatin1Char('\n'));
    html.replace(QRegularExpression(QStringLiteral("<br\\s*/?>")), QStringLiteral("\n"));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return decodeEntities(html);
}

QByteArray gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// A document that holds every kind of content the panes show.
Document entryDocument() {
    return {{'c', {{QStringLiteral("麻黄"), QStringLiteral("b 14 #ff0000")}}},
            {'l',
             {{QStringLiteral("[功效]"), QStringLiteral("b")},
              {QStringLiteral("发汗散寒，宣肺平喘，利水消肿。"), {}},
              {QStringLiteral("用量2~10g"), QStringLiteral("#0000ff")}}},
            {'l', {}},
            {'r',
             {{QStringLiteral("Ephedra {a\\b} 𠀀字x"), QStringLiteral("i u")},
              {QStringLiteral("（草麻黄）"), QStringLiteral("12")}}}};
}

} // namespace

Q_DECLARE_METATYPE(Document)
Q_DECLARE_METATYPE(Run)

class TestRichText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void writesPortableRtf();
    void readsSamples_data();
    void readsSamples();
    void readsLongAlternatingRuns_data();
    void readsLongAlternatingRuns();
    void readsLargeFilesOfOurWriter();
    void rejectsOtherBytes_data();
    void rejectsOtherBytes();
    void loadsPlainText_data();
    void loadsPlainText();
    void savesAndLoadsFiles();
    void reportsFileErrors();
    void unrtfReadsOurFiles();
};

void TestRichText::roundTrip_data() {
    QTest::addColumn<Document>("document");
    QTest::newRow("heading and paragraph")
        << Document{{'c', {{QStringLiteral("麻黄"), QStringLiteral("b 14 #ff0000")}}},
                    {'l', {{QStringLiteral("发汗散寒"), {}}}}};
    QTest::newRow("entry with every format") << entryDocument();
    QTest::newRow("justified italic underline")
        << Document{{'j', {{QStringLiteral("桂枝 "), QStringLiteral("i u 9")}}},
                    {'r',
                     {{QStringLiteral("解肌"), QStringLiteral("#008000")},
                      {QStringLiteral("发表"), QStringLiteral("#ff0000")},
                      {QStringLiteral("温通"), QStringLiteral("#008000")}}}};
    QTest::newRow("tabs, line breaks, escapes")
        << Document{{'l',
                     {{QStringLiteral("性味\t辛、微苦") + QChar(QChar::LineSeparator) +
                           QStringLiteral("{归经} 肺\\膀胱 ?"),
                       {}}}}};
    QTest::newRow("empty document") << Document{{'l', {}}};
}

void TestRichText::roundTrip() {
    QFETCH(Document, document);
    QTextDocument original;
    build(document, original);
    QCOMPARE(render(original), render(document));

    QTextDocument copy;
    prepare(copy);
    QVERIFY(richtext::fromRtf(richtext::toRtf(original), copy));
    QCOMPARE(render(copy), render(document));
}

void TestRichText::writesPortableRtf() {
    QTextDocument document;
    build({{'c', {{QStringLiteral("麻黄"), QStringLiteral("b 14 #ff0000")}}},
           {'l', {{QStringLiteral("a𠀀"), {}}}}},
          document);
    const QByteArray rtf = richtext::toRtf(document);

    for (const char byte : rtf)
        QVERIFY2(byte > 0 && byte < 0x7f, rtf.constData());
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
    // The Song face 宋体: U+5B8B U+4F53.
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\froman\\fcharset134\\fprq2 \\u23435\\'3f\\u20307\\'3f"));
    QVERIFY(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}"));
    // 麻 U+9EBB and 黄 U+9EC4 as signed 16-bit numbers, 14 pt as 28 half-points.
    QVERIFY(rtf.contains(
        "\\pard\\qc\\plain\\dbch\\af0\\fs20{\\b\\fs28\\cf1 \\u-24901\\'3f\\u-24892\\'3f}\\par"));
    // U+20000 as its two surrogates D840 DC00.
    QVERIFY(rtf.contains(
        "\\pard\\ql\\plain\\dbch\\af0\\fs20{\\fs20\\cf0 a\\u-10176\\'3f\\u-9216\\'3f}\\par"));
    QVERIFY(rtf.endsWith("}\r\n"));
}

void TestRichText::readsSamples_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<Document>("expected");

    const QString mahuang = QStringLiteral("麻黄");
    QTest::newRow("unicode, one fallback character")
        << QByteArray("{\\rtf1\\ansi \\u40635?\\u40644?abc\\par}") << plain({mahuang + "abc"});
    QTest::newRow("unicode without fallback")
        << QByteArray("{\\rtf1\\ansi\\uc0 \\u40635\\u40644 abc\\par}") << plain({mahuang + "abc"});
    QTest::newRow("unicode with code page fallback")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936\\uc2\\u40635\\'c2\\'e9\\u40644\\'bb\\'c6 ok\\par}")
        << plain({mahuang + " ok"});
    QTest::newRow("fallback count restored after group")
        << QByteArray("{\\rtf1{\\uc2\\u40635\\'c2\\'e9}\\u40644?!\\par}") << plain({mahuang + "!"});
    QTest::newRow("positive and negative unicode")
        << QByteArray("{\\rtf1\\uc1\\u21457?\\u-24901?\\u-10176?\\u-9216?\\par}")
        << plain({QStringLiteral("发麻𠀀")});
    QTest::newRow("GBK bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c2\\'e9\\'bb\\'c6\\'a3\\'ac2g\\par}")
        << plain({mahuang + QStringLiteral("，2g")});
    QTest::newRow("GBK by default")
        << QByteArray("{\\rtf1 \\'b7\\'a2\\'ba\\'b9\\par}") << plain({QStringLiteral("发汗")});
    QTest::newRow("western code page") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9\\par}")
                                       << plain({QStringLiteral("café")});
    QTest::newRow("destinations skipped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title x}{\\author y}}"
                      "{\\*\\generator z;}{\\header head\\par}{\\footer foot\\par}"
                      "{\\pict\\pngblip 89504e47}{\\*\\unknown{\\b deep}}"
                      "{\\field{\\*\\fldinst HYPERLINK a}{\\fldrslt shown}}\\par}")
        << plain({QStringLiteral("shown")});
    QTest::newRow("binary data skipped")
        << QByteArray("{\\rtf1{\\*\\blob\\bin4 }}{x}a\\par}") << plain({QStringLiteral("a")});
    QTest::newRow("line, tab, escapes, unknown words")
        << QByteArray("{\\rtf1 a\\line b\\tab c\\{\\}\\\\\\foo12 d\r\ne\\~f\\par}")
        << plain({QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b\tc{}\\de") +
                  QChar(QChar::Nbsp) + QStringLiteral("f")});
    QTest::newRow("control characters are no text")
        << QByteArray("{\\rtf1 a\\'01b\\u127?c\\u65532?d\\u0?\x01\x7f"
                      "e\tf\\par}")
        << plain({QStringLiteral("abcde\tf")});
    QTest::newRow("paragraphs, last without par")
        << QByteArray("{\\rtf1 one\\par\\par two\\par three}")
        << plain(
               {QStringLiteral("one"), QString(), QStringLiteral("two"), QStringLiteral("three")});

    QTest::newRow("nested groups restore formatting")
        << QByteArray("{\\rtf1 {\\b bold {\\i both} bold}{\\ul under\\ulnone not}n\\par}")
        << Document{{'l',
                     {{QStringLiteral("bold "), QStringLiteral("b")},
                      {QStringLiteral("both"), QStringLiteral("b i")},
                      {QStringLiteral(" bold"), QStringLiteral("b")},
                      {QStringLiteral("under"), QStringLiteral("u")},
                      {QStringLiteral("notn"), {}}}}};
    QTest::newRow("colours and sizes")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                      "\\cf1\\fs28 red \\cf2 green \\cf0\\fs20 auto \\b1 bold\\b0\\plain\\fs18 "
                      "small\\par}")
        << Document{{'l',
                     {{QStringLiteral("red "), QStringLiteral("14 #ff0000")},
                      {QStringLiteral("green "), QStringLiteral("14 #008000")},
                      {QStringLiteral("auto "), {}},
                      {QStringLiteral("bold"), QStringLiteral("b")},
                      {QStringLiteral("small"), QStringLiteral("9")}}}};
    QTest::newRow("sizes beyond the largest")
        << QByteArray("{\\rtf1\\fs99999999999 huge\\fs-4  none\\par}")
        << Document{
               {'l',
                {{QStringLiteral("huge"), QStringLiteral("1638")}, {QStringLiteral(" none"), {}}}}};
    QTest::newRow("alignment per paragraph")
        << QByteArray("{\\rtf1\\pard\\qc 1\\par 2\\par\\pard 3\\par\\qr 4\\par\\qj 5\\par"
                      "\\ql 6\\par}")
        << Document{{'c', {{QStringLiteral("1"), {}}}}, {'c', {{QStringLiteral("2"), {}}}},
                    {'l', {{QStringLiteral("3"), {}}}}, {'r', {{QStringLiteral("4"), {}}}},
                    {'j', {{QStringLiteral("5"), {}}}}, {'l', {{QStringLiteral("6"), {}}}}};
}

void TestRichText::readsSamples() {
    QFETCH(QByteArray, rtf);
    QFETCH(Document, expected);
    QTextDocument document;
    prepare(document);
    QVERIFY(richtext::fromRtf(rtf, document));
    QCOMPARE(render(document), render(expected));
}

// A paragraph of a megabyte whose formatting changes every few characters.
void TestRichText::readsLongAlternatingRuns_data() {
    QTest::addColumn<QByteArray>("period");
    QTest::addColumn<Run>("first");
    QTest::addColumn<Run>("second");

    const Run bold{QStringLiteral("麻黄"), QStringLiteral("b")};
    const Run plain{QStringLiteral("发汗"), {}};
    QTest::newRow("bold switched on and off")
        << QByteArray("\\b \\u40635?\\u40644?\\b0 \\'b7\\'a2\\'ba\\'b9") << bold << plain;
    QTest::newRow("bold groups") << QByteArray("{\\b \\'c2\\'e9\\'bb\\'c6}\\u21457?\\u27735?")
                                 << bold << plain;
    QTest::newRow("colours and plain") << QByteArray("\\cf1\\i red\\plain  auto")
                                       << Run{QStringLiteral("red"), QStringLiteral("i #ff0000")}
                                       << Run{QStringLiteral(" auto"), {}};
}

void TestRichText::readsLongAlternatingRuns() {
    QFETCH(QByteArray, period);
    QFETCH(Run, first);
    QFETCH(Run, second);
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg936{\\colortbl;\\red255\\green0\\blue0;}");
    qsizetype periods = 0;
    for (; rtf.size() < 1 << 20; ++periods)
        rtf += period;
    rtf += "\\par}";

    QTextDocument document;
    prepare(document);
    QVERIFY(richtext::fromRtf(rtf, document));
    QCOMPARE(document.toPlainText(), (first.text + second.text).repeated(periods));
    const Document read = describe(document);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().runs.size(), 2 * periods);
    for (const qsizetype at : {qsizetype(0), periods / 2, periods - 1}) {
        const Run& a = read.first().runs.at(2 * at);
        const Run& b = read.first().runs.at(2 * at + 1);
        QCOMPARE(a.text + '[' + a.attributes + ']', first.text + '[' + first.attributes + ']');
        QCOMPARE(b.text + '[' + b.attributes + ']', second.text + '[' + second.attributes + ']');
    }
}

// A file of more than a megabyte as our writer makes it: one paragraph of runs of bold and
// plain text, then paragraphs of each alignment.
void TestRichText::readsLargeFilesOfOurWriter() {
    Paragraph runs{'j', {}};
    for (int i = 0; i < 12000; ++i) {
        runs.runs.append({QStringLiteral("麻黄%1").arg(i), QStringLiteral("b")});
        runs.runs.append(
            {QStringLiteral("发汗散寒"), i % 3 == 0 ? QStringLiteral("#0000ff") : QString()});
    }
    Document written{runs};
    for (const char alignment : {'l', 'c', 'r', 'j'})
        written.append({alignment, {{QStringLiteral("桂枝"), {}}}});
    QTextDocument original;
    build(written, original);
    const QByteArray rtf = richtext::toRtf(original);
    QVERIFY(rtf.size() > 1 << 20);

    QTextDocument copy;
    prepare(copy);
    QVERIFY(richtext::fromRtf(rtf, copy));
    QCOMPARE(copy.toPlainText(), original.toPlainText());
    QCOMPARE(render(copy), render(written));
}

void TestRichText::rejectsOtherBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("麻黄 rtf");
    QTest::newRow("HTML") << QByteArray("<html><body>{\\rtf1}</body></html>");
    QTest::newRow("text before the group") << QByteArray(" {\\rtf1 x}");
    QTest::newRow("cut short") << QByteArray("{\\rt");
}

void TestRichText::rejectsOtherBytes() {
    QFETCH(QByteArray, bytes);
    QTextDocument document;
    build(entryDocument(), document);
    const QString before = document.toHtml();

    QVERIFY(!richtext::isRtf(bytes));
    QVERIFY(!richtext::fromRtf(bytes, document));
    QCOMPARE(document.toHtml(), before);
}

void TestRichText::loadsPlainText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString text = QStringLiteral("[名称]麻黄\n\n[功效]发汗散寒");
    const QString crlf = QStringLiteral("[名称]麻黄\r\n\r\n[功效]发汗散寒");
    QTest::newRow("UTF-8, CR LF") << crlf.toUtf8() << text;
    QTest::newRow("UTF-8 with byte order mark") << "\xef\xbb\xbf" + crlf.toUtf8() << text;
    QTest::newRow("GBK") << gbk(crlf) << text;
    QTest::newRow("GBK, CR line ends") << gbk(QString(crlf).replace("\r\n", "\r")) << text;
    const QByteArray utf16 =
        QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(crlf);
    QTest::newRow("UTF-16 with byte order mark") << utf16 << text;
}

void TestRichText::loadsPlainText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("麻黄.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QTextDocument document;
    build(entryDocument(), document);
    QCOMPARE(richtext::load(path, document), QString());
    QCOMPARE(document.toPlainText(), text);
    QCOMPARE(render(document), render(plain(text.split(QLatin1Char('\n')))));
}

void TestRichText::savesAndLoadsFiles() {
    QTemporaryDir folder;
    QTextDocument document;
    build(entryDocument(), document);

    const QString rtfPath = folder.filePath(QStringLiteral("结果.rtf"));
    QCOMPARE(richtext::save(document, rtfPath, true), QString());
    QFile rtfFile(rtfPath);
    QVERIFY(rtfFile.open(QIODevice::ReadOnly));
    QCOMPARE(rtfFile.readAll(), richtext::toRtf(document));
    QTextDocument rich;
    prepare(rich);
    QCOMPARE(richtext::load(rtfPath, rich), QString());
    QCOMPARE(render(rich), render(entryDocument()));

    // Plain text over the same name replaces the file whole.
    QCOMPARE(richtext::save(document, rtfPath, false), QString());
    const QString text = document.toPlainText();
    QFile textFile(rtfPath);
    QVERIFY(textFile.open(QIODevice::ReadOnly));
    QCOMPARE(textFile.readAll(), QString(text).replace("\n", "\r\n").toUtf8());
    QTextDocument reread;
    QCOMPARE(richtext::load(rtfPath, reread), QString());
    QCOMPARE(reread.toPlainText(), text);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("结果.rtf")});
}

void TestRichText::reportsFileErrors() {
    QTemporaryDir folder;
    QTextDocument document;
    build(entryDocument(), document);
    const QString before = document.toHtml();

    QVERIFY(!richtext::load(folder.filePath(QStringLiteral("无此文件.rtf")), document).isEmpty());
    QCOMPARE(document.toHtml(), before);

    const QString missingFolder = folder.filePath(QStringLiteral("无此目录/结果.rtf"));
    QVERIFY(!richtext::save(document, missingFolder, true).isEmpty());
    QVERIFY(!QFile::exists(missingFolder));

    // A folder in the file's place cannot be written over, and stays as it was.
    const QString occupied = folder.filePath(QStringLiteral("结果.txt"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("结果.txt")));
    QVERIFY(!richtext::save(document, occupied, false).isEmpty());
    QVERIFY(QFileInfo(occupied).isDir());
}

void TestRichText::unrtfReadsOurFiles() {
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        QSKIP("unrtf is not installed");
    QTemporaryDir folder;
    QTextDocument document;
    build(entryDocument(), document);
    const QString path = folder.filePath(QStringLiteral("entry.rtf"));
    QCOMPARE(richtext::save(document, path, true), QString());

    QProcess process;
    process.start(unrtf, {QStringLiteral("--html"), path});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());

    QCOMPARE(textOfHtml(html), document.toPlainText() + QLatin1Char('\n'));
    const QString decoded = decodeEntities(QString(html).remove(QLatin1Char('\n')));
    const auto shows = [&decoded](const QString& pattern) {
        return QRegularExpression(pattern).match(decoded).hasMatch();
    };
    QVERIFY2(shows(QStringLiteral("<center>.*<b><font size=\"4\"><font color=\"#ff0000\">麻黄"
                                  "</font></font></b>.*</center>")),
             qPrintable(decoded));
    QVERIFY2(shows(QStringLiteral("<b>(<font [^>]*>)*\\[功效\\]</font></font></b>")),
             qPrintable(decoded));
    QVERIFY2(shows(QStringLiteral("<font color=\"#0000ff\">用量2~10g</font>")),
             qPrintable(decoded));
    QVERIFY2(shows(QStringLiteral("<div align=\"right\"><i><u>(<font [^>]*>)*Ephedra")),
             qPrintable(decoded));
}

QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
