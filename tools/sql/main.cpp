// herbarix-sql FILE STATEMENT [--password PW]: runs one statement of the Jet dialect on a
// keyed database file and prints its rows as tab-separated text under a line of column names.
// A failure prints its Chinese description on stderr and exits with 1; a wrong command line
// exits with 2.

#include "data/ConnectionStrings.h"
#include "data/Database.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString passwordFor(const QString& file) {
    const QString name = QFileInfo(file).fileName();
    if (name.compare(schema::userFile, Qt::CaseInsensitive) == 0)
        return schema::userPassword;
    return schema::referencePassword;
}

QString cell(const QVariant& value) {
    QString text = value.isValid() ? value.toString() : QString();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    return text;
}

// Runs the statement and prints its rows; 0 on success, 2 for a wrong command line.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList args = arguments;
    QString password;
    const qsizetype flag = args.indexOf(QStringLiteral("--password"));
    if (flag >= 0 && flag + 1 < args.size()) {
        password = args.at(flag + 1);
        args.remove(flag, 2);
    }
    if (args.size() != 2) {
        err << "usage: herbarix-sql FILE STATEMENT [--password PASSWORD]\n";
        return 2;
    }
    const QString file = args.at(0);
    if (password.isEmpty())
        password = passwordFor(file);
    auto db = Database::shared(file, password);
    const QStringList statements = JetDialect::translate(args.at(1));
    if (statements.isEmpty())
        return 0;
    if (statements.size() > 1 || Statement(*db, statements.last()).columnCount() == 0) {
        EngineDatabase(db).Execute(args.at(1));
        out << "rows affected: " << db->changes() << "\n";
        return 0;
    }
    auto rs = Recordset::openQuery(db, statements.last());
    out << rs->FieldNames().join(QLatin1Char('\t')) << "\n";
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cells << cell(rs->Fields(i).Value());
        out << cells.join(QLatin1Char('\t')) << "\n";
    }
    return 0;
}

} // namespace

// Every failure, of the engine or not, ends in its Chinese description on stderr and exit
// code 1.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        try {
            return run(QCoreApplication::arguments().mid(1), out, err);
        } catch (...) {
            rethrowAsEngineError();
        }
    } catch (const EngineError& e) {
        out.flush();
        err << e.description() << "\n";
        return 1;
    }
}
