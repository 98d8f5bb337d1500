#include "app/Application.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "maintenance/ProgramLock.h"
#include "platform/Paths.h"
#include "platform/QtPrompter.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    configureApplication(app);

    // Held while the program runs, so that herbarix-maint does not replace the database under
    // it. A second copy of the program, or a folder where no lock can be written, runs without.
    ProgramLock lock(programDirectory());
    lock.take();

    Settings settings;
    QtPrompter prompter;
    Startup startup(programDirectory(), prompter, settings);
    startup.start();
    return QApplication::exec();
}
