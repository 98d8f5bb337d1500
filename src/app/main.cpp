#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/EngineError.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Herbarix"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Herbarix"));
    window.resize(1024, 720);

    DataControl reference;
    reference.SetConnectionString(connection::referenceConnectionString(programDirectory()));
    reference.SetCommandType(DataControl::TableName);
    reference.SetRecordSource(QStringLiteral("中药学各论"));
    try {
        reference.Refresh();
    } catch (const EngineError& e) {
        QMessageBox::information(nullptr, QStringLiteral("Herbarix"), e.description());
    }
    window.show();
    return QApplication::exec();
}
