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

// A character that drug names read otherwise than usually: 参 is shen in 人参, not cān.
struct NameReading {
    QString character;
    QString reading; // lower case, without tone marks
    QString example; // a drug whose name shows the reading
    QString file;
    int line = 0;
};

// The text sources of the reference database: the drug files, the vocabulary files and the
// readings of the characters in drug names.
class DrugSources {
public:
    // Reads source/drugs/*.txt (in file-name order), source/vocab/*.txt and, where present,
    // source/readings/药名读音.txt and source/readings/拼音例外.txt. Throws
    // std::runtime_error naming the file and line of the first fault.
    static DrugSources load(const QString& source);

    const QList<DrugBlock>& drugs() const { return drugs_; }
    // The entries of a vocabulary table: its file's lines, then for 功效, 主治 and 药理作用
    // every term the drugs use, each entry once.
    QStringList vocabulary(const QString& table) const;
    // The drug-name readings, one per character, in the order of their file.
    const QList<NameReading>& readings() const { return readings_; }
    // The drugs whose 拼音 the character table cannot give (a character read one way in
    // most names and another way in theirs), each with the reason.
    const QMap<QString, QString>& pinyinExceptions() const { return pinyinExceptions_; }

    // The terms of a field value: split on "，", "、", "；" and ASCII ",;".
    static QStringList terms(const QString& value);

private:
    QList<DrugBlock> drugs_;
    QMap<QString, QStringList> vocabularyFiles_;
    QList<NameReading> readings_;
    QMap<QString, QString> pinyinExceptions_;
};
