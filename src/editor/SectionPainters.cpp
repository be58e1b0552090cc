/*
 * Paints the fixed artwork and captions of the panel sections and puts their controls on top.
 * Section_Class::Paint_Me fills the background and calls the painter for its group number; the
 * painter wraps the section and the QPainter in a Face, whose shorthands forward to the section's
 * print functions, where zoom and the dirty-area test are applied. The final control pass comes
 * after rules, titles and pictures because later drawing covers earlier drawing. Some painters
 * also change control state on the way: filter, master and sequencer set values, and the effect
 * painter adapts its knobs before their captions are read.
 */
#include "editor/SectionPainters.h"

#include "core/Declaration_Module.h"
#include "core/Resources.h"
#include "editor/Group_Module.h"
#include "editor/PanelPaint.h"
#include "editor/PanelRules.h"
#include "editor/QvLOtherContView.h"
#include "editor/QvLVirContPainter.h"
#include "editor/Section_Class.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

#include <QPainter>
#include <algorithm>

namespace SectionPainters {

namespace {

constexpr float kTitleY = 24.0f;
constexpr float kTitleSize = 18.0f;
constexpr qint64 kSectionCaptionSize = 14;
const QString kLabel; // an empty caption text draws the control's own label

// Shorthands for the section being painted.
struct Face
{
    // Both references are borrowed for one paint call, so a Face must not be kept after its
    // painter returns.
    Section_Class &s;
    QPainter &g;
    // Section width in unscaled units; the print functions multiply by the zoom, so it must not be
    // scaled here.
    float W;

    void rules(float x, float y, float width, float count) { s.print_Lines(g, x, y, width, count); }
    // A positive dx moves the centred title left: MASTER with -10 sits 10 units to the right of
    // the middle.
    void title(const char *text, qint64 dx, float y = kTitleY)
    {
        s.print_Label(g, dx, y, W, kTitleSize, QString::fromLatin1(text));
    }
    // The baseline is dy units below the control's top, so a negative dy writes above the control.
    // A positive dx moves the text left of the control's centre.
    void caption(qint64 n, float dy, const QString &text = kLabel, float dx = 0.0f)
    {
        s.print_Caption(n, g, dx, dy, kSectionCaptionSize, text);
    }
    void caption(qint64 n, float dy, const char *text, float dx = 0.0f)
    {
        caption(n, dy, QString::fromLatin1(text), dx);
    }
    void picture(const QImage &p, float x, float y) { s.print_Picture(g, p, x, y); }
    // The rules of the sections 378 units high: 17 inset rules and one across at 350.
    void tallRules()
    {
        // The last argument is the index of the last rule, not a count: 16 gives 17 rules at 30,
        // 49 and so on to 30 + 16 * 19 = 334, just above the closing rule at 350.
        rules(8, 30, W - 16, 16);
        rules(0, 350, W, 0);
    }
    // The rules of the sections 247 units high: 11 inset rules and one across at 239.
    void shortRules()
    {
        // The last inset rule falls at 30 + 10 * 19 = 220, so the closing rule at 239 continues
        // the same 19-unit pitch.
        rules(8, 30, W - 16, 10);
        rules(0, 239, W, 0);
    }
};

// The group number is clamped before it indexes the width table, as in Section_Class::setSize, so
// both take their width from the same entry.
Face face(Section_Class &s, QPainter &g)
{
    const std::size_t n = std::size_t(std::clamp<qint64>(s.GroupType, 0, Group_Module::kEntries - 1));
    return Face{s, g, float(Group_Module::GR_W[n])};
}

// The result can be null, so callers test it before use.
QvLVirCont *par(qint64 n)
{
    return Ror_2_Module::Par(n);
}

} // namespace

void indii_01_osc(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.tallRules();
    f.title("OSCILLATORS", 0);
    f.picture(Resources::indi_min_plus(), 163, 156);
    f.picture(Resources::indi_min_plus(), 411, 156);
    f.picture(Resources::indi_oscsh(), 25, 224);
    f.picture(Resources::indi_oscsh(), 273, 224);
    // These captions pass no text and so show the control's current label; the key-on captions
    // below replace the label with fixed wording.
    for (qint64 n : {1, 2, 3, 5, 4, 6})
        f.caption(n, 75);
    f.caption(24, 61, "KEY ON 1");
    f.caption(25, 61, "KEY ON 2");
    f.caption(28, 61);
    s.paintControls(g);
}

void indii_02_xMod(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.tallRules();
    f.title("OSC MOD", 0);
    f.caption(26, 75);
    f.caption(27, 58, "SYNC");
    s.paintControls(g);
}

void indii_03_LCD(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    // This face has no title, and its inset rules start at 144, ending at 144 + 4 * 19 = 220.
    f.rules(8, 144, f.W - 16, 4);
    f.rules(0, 239, f.W, 0);
    for (qint64 n : {93, 94, 40})
        f.caption(n, 75);
    s.paintControls(g);
}

void indii_04_Filt(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.tallRules();
    f.title("FILTER", 0);
    f.picture(Resources::indi_LPHP(), 321, 46);
    f.picture(Resources::cutoff_wheel(), 162, 64);
    f.caption(13, 58, "OSC 1");
    f.caption(17, 58, "SUB");
    f.caption(14, 58, "OSC 2");
    f.caption(19, 58, "NOISE");
    f.caption(36, 75);
    f.caption(38, 75);
    f.caption(34, 159);
    // Control 38 gets a second caption: the baseline at -6 lies above its top edge, while the
    // label at 75 lies below it.
    f.caption(38, -6, "NOTCH");
    f.caption(37, 24, "BP", 30);
    f.caption(20, 56);
    // The section always shows the edit program's values, the two-byte ones joined.
    const QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    // This loop stands in for paintControls because values are refreshed on the way. The refresh
    // reaches each existing control in the list, even outside the dirty area, since that test is
    // made later in paintControl.
    for (qint64 n : s.CntNo) {
        QvLVirCont *c = s.ParEnd >= 0 ? par(n) : nullptr;
        if (c == nullptr)
            continue;
        // Parameters 34 and 38 span more than one byte and need their joining getters; byteAt
        // would give just one byte of them.
        const qint64 v = n == 34 ? edit.get_CutOff() : n == 38 ? edit.get_FilterState() : edit.byteAt(int(n));
        c->setValue(v, false);
        s.paintControl(*c, g);
    }
}

void indii_05_VolO(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.title("MASTER", -10);
    f.rules(26, 30, f.W - 34, 10);
    f.rules(26, 258, f.W - 34, 18);
    f.caption(95, 75);
    f.caption(95, -39, "VOLUME");
    f.caption(49, 56);
    f.caption(96, 75);
    s.paintControls(g);
    // The volume control is not in the section's parameter list, so paintControls does not reach
    // it and it is drawn here. Its own value is set again first.
    if (QvLOtherCont *volume = Ror_2_Module::VolCntr.get()) {
        volume->setValue(volume->xValue, false);
        QvLOtherContView::GetImage(*volume, g);
    }
}

void indii_06_ER(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    const float S = Group_Module::ScaleEdit;
    f.rules(8, 30, f.W, 16);
    f.rules(0, 350, f.W, 0);
    // The bracket joining the envelope 1 and envelope 2 rows (no minimum thickness).
    for (const QRectF &r : {QRectF(33, 39, 22, 2), QRectF(33, 154, 22, 2), QRectF(33, 39, 2, 175)})
        g.fillRect(QRectF(r.x() * S, r.y() * S, r.width() * S, r.height() * S), PanelPaint::kWhite);
    const QFont large = PanelPaint::font(14.0f * S);
    PanelPaint::drawText(g, 60 * S, 46 * S, large, PanelPaint::kWhite, QStringLiteral("ENV 1"));
    PanelPaint::drawText(g, 60 * S, 160 * S, large, PanelPaint::kWhite, QStringLiteral("ENV 2"));
    const QFont small = PanelPaint::font(12.0f * S);
    // The indented texts start on a whole pixel: at zoom 1.25, 78 units make 97.5 and are cut to
    // 97, so the five lines share one left edge.
    const float x = float(qint64(78.0f * S));
    PanelPaint::drawText(g, x, 64 * S, small, PanelPaint::kWhite, QStringLiteral("Filter"));
    PanelPaint::drawText(g, x, 83 * S, small, PanelPaint::kWhite, QStringLiteral("Aux"));
    f.caption(91, 56);
    PanelPaint::drawText(g, x, 178 * S, small, PanelPaint::kWhite, QStringLiteral("Amp"));
    PanelPaint::drawText(g, x, 197 * S, small, PanelPaint::kWhite, QStringLiteral("Filter+Amp"));
    PanelPaint::drawText(g, x, 216 * S, small, PanelPaint::kWhite, QStringLiteral("Filter+Gate"));
    // Runs before paintControls so that a change it makes to a control shows in this same paint.
    PanelRules::applyAuxDestination();
    s.paintControls(g);
}

void indii_07_ENV_A(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.tallRules();
    f.title("ENVELOPES", 0);
    // The picture follows control 75 from its unscaled mLeft; the scaled Left would have the zoom
    // applied twice, since print_Picture multiplies by it.
    if (const QvLVirCont *amount = par(75))
        f.picture(Resources::indi_min_plus(), amount->mLeft - 9.0f, 42);
    for (qint64 n : {81, 83, 85, 87, 75})
        f.caption(n, 75);
    f.caption(77, 61);
    for (qint64 n : {79, 82, 84, 86, 88, 76})
        f.caption(n, 75);
    f.caption(78, 61);
    f.caption(80, 75);
    s.paintControls(g);
}

// Takes the effect type from the edit program but the sync state from control 47, counting a
// missing control as 0. When AdaptEffectSection returns false, nothing is painted here and the
// caller's paintControls does the work.
void Par_SetValue_FX1_type(Section_Class &s, QPainter &g)
{
    const int type = Declaration_Module::EVL_EDIT.byteAt(43);
    const QvLVirCont *sync = par(47);
    if (!RIR_5_Module::AdaptEffectSection(type, sync != nullptr ? sync->xValue : 0))
        return;
    for (qint64 n : {44, 45, 46, 47, 48})
        if (QvLVirCont *c = par(n))
            s.paintControl(*c, g);
}

void indii_10_fx(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    // Must come before the captions: they read each control's label and visibility, which depend
    // on the effect type. Controls drawn by this call are then crossed by the rules, and the
    // closing paintControls draws them again on top.
    Par_SetValue_FX1_type(s, g);
    f.rules(8, 30, f.W - 16, 5);
    f.title("EFFECT", 18);
    f.caption(42, 61);
    f.caption(43, 61);
    for (qint64 n : {44, 45, 46, 48})
        f.caption(n, 75);
    f.caption(47, 61);
    s.paintControls(g);
}

void indii_11_rev(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.rules(8, 25, f.W - 16, 3);
    // An index of 1 gives two full-width rules, at 101 and 120.
    f.rules(0, 101, f.W, 1);
    f.title("REVERB", 18, 16);
    f.picture(Resources::indi_LPHP(), 499, 22);
    f.caption(50, 61);
    for (qint64 n : {51, 52, 53, 54, 55, 56})
        f.caption(n, 75);
    s.paintControls(g);
}

void indii_14_Clock(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.shortRules();
    f.title("CLOCK", 0);
    f.caption(157, 75, "CLOCK");
    f.caption(158, 75, "CLK DIVIDE");
    s.paintControls(g);
}

void indii_15_Arp(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.shortRules();
    f.title("ARPEGGIATOR", 0);
    f.caption(183, 61, "ON");
    f.caption(187, 61);
    f.caption(184, 61);
    f.caption(185, 70);
    f.caption(186, 70);
    // The digits stand 56 units left of each knob's centre, with 3 at the top and 1 at the bottom.
    for (qint64 n : {185, 186}) {
        f.caption(n, 12, "3", 56);
        f.caption(n, 31, "2", 56);
        f.caption(n, 50, "1", 56);
    }
    s.paintControls(g);
}

void indii_16_Glide(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.rules(8, 30, f.W - 16, 16);
    // Unlike the tall faces, the closing rule here starts at 8 and not at the section's left edge.
    f.rules(8, 350, f.W, 0);
    f.title("GLIDE", -10);
    f.caption(22, 75, "RATE 1");
    f.caption(23, 75, "RATE 2");
    f.caption(30, 58);
    f.caption(31, 58);
    f.caption(32, -16, "PITCH BEND", -36);
    f.caption(32, 61, "UP");
    f.caption(33, 61, "DOWN");
    // The offsets run against the reading direction: -51 puts +2 on the right and 68 puts -2 on
    // the left of control 156.
    f.caption(156, 30, "+2", -51);
    f.caption(156, 30, "+1", -21);
    f.caption(156, 30, "0", 5);
    f.caption(156, 30, "-1", 38);
    f.caption(156, 30, "-2", 68);
    f.caption(156, 45, "OCTAVE", 6);
    s.paintControls(g);
}

void indii_18_Unison(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.tallRules();
    f.title("UNISON", 0);
    f.caption(97, 58);
    f.caption(154, 58);
    f.caption(98, 75);
    f.caption(99, 75);
    f.caption(153, 58);
    s.paintControls(g);
}

void indii_17_seq(Section_Class &s, QPainter &g)
{
    Face f = face(s, g);
    f.shortRules();
    f.title("SEQ", 0);
    // Number 0 means no control: the text is centred on the section and 236 is measured from the
    // section's top.
    s.print_Caption_seq(0, g, 0, 236, kSectionCaptionSize, QStringLiteral("PLAY"));
    s.print_Caption_seq(0, g, 0, 122, kSectionCaptionSize, QStringLiteral("RECORD"));
    // The two buttons are separate controls outside the parameter list, and either may be absent.
    // Both values are set before either button is drawn, and play is drawn last.
    QvLOtherCont *play = Ror_2_Module::SeqPlayCntr.get();
    QvLOtherCont *record = Ror_2_Module::SeqRecCntr.get();
    if (play)
        play->setValue(play->xValue, false);
    if (record) {
        record->setValue(record->xValue, false);
        QvLOtherContView::GetImage(*record, g);
    }
    if (play)
        QvLOtherContView::GetImage(*play, g);
}

} // namespace SectionPainters
