#include "users/PasswordCodec.h"

namespace password {

namespace {

constexpr int kPlaces = 94;

// Place k of the table (1-based), which continues past place 94 with places 1, 2, ….
QChar place(int k) {
    return alphabet().at((k - 1) % kPlaces);
}

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

template <typename Shift> QString transform(const QString& text, Shift shift) {
    const QString clean = withoutTrailingBlanks(text);
    QString result;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const qsizetype k = alphabet().indexOf(clean.at(i));
        if (k >= 0)
            result += place(shift(static_cast<int>(k) + 1, static_cast<int>(i) + 1));
    }
    return result;
}

} // namespace

const QString& alphabet() {
    static const QString characters = QStringLiteral(
        "N^]2zvk}$&T:=8?|43dmZeU/a.@[YWV7#BAu<;q(pLM'!0jh*)I96%lJPtRDcnS,iHK~gwXb{FQ`>\\O1+\""
        "xofr_sy5-EGC");
    return characters;
}

QString pwdencode(const QString& text) {
    return transform(text, [](int k, int d) { return k + d; });
}

QString pwddecode(const QString& text) {
    return transform(text,
                     [](int k, int d) { return ((k - d - 1) % kPlaces + kPlaces) % kPlaces + 1; });
}

} // namespace password
