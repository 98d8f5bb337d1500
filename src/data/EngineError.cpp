#include "data/EngineError.h"

EngineError::EngineError(int number, QString description)
    : number_(number), description_(std::move(description)), utf8_(description_.toUtf8()) {}
