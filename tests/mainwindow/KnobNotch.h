#pragma once
// One wheel notch on a knob of the main window's panel, as the musician turns it: the pointer
// brought onto the knob, then the wheel turned one notch toward the middle of the knob's range
// (a notch toward the user steps up while the wheel step setting is +1).
#include "editor/Section_Class.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace KnobNotch {

// False when the parameter has no knob on a section.
inline bool turn(int number)
{
    const QvLVirCont *knob = Ror_2_Module::Par(number);
    Section_Class *section = knob != nullptr ? Section_Class::section(knob->Section) : nullptr;
    if (section == nullptr)
        return false;
    const QPoint at(int(knob->Left + knob->Width / 2), int(knob->Top + knob->Height / 2));
    QTest::mouseMove(section, at + QPoint(1, 1));
    QTest::mouseMove(section, at);
    const int notch = knob->xValue > (knob->Min + knob->Max) / 2 ? 120 : -120;
    QWheelEvent e(QPointF(at), QPointF(section->mapToGlobal(at)), QPoint(), QPoint(0, notch), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(section, &e);
    return true;
}

} // namespace KnobNotch
