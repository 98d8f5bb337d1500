#include "query/StatementGuard.h"

#include "data/Database.h"
#include "data/JetDialect.h"

#include <sqlcipher/sqlite3.h>

#include <vector>

namespace {

// A piece of statement text that can change what the statement does: a word, a symbol or the
// ";" that ends a statement. Blanks, comments, strings and quoted names are none.
struct Token {
    enum Kind { Word, Symbol, End };
    Kind kind;
    QString text;
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || (c.unicode() >= 0x80 && !c.isSpace());
}

// Where the quoted stretch opened at `at` ends (past its closing quote, a doubled quote staying
// inside), or the end of the text.
qsizetype pastQuoted(const QString& s, qsizetype at, QChar close) {
    qsizetype i = at + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

// Where a comment opened at `at` ends, or -1 when no comment opens there.
qsizetype pastComment(const QString& s, qsizetype at) {
    const QStringView rest = QStringView(s).mid(at);
    if (rest.startsWith(u"--")) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), at);
        return end < 0 ? s.size() : end + 1;
    }
    if (rest.startsWith(u"/*")) {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), at + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return -1;
}

std::vector<Token> tokens(const QString& s) {
    std::vector<Token> list;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (const qsizetype end = pastComment(s, i); end >= 0) {
            i = end;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            i = pastQuoted(s, i, c);
        } else if (c == u'[') {
            i = pastQuoted(s, i, u']');
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < s.size() && isWordChar(s[i]))
                ++i;
            list.push_back({Token::Word, s.mid(start, i - start).toUpper()});
        } else {
            list.push_back({c == u';' ? Token::End : Token::Symbol, QString(c)});
            ++i;
        }
    }
    return list;
}

// Functions of the engine that read or write files or the database's key.
bool reachesOutside(const QString& function) {
    return function.startsWith(QLatin1String("SQLCIPHER")) ||
           function == QLatin1String("LOAD_EXTENSION") ||
           function == QLatin1String("FTS3_TOKENIZER") || function == QLatin1String("READFILE") ||
           function == QLatin1String("WRITEFILE");
}

const QString& changesData() {
    static const QString text =
        QStringLiteral("此语句会修改数据库，不能在此运行。这里只能运行返回记录的查询语句。");
    return text;
}

} // namespace

namespace statementguard {

QString refusal(const QString& statement) {
    const std::vector<Token> list = tokens(statement);
    if (list.empty())
        return QStringLiteral("请先输入查询语句。");
    size_t end = 0;
    while (end < list.size() && list[end].kind != Token::End)
        ++end;
    for (size_t i = end; i < list.size(); ++i) {
        if (list[i].kind != Token::End)
            return QStringLiteral(
                "一次只能运行一条查询语句：分号“;”后面还有语句。整个语句没有运行。");
    }
    if (list.front().kind != Token::Word || list.front().text != QLatin1String("SELECT"))
        return QStringLiteral("这里只能运行以 SELECT 开头、返回记录的查询语句；"
                              "修改、删除数据或更改数据库的语句不会运行。");
    for (size_t i = 0; i < end; ++i) {
        const Token& t = list[i];
        if (t.kind != Token::Word)
            continue;
        if (t.text == QLatin1String("INTO"))
            return QStringLiteral("SELECT … INTO 会把查询结果写入数据库中的表，不能在此运行；"
                                  "请去掉 INTO 子句。");
        const bool called = i + 1 < end && list[i + 1].text == QLatin1String("(");
        if (called && reachesOutside(t.text))
            return QStringLiteral("查询语句中不能使用函数“%1”。").arg(t.text.toLower());
    }
    return {};
}

QString engineRefusal(Database& db, const QString& statement) {
    const QStringList translated = JetDialect::translate(statement);
    if (translated.size() != 1)
        return changesData();
    const Statement prepared(db, translated.first());
    if (sqlite3_stmt_readonly(prepared.handle()) == 0 ||
        sqlite3_column_count(prepared.handle()) == 0)
        return changesData();
    return {};
}

} // namespace statementguard
