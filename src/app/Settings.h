#pragma once

#include <QString>

#include <memory>

class QSettings;

// The per-user options of the program: string values under the application name "Herbarix",
// section "QT". A key that was never written reads as the empty string.
class Settings {
public:
    // Folder that receives the automatic backup on exit.
    static inline const QString autosave = QStringLiteral("autosave");
    // Folder that receives manual backups.
    static inline const QString bakeup = QStringLiteral("bakeup");
    // "true" backs up automatically when the main window closes.
    static inline const QString autobool = QStringLiteral("autobool");
    // "autosave" makes a restore read the automatic backup; anything else the manual one.
    static inline const QString autoreview = QStringLiteral("autoreview");

    // The user's own store of the platform.
    Settings();
    // A store in the given file.
    explicit Settings(const QString& fileName);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    QString value(const QString& key) const;
    void setValue(const QString& key, const QString& value);

    // Both backup folders default to the program directory: each one still empty gets it.
    void seed(const QString& programDirectory);

private:
    std::unique_ptr<QSettings> store_;
};
