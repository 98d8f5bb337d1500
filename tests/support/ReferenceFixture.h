#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class Database;

// A drug row of a fixture: the columns a test cares about; the rest stay null.
struct FixtureDrug {
    QString name;
    QString pinyin;
    QString strokes;
    QString drugClass;
    QString efficacy = {};
};

// A program directory in a temporary folder with a keyed reference database of the shipped
// schema holding the given drugs, and optionally a user database.
class ReferenceFixture {
public:
    explicit ReferenceFixture(const QList<FixtureDrug>& drugs = defaultDrugs());

    QString directory() const { return dir_.path(); }
    QString referencePath() const;
    QString userPath() const;
    QString connectionString() const;
    std::shared_ptr<Database> open() const;

    // Adds a user database with the given rows of (category, user, stored password).
    void createUsers(const QList<QStringList>& rows);
    // Adds rows to 汉字信息.
    void addCharacters(const QList<std::tuple<QString, int, QString>>& rows);

    // A second keyed file of the same schema at path holding drugs.
    static void createReference(const QString& path, const QList<FixtureDrug>& drugs);

    static QList<FixtureDrug> defaultDrugs();

private:
    QTemporaryDir dir_;
};
