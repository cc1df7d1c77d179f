/*
 * Implements the handler SQLite calls while a database is locked, and the two guards that report
 * the wait. waitWhileBusy resets its BusyWait on the first try and stops waiting at the time
 * limit, at the stop flag or when the observer refuses. LockWatch publishes the milliseconds
 * waited to the current thread. BusyEnd, destroyed after the statement, tells the observer the
 * wait is over.
 */
#include "platform/db/BusyWait.h"
#include "platform/db/ConnectionAccess.h"
#include "platform/vb/Error.h"

#include <algorithm>
#include <sqlite3.h>
#include <utility>

namespace db {

namespace {

BusyObserver& busyObserver()
{
    // One observer for the whole program, built on first use; setBusyObserver replaces it.
    static BusyObserver observer;
    return observer;
}

} // namespace

void setBusyObserver(BusyObserver observer)
{
    busyObserver() = std::move(observer);
}

vb::Error givenUpError()
{
    return vb::Error(vb::errGivenUp, QString::fromUtf8(access::kGivenUpText));
}

namespace detail {

namespace {
// Each thread has its own slot; LockWatch saves the slot's previous value and restores it, so
// watches can nest.
thread_local std::atomic<qint64>* watched = nullptr;
} // namespace

LockWatch::LockWatch(std::atomic<qint64>& waitedMs) : previous_(std::exchange(watched, &waitedMs))
{
    waitedMs.store(-1);
}

LockWatch::~LockWatch()
{
    watched->store(-1);
    watched = previous_;
}

int waitWhileBusy(void* arg, int tries)
{
    auto* wait = static_cast<BusyWait*>(arg);
    if (tries == 0) {
        wait->since.start();
        wait->waited = true;
        wait->givenUp = false;
    }
    const qint64 waited = wait->since.elapsed();
    if (watched)
        watched->store(waited);
    if (wait->limitMs > 0 && waited >= wait->limitMs)
        return 0;
    if (wait->stop && wait->stop->load(std::memory_order_relaxed))
        return 0;
    if (const BusyObserver& observer = busyObserver(); observer.waiting && !observer.waiting(waited)) {
        wait->givenUp = true;
        return 0;
    }
    // Sleeps 1, 2 and 3 ms on the first three tries and 4 ms after that; returning 1 makes SQLite
    // try the lock again.
    sqlite3_sleep(std::min(tries + 1, 4));
    return 1;
}

BusyEnd::~BusyEnd()
{
    if (!wait_.waited)
        return;
    wait_.waited = false;
    if (watched)
        watched->store(-1);
    if (const BusyObserver& observer = busyObserver(); observer.done)
        observer.done();
}

} // namespace detail

} // namespace db
