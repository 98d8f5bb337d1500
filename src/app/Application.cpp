#include "app/Application.h"

#include "HerbarixResources.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool configureApplication(QApplication& app) {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    QApplication::setApplicationName(QStringLiteral("Herbarix"));
    QApplication::setOrganizationName(QStringLiteral("Herbarix"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    initHerbarixResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/herbarix.png")));

    auto* toolkit = new QTranslator(&app);
    const bool found = toolkit->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found)
        QApplication::installTranslator(toolkit);
    else
        delete toolkit;
    return found;
}
