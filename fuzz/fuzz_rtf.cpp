// libFuzzer target: any bytes as an RTF file read into a document. A document read is
// written again by our writer and read back; both readings must hold the same text.

#include "platform/RichText.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray rtf =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    if (!richtext::fromRtf(rtf, document))
        return 0;
    QTextDocument again;
    if (!richtext::fromRtf(richtext::toRtf(document), again) ||
        again.toPlainText() != document.toPlainText())
        std::abort();
    return 0;
}
