#include "BenchDatabase.h"

#include "data/Database.h"
#include "data/ReferenceSchema.h"
#include "data/Schema.h"

#include <QRandomGenerator>

namespace {

constexpr int kCharacters = 41000;
constexpr char32_t kFirstCharacter = 0x4E00;

const QStringList& classes() {
    static const QStringList names = {
        "解表药",     "清热药", "泻下药", "祛风湿药", "化湿药",     "利水渗湿药",     "温里药",
        "理气药",     "消食药", "驱虫药", "止血药",   "活血化瘀药", "化痰止咳平喘药", "安神药",
        "平肝息风药", "开窍药", "补虚药", "收涩药",   "涌吐药",     "攻毒杀虫止痒药"};
    return names;
}

QString character(int index) {
    return QString::fromUcs4(
        std::u32string(1, kFirstCharacter + static_cast<char32_t>(index)).data(), 1);
}

QString prose(QRandomGenerator& random, int length) {
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += i % 12 == 11 ? QStringLiteral("，") : character(random.bounded(3000));
    return text;
}

} // namespace

void BenchDatabase::create(const QString& path, int drugs) {
    Database db(path, schema::referencePassword, Database::Mode::Create);
    referenceschema::createReferenceTables(db);
    QRandomGenerator random(20261212);
    const QStringList& columns = referenceschema::drugColumns();
    db.exec("BEGIN");
    QStringList marks(columns.size(), "?");
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quoteIdentifier(c);
    Statement insert(
        db, QString("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoteIdentifier(schema::drugTable), quoted.join(','), marks.join(',')));
    for (int i = 0; i < drugs; ++i) {
        // Unique names: the serial number written in characters follows a random stem.
        const int length = 2 + random.bounded(3);
        QString name, pinyin;
        for (int c = 0; c < length - 1; ++c) {
            name += character(random.bounded(3000));
            pinyin += QChar('A' + random.bounded(23));
        }
        for (int n = i;; n /= 3000) {
            name += character(3000 + n % 3000);
            pinyin += QChar('A' + (n % 23));
            if (n < 3000)
                break;
        }
        for (int c = 0; c < columns.size(); ++c) {
            QVariant value;
            switch (c) {
            case schema::colSerial:
                value = i + 1;
                break;
            case schema::colName:
                value = name;
                break;
            case schema::colClass:
                value = classes().at(random.bounded(classes().size()));
                break;
            case schema::colStrokes:
                value = QString::number(1 + random.bounded(30));
                break;
            case schema::colPinyin:
                value = pinyin;
                break;
            case schema::colPicture:
                break;
            default:
                value = prose(random, c < 12 ? 8 : 40);
            }
            insert.bind(c + 1, value);
        }
        insert.step();
        insert.reset();
    }
    Statement chars(db, "INSERT INTO \"汉字信息\" VALUES (?,?,?)");
    for (int i = 0; i < kCharacters; ++i) {
        chars.bind(1, character(i));
        chars.bind(2, 1 + i % 30);
        chars.bind(3, QString("pin%1").arg(i % 400));
        chars.step();
        chars.reset();
    }
    db.exec("COMMIT");
}

QStringList BenchDatabase::sampleCharacters(int count) {
    QRandomGenerator random(7);
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << character(random.bounded(kCharacters));
    return list;
}
