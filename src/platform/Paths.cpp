#include "platform/Paths.h"

#include <QCoreApplication>

QString programDirectory() {
    return QCoreApplication::applicationDirPath();
}
