#pragma once

#include <QString>

// The program directory: the folder of the executable, where the databases live.
QString programDirectory();
