#include "editor/CharacterLookup.h"

#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Schema.h"

namespace {

const QString kCharacterColumn = QStringLiteral("汉字");
const QString kStrokesColumn = QStringLiteral("笔画数");
const QString kPinyinColumn = QStringLiteral("全拼");

// The initial of a full pinyin as an upper-case letter, a tone mark on it dropped ("ài" → "A").
QString initialOf(const QString& pinyin) {
    const QString plain = pinyin.trimmed().normalized(QString::NormalizationForm_D);
    return plain.isEmpty() ? QString() : QString(plain.at(0).toUpper());
}

} // namespace

QStringList CharacterLookup::characters(const QString& text) {
    QStringList list;
    for (const char32_t code : text.toUcs4())
        list << QString::fromUcs4(&code, 1);
    return list;
}

void CharacterLookup::openTable() {
    control_.SetCommandType(DataControl::TableName);
    control_.SetRecordSource(schema::characterTable);
    control_.Refresh();
}

bool CharacterLookup::find(const QString& character) {
    Recordset* rs = control_.Recordset();
    if (rs->IsEOF() && rs->IsBOF())
        return false;
    rs->MoveFirst();
    rs->Find(kCharacterColumn + QStringLiteral("='") + doubledApostrophes(character) +
             QStringLiteral("'"));
    return !rs->IsEOF();
}

std::optional<QString> CharacterLookup::strokesOfFirst(const QString& text) {
    const QStringList list = characters(text);
    if (list.isEmpty())
        return std::nullopt;
    openTable();
    if (!find(list.first()))
        return std::nullopt;
    return control_.Recordset()->Fields(kStrokesColumn).Text();
}

QString CharacterLookup::initials(const QString& name) {
    openTable();
    QString letters;
    for (const QString& character : characters(name.trimmed())) {
        if (find(character))
            letters += initialOf(control_.Recordset()->Fields(kPinyinColumn).Text());
    }
    return letters;
}
