#pragma once
// Small globals every subsystem reads: the "do not echo" guard and the SysEx header.
#include <QByteArray>

namespace Declarations {

// True while received data is applied or a whole program is shown: the parameter-change
// dispatch still writes the edit program but sends nothing. Raise it only through
// GonotGuard, which restores the previous state on every exit path, so guards nest.
extern bool GONOT;

class GonotGuard
{
public:
    GonotGuard() : m_previous(GONOT) { GONOT = true; }
    ~GonotGuard() { GONOT = m_previous; }
    GonotGuard(const GonotGuard &) = delete;
    GonotGuard &operator=(const GonotGuard &) = delete;

private:
    bool m_previous;
};

// SysEx header of every message to the instrument: F0 10 5A (set at start).
extern QByteArray QHEAD;
inline constexpr char HeaderBytes[] = {char(0xF0), char(0x10), char(0x5A)};
inline QByteArray defaultHeader() { return QByteArray(HeaderBytes, 3); }

// Always true here: one MIDI path.
extern bool MACX;

} // namespace Declarations
