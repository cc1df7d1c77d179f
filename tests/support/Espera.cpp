/*
 * Stretches wait caps by a factor read once from QUORVALINDO_ESPERA, and polls conditions under
 * those caps while handling events.
 */
#include "support/Espera.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QtGlobal>
#include <cmath>

namespace testsupport {

int tope(int ms)
{
    static const double factor = [] {
        bool ok = false;
        const double f = qEnvironmentVariable("QUORVALINDO_ESPERA").toDouble(&ok);
        // An unreadable factor or one below 1 gives 1, so caps never shrink; 1.5 makes 20000 into
        // 30000.
        return ok && f >= 1 ? f : 1.0;
    }();
    return static_cast<int>(std::lround(ms * factor));
}

bool esperaQue(const std::function<bool()>& condicion, int ms)
{
    const QDeadlineTimer limite(tope(ms));
    while (!condicion()) {
        if (limite.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace testsupport
