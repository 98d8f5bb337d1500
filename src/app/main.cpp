#include "HerbarixResources.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "platform/Paths.h"
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QFont>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication::setApplicationName(QStringLiteral("Herbarix"));
    QApplication::setOrganizationName(QStringLiteral("Herbarix"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    initHerbarixResources();

    Settings settings;
    QtPrompter prompter;
    Startup startup(programDirectory(), prompter, settings);
    startup.start();
    return QApplication::exec();
}
