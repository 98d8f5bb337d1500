#pragma once

#include <QString>

// Puts a finished file in the place of another in one step: at every moment one of the two
// contents is there under the target's name. Returns the system's reason on failure, or an
// empty string.
QString replaceFile(const QString& finished, const QString& target);
