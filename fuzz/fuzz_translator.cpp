// libFuzzer target: any text as a Jet statement and as a criterion of Find. The translator may
// refuse a statement with EngineError and nothing else, and its translation grows at most
// linearly; the criterion parser refuses with EngineError and nothing else.

#include "data/Criterion.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString jet = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        qsizetype length = 0;
        for (const QString& statement : JetDialect::translate(jet)) {
            length += statement.size();
            JetDialect::keyQuery(statement);
            JetDialect::ordered(statement);
        }
        if (length > 16 * jet.size() + 4096)
            std::abort();
    } catch (const EngineError&) {
    }
    try {
        Criterion::parse(jet);
    } catch (const EngineError&) {
    }
    return 0;
}
