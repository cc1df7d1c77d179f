/*
 * Each constructor saves an environment variable and points it at its own temporary directory.
 * Each destructor puts the saved value back.
 */
#include "support/TempHome.h"

#include <QtGlobal>

namespace testsupport {

TempHome::TempHome() : previous_(qgetenv("QUORVALINDO_HOME"))
{
    qputenv("QUORVALINDO_HOME", dir_.path().toUtf8());
}

TempHome::~TempHome()
{
    // An empty saved value is taken as unset, so the variable is removed rather than set empty.
    if (previous_.isEmpty())
        qunsetenv("QUORVALINDO_HOME");
    else
        qputenv("QUORVALINDO_HOME", previous_);
}

TempUserHome::TempUserHome() : previous_(qgetenv("HOME"))
{
    qputenv("HOME", dir_.path().toUtf8());
}

TempUserHome::~TempUserHome()
{
    qputenv("HOME", previous_);
}

} // namespace testsupport
