/*
 * Draws the two LFO layouts and the modulation matrix through the print helpers of the section it
 * is given. Both LFO painters start with lfoCommon, which settles and paints the rate knobs and
 * adds rules and titles; they then place the wave shape pictures and the captions. Each of the
 * three painters ends with paintControls, so what that draws lands over the artwork. Controls are
 * looked up by number in Ror_2_Module, and the lookups here allow for a missing one.
 */
#include "editor/LfoModPainters.h"

#include "core/Resources.h"
#include "editor/Group_Module.h"
#include "editor/PanelRules.h"
#include "editor/QvLVirContPainter.h"
#include "editor/SectionTables.h"
#include "editor/Section_Class.h"
#include "params/Ror_2_Module.h"

#include <QPainter>
#include <algorithm>

namespace LfoModPainters {

namespace {

constexpr qint64 kLfoCaptionSize = 14;
constexpr qint64 kTitleCaptionSize = 18;
constexpr float kLfoTitleSize = 18.0f;
constexpr float kLfoTitleY = 24.0f;
constexpr qint64 kShapeCell = 48;
constexpr qint64 kShapeFrame = 28;
constexpr qint64 kShapes = 5;
constexpr float kShapePitch = 19.0f;

// The section number is clamped to 0..30 before it indexes the width table, so an out-of-range
// GroupType reads an end entry instead of memory outside the table.
float sectionWidth(const Section_Class &s)
{
    const std::size_t n = std::size_t(std::clamp<qint64>(s.GroupType, 0, Group_Module::kEntries - 1));
    return float(Group_Module::GR_W[n]);
}

void caption(Section_Class &s, QPainter &g, qint64 n, float dy, const QString &text = QString(),
             float dx = 0.0f)
{
    s.print_Caption(n, g, dx, dy, kLfoCaptionSize, text);
}

// Steps 1 to 4 of both LFO layouts: the visible rate knobs, the rules and the two titles.
void lfoCommon(Section_Class &s, QPainter &g)
{
    // Has to run before the loop, so that the rate knobs are painted as the current sync switches
    // leave them.
    PanelRules::applyLfoRates();
    for (qint64 n : {PanelRules::kLfo1Rate, PanelRules::kLfo1SyncedRate, PanelRules::kLfo2Rate,
                     PanelRules::kLfo2SyncedRate})
        if (QvLVirCont *c = Ror_2_Module::Par(n))
            s.paintControl(*c, g);
    const float w = sectionWidth(s);
    s.print_Lines(g, 8, 30, 324, 10);
    s.print_Lines(g, 348, 30, 324, 10);
    s.print_Lines(g, 0, 239, w, 0);
    const qint64 half = qint64(w / 2.0f);
    s.print_Label(g, 0, kLfoTitleY, float(half), kLfoTitleSize, QStringLiteral("LFO 1: MONO"));
    s.print_Label(g, -half, kLfoTitleY, float(half), kLfoTitleSize, QStringLiteral("LFO 2: POLY"));
}

} // namespace

void indii_12_lfo_M(Section_Class &s, QPainter &g)
{
    lfoCommon(s, g);
    // Each LFO gets a column of five shapes: shape i uses sheet offset 48 * i and y = 52 + 19 * i,
    // so the last one has offset 192 and y 128.
    const QImage shapes = Resources::indi_shapes();
    for (float x : {300.0f, 640.0f})
        for (qint64 i = 0; i < kShapes; ++i)
            s.print_Picture_FT(g, shapes, x, 52.0f + kShapePitch * float(i), kShapeCell * i, kShapeFrame);
    for (qint64 n : {64, 65, 66, 67})
        caption(s, g, n, 61);
    for (qint64 n : {58, 59, 60, 61, 72, 73})
        caption(s, g, n, 75);
    for (qint64 n : {70, 71})
        caption(s, g, n, 61);
    s.paintControls(g);
}

void indii_12_lfo_K(Section_Class &s, QPainter &g)
{
    lfoCommon(s, g);
    const QImage shapes = Resources::indi_shapes();
    const QImage marks = Resources::indi_min_plus();
    const QvLVirCont *amount1 = Ror_2_Module::Par(60);
    const QvLVirCont *amount2 = Ror_2_Module::Par(61);
    s.print_Picture(g, shapes, 35, 147);
    // The mark's x follows the control, 8 pixels left of it, so it moves along if the control is
    // placed elsewhere; its y is fixed.
    if (amount1)
        s.print_Picture(g, marks, amount1->mLeft - 8.0f, 156);
    s.print_Picture(g, shapes, 375, 147);
    if (amount2)
        s.print_Picture(g, marks, amount2->mLeft - 8.0f, 156);
    for (qint64 n : {58, 59, 60, 61, 72, 73})
        caption(s, g, n, 75);
    for (qint64 n : {70, 71})
        caption(s, g, n, 61);
    for (qint64 n : {64, 65})
        caption(s, g, n, 22, QString(), 40);
    // The shift depends on the control's own width, which is why a missing control gets no caption
    // here: a width of 60 gives 4 - 60 = -56.
    for (qint64 n : {66, 67})
        if (const QvLVirCont *c = Ror_2_Module::Par(n))
            caption(s, g, n, 22, QStringLiteral("DESTINATION"), 4.0f - c->mWidth);
    s.paintControls(g);
}

void indii_13_mod(Section_Class &s, QPainter &g)
{
    using namespace SectionTables;
    const float w = sectionWidth(s);
    // Starting at 8 and spanning w - 16 leaves 8 pixels free at both ends, whatever the section's
    // width.
    s.print_Lines(g, 8, 30, w - 16, 13);
    s.print_Lines(g, 8, 314, w - 16, 15);
    // The three bases are the control numbers of slot 0, and the numbers run on by slot, so slot 1
    // uses each base plus 1.
    for (int slot = 0; slot < kModSlots; ++slot) {
        caption(s, g, kModSourceBase + slot, 61, QStringLiteral("SOURCE"));
        caption(s, g, kModAmountBase + slot, 75, QStringLiteral("AMOUNT"));
        caption(s, g, kModDestinationBase + slot, 61, QStringLiteral("DESTINATION"));
    }
    // The slot title hangs on the source control too, with offset -16 where the SOURCE caption has
    // 61. Slots count from 0 but titles from 1, so slot 0 reads "MOD 1".
    for (int slot = 0; slot < kModSlots; ++slot)
        s.print_Caption(kModSourceBase + slot, g, 0, -16, kTitleCaptionSize,
                        QStringLiteral("MOD %1").arg(slot + 1));
    s.paintControls(g);
}

} // namespace LfoModPainters
