/*
 * Implements the widget for one front-panel section: it scales, hit-tests and paints the controls
 * named by its group number. Parameter controls come from Ror_2_Module by number, and the volume,
 * bank and sequencer controls by special codes through otherControl; the section owns neither
 * kind. A press finds a control and stores it in CurControl, and the drags and the release that
 * follow go to that control wherever the pointer is. Changes request a repaint of a box or of the
 * whole section; paintEvent then records the dirty region and Paint_Me runs the painter, which
 * skips what lies outside it. Hover moves store the position that the wheel uses later.
 */
#include "editor/Section_Class.h"

#include "editor/BankDisplayPainter.h"
#include "editor/Group_Module.h"
#include "editor/LfoModPainters.h"
#include "editor/PanelPaint.h"
#include "editor/QvLOtherContView.h"
#include "editor/QvLVirContGesture.h"
#include "editor/QvLVirContPainter.h"
#include "editor/SectionMenu.h"
#include "editor/SectionPainters.h"
#include "editor/SectionTables.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace {

// Sections with controls of their own or special repaint rules.
constexpr qint64 kSecVolume = 5;
// How far a control's drawing may reach past its box, in panel pixels, and the share of a
// font's pixel size a text line takes above and below its baseline (generous on purpose).
constexpr double kControlMargin = 12.0;
constexpr float kTextAscent = 1.3f;
constexpr float kTextDescent = 0.6f;
constexpr qint64 kSecRouting = 6;
constexpr qint64 kSecEffect = 10;
constexpr qint64 kSecLfo = 12;
constexpr qint64 kSecClock = 14;
constexpr qint64 kSecSequencer = 18;
constexpr qint64 kSecBank = 20;
constexpr qint64 kAuxDestination = 90;
constexpr qint64 kLfo1Sync = 64;
constexpr qint64 kLfo2Sync = 65;
constexpr qint64 kEffectType = 43;
constexpr qint64 kEffectSync = 47;
constexpr qint64 kProgramButtons = Ror_2_Module::ProgramButtonCount;
constexpr float kRulePitch = 19.0f;
constexpr float kRuleThickness = 2.0f;

// Lookup from group number to live widget. QPointer turns null when its widget is destroyed, so
// section() returns null and not a dangling pointer, and the destructor has nothing to unregister.
std::array<QPointer<Section_Class>, Section_Class::kLastSection + 1> g_sections;

bool isProgramCode(qint64 code)
{
    return code >= QvLOtherCont::CodeProgram0 && code < QvLOtherCont::CodeProgram0 + kProgramButtons;
}

// Separates parameter numbers from the codes of the other controls. The event handlers try the
// parameter lookup first, so those codes must stay outside this range.
bool isParameter(qint64 code)
{
    return code >= 0 && code < Ror_2_Module::ParameterCount;
}

// A rule is never thinner than one pixel: at zoom 0.4 the computed 0.8 becomes 1, and at 1.5 it is
// 3.
float lineThickness()
{
    return std::max(1.0f, kRuleThickness * Group_Module::ScaleEdit);
}

} // namespace

Section_Class::Section_Class(int groupType, QWidget *parent) : QWidget(parent), GroupType(groupType)
{
    // Called before setSize, which reads the Group_Module size tables.
    Group_Module::set_Group_LTWH();
    // Qt does not erase the widget before painting with this attribute, so Paint_Me has to fill
    // the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and the hover position used by
    // the wheel would go stale.
    setMouseTracking(true);
    hide();
    // A second widget built for the same group number takes over the entry.
    if (GroupType >= 0 && GroupType <= kLastSection)
        g_sections[std::size_t(GroupType)] = this;
    setSize();
    InitializeMe();
}

Section_Class::~Section_Class() = default;

Section_Class *Section_Class::section(qint64 groupType)
{
    if (groupType < 0 || groupType > kLastSection)
        return nullptr;
    return g_sections[std::size_t(groupType)].data();
}

void Section_Class::InitializeMe()
{
    if (GroupType > kLastSection)
        return;
    const std::vector<int> list = SectionTables::parameterList(int(GroupType));
    CntNo.assign(list.begin(), list.end());
    // Index of the last listed control, so -1 means an empty list; the loops over CntNo test for
    // that.
    ParEnd = qint64(CntNo.size()) - 1;
}

// Checks the number range only, not whether this section lists the number. The result may be null.
QvLVirCont *Section_Class::listedControl(qint64 number) const
{
    return isParameter(number) ? Ror_2_Module::Par(number) : nullptr;
}

// Program buttons are a run of consecutive codes and map to an array index by subtracting the
// first code; the rest are matched one by one. Unknown codes give null.
QvLOtherCont *Section_Class::otherControl(qint64 code) const
{
    if (isProgramCode(code))
        return Ror_2_Module::ProgCntr[std::size_t(code - QvLOtherCont::CodeProgram0)].get();
    switch (code) {
    case QvLOtherCont::CodeVolume: return Ror_2_Module::VolCntr.get();
    case QvLOtherCont::CodePlay: return Ror_2_Module::SeqPlayCntr.get();
    case QvLOtherCont::CodeRecord: return Ror_2_Module::SeqRecCntr.get();
    case QvLOtherCont::CodeBank: return Ror_2_Module::BankCntr.get();
    case QvLOtherCont::CodeFactory: return Ror_2_Module::FactCntr.get();
    case QvLOtherCont::CodeHold: return Ror_2_Module::HoldCntr.get();
    case QvLOtherCont::CodeManual: return Ror_2_Module::ManCntr.get();
    case QvLOtherCont::CodeTapTempo: return Ror_2_Module::TapCntr.get();
    default: return nullptr;
    }
}

// Returns the first control that contains the point, so list order decides where boxes overlap.
// Hidden parameter controls are passed over, while the other controls have no visibility test. The
// section's own buttons are tried after the parameters.
qint64 Section_Class::FindControl(qint64 x, qint64 y) const
{
    auto hits = [&](qint64 number) {
        const QvLVirCont *c = listedControl(number);
        return c != nullptr && c->Visible && c->is_Me(x, y);
    };
    auto hitsOther = [&](qint64 code) {
        const QvLOtherCont *c = otherControl(code);
        return c != nullptr && c->is_Me(x, y);
    };
    // Tested ahead of the list, where 89 comes first, so control 90 wins where its box overlaps
    // another.
    if (GroupType == kSecRouting && hits(kAuxDestination))
        return kAuxDestination;
    for (qint64 number : CntNo)
        if (ParEnd >= 0 && hits(number))
            return number;
    if (GroupType == kSecVolume && hitsOther(QvLOtherCont::CodeVolume))
        return QvLOtherCont::CodeVolume;
    if (GroupType == kSecBank) {
        for (qint64 code : {QvLOtherCont::CodeBank, QvLOtherCont::CodeFactory, QvLOtherCont::CodeHold,
                            QvLOtherCont::CodeManual})
            if (hitsOther(code))
                return code;
        for (qint64 n = 0; n < kProgramButtons; ++n)
            if (hitsOther(QvLOtherCont::CodeProgram0 + n))
                return QvLOtherCont::CodeProgram0 + n;
    }
    if (GroupType == kSecSequencer) {
        if (hitsOther(QvLOtherCont::CodePlay))
            return QvLOtherCont::CodePlay;
        if (hitsOther(QvLOtherCont::CodeRecord))
            return QvLOtherCont::CodeRecord;
    }
    return kNothing;
}

// The result tells mousePressEvent whether to treat the following moves as a drag. Positions are
// handed on relative to the control's scaled top left corner.
bool Section_Class::Event_MouseDown(qint64 x, qint64 y, bool contextual)
{
    if (GroupType > kLastSection)
        return false;
    if (contextual) {
        // The menu has already run its choice when this returns; false keeps the right-button
        // press from starting a drag.
        PopParMenu(0, 0);
        return false;
    }
    const qint64 u = FindControl(x, y);
    if (u < 0)
        return false;
    // Stored before the gesture starts, because drag and release look the control up here and do
    // no new hit test.
    CurControl = u;
    if (QvLVirCont *c = listedControl(u))
        return QvLVirContGesture::MouseDown(*c, x - c->Left, y - c->Top);
    if (QvLOtherCont *o = otherControl(u))
        return QvLOtherContView::MouseDown(*o, x - o->Left, y - o->Top);
    return false;
}

// The control keeps receiving the drag after the pointer has left its box, with relative positions
// that may be negative or beyond its size.
void Section_Class::Event_MouseDrag(qint64 x, qint64 y)
{
    if (QvLVirCont *c = listedControl(CurControl)) {
        QvLVirContGesture::MouseDrag(*c, x - c->Left, y - c->Top);
        return;
    }
    // Of the non-parameter controls, only volume, play and record follow a drag or a release; the
    // bank section's buttons act on the press alone.
    if (CurControl == QvLOtherCont::CodeVolume || CurControl == QvLOtherCont::CodePlay
        || CurControl == QvLOtherCont::CodeRecord)
        if (QvLOtherCont *o = otherControl(CurControl))
            QvLOtherContView::MouseDrag(*o, x - o->Left, y - o->Top);
}

void Section_Class::Event_MouseUp(qint64 x, qint64 y)
{
    if (QvLVirCont *c = listedControl(CurControl)) {
        QvLVirContGesture::MouseUp(*c, x - c->Left, y - c->Top);
        return;
    }
    if (CurControl == QvLOtherCont::CodeVolume || CurControl == QvLOtherCont::CodePlay
        || CurControl == QvLOtherCont::CodeRecord)
        if (QvLOtherCont *o = otherControl(CurControl))
            QvLOtherContView::MouseUp(*o, x - o->Left, y - o->Top);
}

// Hit-tests the last hover position, not the position of the wheel event. deltaY arrives from
// wheelEvent as single steps of 1 or -1.
bool Section_Class::Event_MouseWheel(qint64 /*x*/, qint64 /*y*/, qint64 /*deltaX*/, qint64 deltaY)
{
    if (GroupType > kLastSection)
        return false;
    const qint64 b = FindControl(msX, msY);
    if (b < 0)
        return false;
    if (QvLVirCont *c = listedControl(b))
        return QvLVirContGesture::MouseWheel(*c, deltaY);
    if (QvLOtherCont *o = otherControl(b))
        return QvLOtherContView::MouseWheel(*o, deltaY);
    return false;
}

void Section_Class::Event_MouseMove(qint64 x, qint64 y)
{
    msX = x;
    msY = y;
}

// Sizes are cut to whole pixels: a height of 247 units at zoom 1.25 gives 308.75 and becomes 308.
// The group number is clamped so that one outside the table still yields a size.
void Section_Class::setSize()
{
    const std::size_t n = std::size_t(std::clamp<qint64>(GroupType, 0, Group_Module::kEntries - 1));
    const double s = double(Group_Module::ScaleEdit);
    resize(int(double(Group_Module::GR_W[n]) * s), int(double(Group_Module::GR_H[n]) * s));
    mWidth = width();
    mHeight = height();
}

// These controls are not in CntNo, so the loop in Scale_Me misses them; each is scaled by the
// section handling it here. Null entries are skipped.
void Section_Class::scaleOtherControls(float scale)
{
    auto scale1 = [scale](const std::unique_ptr<QvLOtherCont> &c) {
        if (c)
            c->Scale_Me(scale);
    };
    switch (GroupType) {
    case kSecVolume: scale1(Ror_2_Module::VolCntr); break;
    case kSecClock: scale1(Ror_2_Module::TapCntr); break;
    case kSecSequencer:
        scale1(Ror_2_Module::SeqPlayCntr);
        scale1(Ror_2_Module::SeqRecCntr);
        break;
    case kSecBank:
        scale1(Ror_2_Module::ManCntr);
        scale1(Ror_2_Module::BankCntr);
        scale1(Ror_2_Module::FactCntr);
        scale1(Ror_2_Module::HoldCntr);
        for (const auto &p : Ror_2_Module::ProgCntr)
            scale1(p);
        break;
    default: break;
    }
}

void Section_Class::Scale_Me(float /*scale*/)
{
    // Every caller passes the editor's zoom; the zoom itself is what is applied.
    const float scale = Group_Module::ScaleEdit;
    // Widget and controls must take the same zoom before the repaint, since hit tests and painting
    // both use the controls' scaled boxes.
    setSize();
    for (qint64 number : CntNo)
        if (QvLVirCont *c = ParEnd >= 0 ? listedControl(number) : nullptr)
            c->ScaleMe(scale);
    scaleOtherControls(scale);
    reDraw(false);
}

void Section_Class::setPosition(int left, int top)
{
    mLeft = left;
    mTop = top;
    if (x() != left || y() != top)
        move(left, top);
}

void Section_Class::ShowMe()
{
    show();
    // A member flag that hides QWidget::isVisible() inside this class. It records that ShowMe ran,
    // not whether the widget is really on screen.
    isVisible = true;
    Param_SetGroup();
}

void Section_Class::HideMe()
{
    hide();
    isVisible = false;
}

// The value itself is not used: this call only requests the repaint, and the painters read the
// control's state when it happens.
void Section_Class::Param_SetValue(qint64 param, qint64 /*value*/)
{
    if (GroupType == kSecSequencer || GroupType > kLastSection)
        return;
    // Effect type and sync feed Par_SetValue_FX1_type, which can alter neighbouring knobs and
    // their captions, so repainting one box would leave old drawing behind. The two LFO sync
    // parameters are handled the same way.
    if ((GroupType == kSecLfo && (param == kLfo1Sync || param == kLfo2Sync))
        || (GroupType == kSecEffect && (param == kEffectType || param == kEffectSync))) {
        reDraw(false);
        return;
    }
    reDrawPar(param);
}

void Section_Class::Param_SetGroup()
{
    reDraw(false);
}

// update() only schedules the work: Qt merges pending requests and paintEvent runs later, so
// several calls in a row cost one paint.
void Section_Class::reDraw(bool /*eraseBackground*/)
{
    update();
}

void Section_Class::reDrawRect(qint64 left, qint64 top, qint64 width, qint64 height, bool)
{
    update(int(left), int(top), int(width), int(height));
}

// Uses the scaled box, which is already in widget pixels. A number without a control is ignored.
void Section_Class::reDrawPar(qint64 param)
{
    if (const QvLVirCont *c = listedControl(param))
        reDrawRect(c->Left, c->Top, c->Width, c->Height, false);
}

void Section_Class::reDrawOther(const QvLOtherCont &control)
{
    reDrawRect(control.Left, control.Top, control.Width, control.Height, false);
}

// This and the two sequencer setters below store the value first and then request a repaint of
// that control's box; a control that does not exist is skipped.
void Section_Class::Par_Set_Volume(qint64 value)
{
    if (QvLOtherCont *c = Ror_2_Module::VolCntr.get()) {
        c->setValue(value, false);
        reDrawOther(*c);
    }
}

void Section_Class::Par_SetSeqRec(qint64 value)
{
    if (QvLOtherCont *c = Ror_2_Module::SeqRecCntr.get()) {
        c->setValue(value, false);
        reDrawOther(*c);
    }
}

void Section_Class::Par_Set_SeqPlay(qint64 value)
{
    if (QvLOtherCont *c = Ror_2_Module::SeqPlayCntr.get()) {
        c->setValue(value, false);
        reDrawOther(*c);
    }
}

void Section_Class::Paint_Me(QPainter &g)
{
    m_painted = 0;
    // Fills the entire widget even for a partial repaint; in paintEvent Qt's clipping limits the
    // effect to the exposed region.
    PanelPaint::fill(g, rect(), PanelPaint::kBackground);
    switch (GroupType) {
    case 1: SectionPainters::indii_01_osc(*this, g); break;
    case 2: SectionPainters::indii_02_xMod(*this, g); break;
    case 3: SectionPainters::indii_03_LCD(*this, g); break;
    case 4: SectionPainters::indii_04_Filt(*this, g); break;
    case 5: SectionPainters::indii_05_VolO(*this, g); break;
    case 6: SectionPainters::indii_06_ER(*this, g); break;
    case 7: SectionPainters::indii_07_ENV_A(*this, g); break;
    case 10: SectionPainters::indii_10_fx(*this, g); break;
    case 11: SectionPainters::indii_11_rev(*this, g); break;
    // The model is read at each paint, so a change of MODEL_ID shows at the next repaint without
    // rebuilding the section.
    case 12:
        if (ModelSelect::MODEL_ID == ModelSelect::ModelKeyboard)
            LfoModPainters::indii_12_lfo_K(*this, g);
        else
            LfoModPainters::indii_12_lfo_M(*this, g);
        break;
    case 13: LfoModPainters::indii_13_mod(*this, g); break;
    case 14: SectionPainters::indii_14_Clock(*this, g); break;
    case 15: SectionPainters::indii_15_Arp(*this, g); break;
    case 16: SectionPainters::indii_16_Glide(*this, g); break;
    // The painters' numbers are crossed here: group 17 uses indii_18_Unison and group 18 uses
    // indii_17_seq.
    case 17: SectionPainters::indii_18_Unison(*this, g); break;
    case 18: SectionPainters::indii_17_seq(*this, g); break;
    case 20: BankDisplayPainter::indii_20_bnr(*this, g); break;
    // Groups without a face of their own get the background and whatever controls they list.
    default: paintControls(g); break;
    }
}

// Paints in list order, so a later control covers an earlier one where they overlap.
void Section_Class::paintControls(QPainter &g)
{
    if (ParEnd < 0)
        return;
    for (qint64 number : CntNo)
        if (QvLVirCont *c = listedControl(number))
            paintControl(*c, g);
}

// An empty m_dirty stands for no limit, which is how full repaints and renderImage draw
// everything. Rounding outward to whole pixels keeps a shape whose fractional edge just reaches
// the region.
bool Section_Class::touches(const QRectF &r) const
{
    return m_dirty.isEmpty() || m_dirty.intersects(r.toAlignedRect());
}

void Section_Class::paintControl(QvLVirCont &c, QPainter &g)
{
    // A control's value text and frame may reach a little past its box.
    const double margin = kControlMargin * double(Group_Module::ScaleEdit) + 1.0;
    // At zoom 1.25 the margin is 12 * 1.25 + 1 = 16 pixels. Without it, a repaint beside a control
    // would wipe the part of its text that hangs over the box and not draw it again.
    if (!touches(QRectF(double(c.Left), double(c.Top), double(c.Width), double(c.Height))
                     .adjusted(-margin, -margin, margin, margin)))
        return;
    // Counts controls that passed the area test since Paint_Me began. A hidden one counts too,
    // because get_Image tests visibility afterwards.
    ++m_painted;
    QvLVirContPainter::get_Image(c, g);
}

void Section_Class::print_Lines(QPainter &g, float x, float y, float width, float count)
{
    const float s = Group_Module::ScaleEdit;
    const float t = lineThickness();
    // The bound is inclusive, so 0 draws one rule and 4 draws five.
    for (int i = 0; float(i) <= count; ++i) {
        const QRectF rule(x * s, (y + kRulePitch * float(i)) * s, width * s, t);
        if (touches(rule))
            g.fillRect(rule, PanelPaint::kRule);
    }
}

// Position and width are taken as pixels, unlike print_Lines; only the thickness follows the zoom.
void Section_Class::print_Lines_gray(QPainter &g, float x, float y, float width, float /*ignored*/)
{
    g.fillRect(QRectF(x, y, width, lineThickness()), PanelPaint::kGrey);
}

// Adds the visibility test to print_Caption_seq, so a hidden control loses its caption as well.
void Section_Class::print_Caption(qint64 n, QPainter &g, float dx, float dy, qint64 size,
                                  const QString &text)
{
    const QvLVirCont *c = listedControl(n);
    if (c == nullptr || !c->Visible)
        return;
    print_Caption_seq(n, g, dx, dy, size, text);
}

void Section_Class::print_Caption_seq(qint64 n, QPainter &g, float dx, float dy, qint64 size,
                                      const QString &text)
{
    const float s = Group_Module::ScaleEdit;
    // The cheap band test comes first, so text outside the dirty area costs neither a font nor a
    // width measurement.
    if (!touchesTextLine(n == 0 ? dy * s : captionTop(n) + dy * s, float(size) * s))
        return;
    const QFont f = PanelPaint::font(float(size) * s);
    if (n == 0) {
        // Here dx moves the text right: in a 200-pixel section, a 40-pixel text with dx 10 at zoom
        // 1 starts at 80 + 10 = 90.
        const float x = (float(width()) - PanelPaint::textWidth(f, text)) / 2.0f + dx * s;
        PanelPaint::drawText(g, x, dy * s, f, PanelPaint::kWhite, text);
        return;
    }
    const QvLVirCont *c = listedControl(n);
    if (c == nullptr)
        return;
    const QString shown = text.isEmpty() ? c->Label : text;
    // Here dx moves the text left: for Left 100, Width 60, a 40-pixel text and dx 10 at zoom 1, x
    // is 100 + 10 - 10 = 100. Left and Width are already scaled, so only the offset is multiplied.
    const float x = float(c->Left) + (float(c->Width) - PanelPaint::textWidth(f, shown)) / 2.0f - dx * s;
    PanelPaint::drawText(g, x, float(c->Top) + dy * s, f, PanelPaint::kWhite, shown);
}

// Same placement as a control caption, for a box given directly in scaled pixels. The text is
// drawn as passed, with no fallback to a label.
void Section_Class::print_Caption_other(QPainter &g, qint64 left, qint64 top, qint64 width, float dx,
                                        float dy, qint64 size, const QString &text)
{
    const float s = Group_Module::ScaleEdit;
    if (!touchesTextLine(float(top) + dy * s, float(size) * s))
        return;
    const QFont f = PanelPaint::font(float(size) * s);
    const float x = float(left) + (float(width) - PanelPaint::textWidth(f, text)) / 2.0f - dx * s;
    PanelPaint::drawText(g, x, float(top) + dy * s, f, PanelPaint::kWhite, text);
}

// Centres within a width in unscaled units, so the width is multiplied by the zoom here; y is the
// text's baseline from the section's top.
void Section_Class::print_Label(QPainter &g, qint64 dx, float y, float width, float size,
                                const QString &text)
{
    const float s = Group_Module::ScaleEdit;
    if (!touchesTextLine(y * s, size * s))
        return;
    const QFont f = PanelPaint::font(size * s);
    const float x = (width * s - PanelPaint::textWidth(f, text)) / 2.0f - float(dx) * s;
    PanelPaint::drawText(g, x, y * s, f, PanelPaint::kWhite, text);
}

void Section_Class::print_Picture(QPainter &g, const QImage &picture, float x, float y)
{
    const float s = Group_Module::ScaleEdit;
    const QRectF to(x * s, y * s, float(picture.width()) * s, float(picture.height()) * s);
    if (touches(to))
        PanelPaint::drawPicture(g, picture, to, QRectF(0, 0, picture.width(), picture.height()));
}

// Draws one frame of a film strip whose frames lie side by side. sourceX and frameWidth are in
// picture pixels, so the caller must pass the frame's offset and not its index.
void Section_Class::print_Picture_FT(QPainter &g, const QImage &picture, float x, float y,
                                     qint64 sourceX, qint64 frameWidth)
{
    const float s = Group_Module::ScaleEdit;
    const float h = float(picture.height());
    const QRectF to(x * s, y * s, float(frameWidth) * s, h * s);
    if (touches(to))
        PanelPaint::drawPicture(g, picture, to, QRectF(float(sourceX), 0, float(frameWidth), h));
}

void Section_Class::PopParMenu(int xOffset, int /*unused*/)
{
    SectionMenu::PopParMenu(*this, xOffset);
}

void Section_Class::runMenuChoice(int tag)
{
    SectionMenu::runChoice(int(GroupType), tag);
}

// Draws the whole section outside a paint event, at the widget's current size. It relies on
// m_dirty being empty, as paintEvent leaves it.
QImage Section_Class::renderImage()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    Paint_Me(g);
    return image;
}

void Section_Class::paintEvent(QPaintEvent *event)
{
    QPainter g(this);
    // One changed control asks for its own box only: the painters skip what lies outside it.
    if (event->rect() != rect())
        m_dirty = event->region();
    Paint_Me(g);
    // Cleared again so that a later renderImage or full repaint is not limited to this event's
    // region.
    m_dirty = QRegion();
}

bool Section_Class::touchesTextLine(float baseline, float pixelSize) const
{
    // The whole width: a caption may be wider than its control. Ascent above the baseline,
    // descent below it.
    return touches(QRectF(0.0, double(baseline - pixelSize * kTextAscent), double(width()),
                          double(pixelSize * (kTextAscent + kTextDescent))));
}

// Gives 0 when there is no control; print_Caption_seq then returns at its own null test without
// drawing.
float Section_Class::captionTop(qint64 n) const
{
    const QvLVirCont *c = listedControl(n);
    return c != nullptr ? float(c->Top) : 0.0f;
}

void Section_Class::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const bool contextual = event->button() == Qt::RightButton;
    // False after a right click or a press on empty ground, which keeps the later moves as hover
    // and makes the release do nothing.
    m_captured = Event_MouseDown(p.x(), p.y(), contextual);
    event->accept();
}

void Section_Class::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Hover tracking stops during a drag, so msX and msY keep the position from before the press.
    if (m_captured && (event->buttons() & Qt::LeftButton))
        Event_MouseDrag(p.x(), p.y());
    else
        Event_MouseMove(p.x(), p.y());
}

void Section_Class::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_captured)
        return;
    // Cleared before the gesture's release handler runs, so moves that arrive from then on count
    // as hover.
    m_captured = false;
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void Section_Class::wheelEvent(QWheelEvent *event)
{
    // Whole wheel steps; when the count is 0 the loop below does not run, but the event is still
    // accepted over a control.
    const QPoint steps = m_wheel.take(event);
    const QPoint p = event->position().toPoint();
    bool consumed = false;
    const qint64 sign = steps.y() > 0 ? 1 : -1;
    // A count of -3 makes three calls with -1. The call stands left of the || so that it runs for
    // each step; the other way round, the first consumed step would suppress the rest.
    for (int i = 0; i < std::abs(steps.y()); ++i)
        consumed = Event_MouseWheel(p.x(), p.y(), 0, sign) || consumed;
    // The control under the pointer takes the turn; elsewhere the frame may scroll.
    if (consumed || FindControl(msX, msY) >= 0)
        event->accept();
    else
        event->ignore();
}
