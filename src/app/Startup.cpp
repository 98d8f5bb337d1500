#include "app/Startup.h"

#include "app/Frmwelcom.h"
#include "app/MDIForm1.h"
#include "users/Frmdl.h"

Startup::Startup(QString programDirectory, Prompter& prompter, Settings& settings)
    : programDirectory_(std::move(programDirectory)), prompter_(prompter), settings_(settings) {}

Startup::~Startup() {
    delete main_.data();
}

void Startup::start() {
    splash_ = new Frmwelcom;
    connect(splash_, &Frmwelcom::finished, this, &Startup::showLogin);
    splash_->show();
}

void Startup::showLogin() {
    if (login_ || main_)
        return;
    login_ = new Frmdl(programDirectory_, prompter_);
    connect(login_, &Frmdl::loggedIn, this, &Startup::showMainWindow);
    login_->show();
}

void Startup::showMainWindow() {
    if (main_)
        return;
    main_ = new MDIForm1(programDirectory_, prompter_, settings_);
    main_->setAttribute(Qt::WA_DeleteOnClose);
    main_->show();
}
