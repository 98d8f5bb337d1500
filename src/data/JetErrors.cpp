#include "data/JetErrors.h"

#include "data/EngineMessages.h"

namespace jeterrors {

namespace {

constexpr int kNoCurrentRow = 3021;
constexpr int kNotFound = 3265;
constexpr int kClosed = 3704;
constexpr int kNotUpdatable = 3251;
constexpr int kInvalidArgument = 3001;
constexpr int kNoConnection = 3709;
constexpr int kObjectInvalid = 3420;
constexpr int kDatabaseExists = 3204;
constexpr int kTooComplex = 3360;
constexpr int kTypeMismatch = 3464;

} // namespace

EngineError noCurrentRow() {
    return {kNoCurrentRow, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除，"
                                          "所需的操作要求一个当前的记录。")};
}

EngineError notInCollection() {
    return {kNotFound, QStringLiteral("在对应所需名称或序数的集合中，未找到项目。")};
}

EngineError itemNotFound() {
    return {kNotFound, QStringLiteral("在此集合中找不到项目。")};
}

EngineError tableNotFound(const QString& table) {
    return {kNotFound,
            QStringLiteral("Microsoft Jet 数据库引擎找不到输入表或查询“%1”。").arg(table)};
}

EngineError objectClosed() {
    return {kClosed, QStringLiteral("对象关闭时，不允许操作。")};
}

EngineError notUpdatable() {
    return {kNotUpdatable, QStringLiteral("当前记录集不支持更新。")};
}

EngineError badBookmark() {
    return {kInvalidArgument, QStringLiteral("书签无效。")};
}

EngineError badCriterion(const QString& criterion) {
    return {kInvalidArgument, QStringLiteral("条件“%1”无效。").arg(criterion)};
}

EngineError noConnection() {
    return {kNoConnection,
            QStringLiteral("连接无法用于执行此操作。在此上下文中它可能已被关闭或无效。")};
}

EngineError noCommand() {
    return {kNoConnection, QStringLiteral("没有为命令对象设置命令。")};
}

EngineError objectInvalid() {
    return {kObjectInvalid, QStringLiteral("对象无效或不再被设置。")};
}

EngineError databaseExists() {
    return {kDatabaseExists, QStringLiteral("数据库已存在。")};
}

EngineError fileNotFound(const QString& file) {
    return {EngineError::FileNotFound,
            QStringLiteral("找不到文件“%1”。").arg(enginemessages::displayPath(file))};
}

EngineError tooComplex() {
    return {kTooComplex, QStringLiteral("查询过于复杂。")};
}

EngineError typeMismatch() {
    return {kTypeMismatch, QStringLiteral("标准表达式中数据类型不匹配。")};
}

} // namespace jeterrors
