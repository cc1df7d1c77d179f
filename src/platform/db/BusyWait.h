#pragma once
// The embedded engine's wait for a database another process is writing: the busy handler each
// connection installs, and the observer (the program's wait window) told while it lasts.
#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <atomic>

namespace db::detail {

// A busy database (another process's write transaction) is waited for, up to the command's time
// limit, instead of failing at once. The wait polls every few milliseconds: SQLite's own back-off
// sleeps up to 100 ms between tries, and with several writers storing back to back a waiter can miss
// every short gap between their transactions until it gives up; polling every millisecond spends
// more on the tries than on the work.
struct BusyWait {
    QElapsedTimer since;
    qint64 limitMs = 30000;                  // 0: no limit
    bool waited = false;                     // the statement running now met the lock
    bool givenUp = false;                    // and the observer gave the wait up
    const std::atomic<bool>* stop = nullptr; // the connection's stop flag: raised, the wait ends
};

// While it lives, the waits for a lock met on this thread are told to `waitedMs`: the milliseconds
// waited so far, -1 when the statement is not waiting (a reader's thread, whose owner shows the wait).
class LockWatch {
public:
    explicit LockWatch(std::atomic<qint64>& waitedMs);
    ~LockWatch();
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

private:
    std::atomic<qint64>* previous_;
};

// The busy handler: `arg` is the connection's BusyWait.
int waitWhileBusy(void* arg, int tries);

// Tells the observer that a wait for the lock is over, once the statement that met it has ended.
class BusyEnd {
public:
    explicit BusyEnd(BusyWait& wait) : wait_(wait) {}
    ~BusyEnd();
    BusyEnd(const BusyEnd&) = delete;
    BusyEnd& operator=(const BusyEnd&) = delete;

private:
    BusyWait& wait_;
};

} // namespace db::detail
