#include "platform/db/BusyWait.h"

#include <algorithm>
#include <sqlite3.h>

namespace db {

namespace {

BusyObserver& busyObserver()
{
    static BusyObserver observer;
    return observer;
}

} // namespace

void setBusyObserver(BusyObserver observer)
{
    busyObserver() = std::move(observer);
}

namespace detail {

int waitWhileBusy(void* arg, int tries)
{
    auto* wait = static_cast<BusyWait*>(arg);
    if (tries == 0) {
        wait->since.start();
        wait->waited = true;
        wait->givenUp = false;
    }
    const qint64 waited = wait->since.elapsed();
    if (wait->limitMs > 0 && waited >= wait->limitMs)
        return 0;
    if (const BusyObserver& observer = busyObserver(); observer.waiting && !observer.waiting(waited)) {
        wait->givenUp = true;
        return 0;
    }
    sqlite3_sleep(std::min(tries + 1, 4));
    return 1;
}

BusyEnd::~BusyEnd()
{
    if (!wait_.waited)
        return;
    wait_.waited = false;
    if (const BusyObserver& observer = busyObserver(); observer.done)
        observer.done();
}

} // namespace detail

} // namespace db
