#include "BenchGroups.h"
#include "Timing.h"

#include "platform/RichText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// One paragraph of `pairs` bold and plain runs, written with one cursor in one edit: the
// least it takes to build that document.
void alternatingBold(QTextDocument& document, int pairs) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int i = 0; i < pairs; ++i) {
        cursor.insertText("麻黄", bold);
        cursor.insertText("发汗散寒", QTextCharFormat());
    }
    cursor.endEditBlock();
}

QByteArray alternatingBoldRtf(int pairs) {
    QTextDocument document;
    alternatingBold(document, pairs);
    return richtext::toRtf(document);
}

// Opening a megabyte of RTF of alternating bold runs as our writer makes it, beside building
// the same document directly.
} // namespace

QList<BenchRow> rtfBench(int runs) {
    const int pairs = 100 * (1 << 20) / int(alternatingBoldRtf(100).size()) + 1;
    QTemporaryDir dir;
    const QString path = dir.filePath("runs.rtf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(alternatingBoldRtf(pairs));
    file.close();
    const double ours = medianMs(runs, [&](int) {
        QTextDocument document;
        richtext::load(path, document);
        keep(document.characterCount());
    });
    const double direct = medianMs(runs, [&](int) {
        QTextDocument document;
        alternatingBold(document, pairs);
        keep(document.characterCount());
    });
    return {BenchRow{"rtf-open", 0, ours, direct}};
}
