#include "app/Settings.h"

#include <QSettings>

namespace {

const QString section = QStringLiteral("QT");
const QString applicationName = QStringLiteral("Herbarix");

QString sectionKey(const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

Settings::Settings()
    : store_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                         applicationName, applicationName)) {}

Settings::Settings(const QString& fileName)
    : store_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

Settings::~Settings() = default;

QString Settings::value(const QString& key) const {
    return store_->value(sectionKey(key), QString()).toString();
}

void Settings::setValue(const QString& key, const QString& value) {
    store_->setValue(sectionKey(key), value);
    store_->sync();
}

void Settings::seed(const QString& programDirectory) {
    for (const QString& key : {autosave, bakeup}) {
        if (value(key).isEmpty())
            setValue(key, programDirectory);
    }
}
