#pragma once

#include "app/Frmwelcom.h"
#include "app/MDIForm1.h"
#include "users/Frmdl.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Prompter;
class Settings;

// How the program starts: the splash window, then the login window, then on a successful
// login the main window.
class Startup : public QObject {
    Q_OBJECT
public:
    Startup(QString programDirectory, Prompter& prompter, Settings& settings);
    ~Startup() override;

    void start();

    Frmwelcom* splash() const { return splash_; }
    Frmdl* login() const { return login_; }
    MDIForm1* mainWindow() const { return main_; }

private:
    void showLogin();
    void showMainWindow();

    QString programDirectory_;
    Prompter& prompter_;
    Settings& settings_;
    QPointer<Frmwelcom> splash_;
    QPointer<Frmdl> login_;
    QPointer<MDIForm1> main_;
};
