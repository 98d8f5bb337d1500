#include "HerbarixResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function in the enclosing namespace, so this stays
// in the global one.
static bool registerIcons() {
    Q_INIT_RESOURCE(icons);
    return true;
}

void initHerbarixResources() {
    static const bool registered = registerIcons();
    Q_UNUSED(registered);
}
