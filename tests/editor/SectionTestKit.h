#pragma once
// What the section tests share on top of PanelTestRig: a section canvas shown on its own at the
// current zoom, a descriptor by number, and the middle of a control to press on.
#include "editor/Group_Module.h"
#include "editor/Section_Class.h"
#include "params/ControlRect.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"

#include <QPoint>
#include <QTest>
#include <memory>

namespace SectionTestKit {

// The section canvas `number`, scaled to the current zoom, shown and exposed.
inline std::unique_ptr<Section_Class> showSection(int number)
{
    auto s = std::make_unique<Section_Class>(number);
    s->Scale_Me(Group_Module::ScaleEdit);
    s->ShowMe();
    (void)QTest::qWaitForWindowExposed(s.get());
    return s;
}

inline QvLVirCont &par(qint64 n)
{
    return *Ror_2_Module::Par(n);
}

// The middle of a control's rectangle at the current zoom, in its section's coordinates.
inline QPoint centreOf(const ControlRect &c)
{
    return QPoint(int(c.Left + c.Width / 2), int(c.Top + c.Height / 2));
}

inline QPoint centreOf(qint64 parameter)
{
    return centreOf(par(parameter));
}

} // namespace SectionTestKit
