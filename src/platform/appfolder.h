#pragma once
#include <QString>

namespace vendaro {
// The application folder: VENDARO_HOME when set, else the folder of the executable.
// Asked anew at every call. No trailing separator is promised.
QString ApplicationFolder();
}
