/*
 * Sleeps until Qt has events, handles them, then asks `done` again.
 */
#include "tests/support/run_until.h"

#include <QEventLoop>

void RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        QEventLoop loop;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}
