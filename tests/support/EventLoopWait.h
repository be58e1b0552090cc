#pragma once
// A wait that keeps the event loop running, as the test programs that talk to a JACK server or to
// an editor process of their own use it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace TestSupport {

// Waits, with the event loop running (`sliceMs` of events, then `sleepMs` of sleep), until `done`
// holds; a generous guard against a hang only. What `done` says at the end.
inline bool waitFor(const std::function<bool()> &done, int guardMs = 15000, int sliceMs = 20, int sleepMs = 2)
{
    QDeadlineTimer guard(guardMs);
    while (!done() && !guard.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
        QThread::msleep(static_cast<unsigned long>(sleepMs));
    }
    return done();
}

} // namespace TestSupport
