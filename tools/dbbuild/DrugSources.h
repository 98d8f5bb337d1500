#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One drug of the text sources: its fields by column name, and where it was written.
struct DrugBlock {
    QMap<QString, QString> fields;
    QString file;
    int line = 0;
};

// The text sources of the reference database: the drug files and the vocabulary files.
class DrugSources {
public:
    // Reads source/drugs/*.txt (in file-name order) and source/vocab/*.txt. Throws
    // std::runtime_error naming the file and line of the first fault.
    static DrugSources load(const QString& source);

    const QList<DrugBlock>& drugs() const { return drugs_; }
    // The entries of a vocabulary table: its file's lines, then for 功效, 主治 and 药理作用
    // every term the drugs use, each entry once.
    QStringList vocabulary(const QString& table) const;

    // The terms of a field value: split on "，", "、", "；" and ASCII ",;".
    static QStringList terms(const QString& value);

private:
    QList<DrugBlock> drugs_;
    QMap<QString, QStringList> vocabularyFiles_;
};
