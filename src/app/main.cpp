#include "app/Application.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "platform/Paths.h"
#include "platform/QtPrompter.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    configureApplication(app);

    Settings settings;
    QtPrompter prompter;
    Startup startup(programDirectory(), prompter, settings);
    startup.start();
    return QApplication::exec();
}
