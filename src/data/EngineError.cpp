#include "data/EngineError.h"

#include "data/EngineMessages.h"

#include <new>

namespace {

// Made when the program starts: when memory has run out, copying it needs none.
const EngineError outOfMemory(EngineError::OutOfMemory,
                              enginemessages::numbered(QStringLiteral("内存不足。"),
                                                       EngineError::OutOfMemory));

} // namespace

EngineError::EngineError(int number, QString description)
    : number_(number), description_(std::move(description)), utf8_(description_.toUtf8()) {}

void rethrowAsEngineError() {
    try {
        throw;
    } catch (const EngineError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw outOfMemory;
    } catch (...) {
        throw EngineError(EngineError::InternalError,
                          enginemessages::numbered(QStringLiteral("程序内部出错，操作没有完成。"),
                                                   EngineError::InternalError));
    }
}
