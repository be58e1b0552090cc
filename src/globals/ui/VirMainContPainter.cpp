/*
 * Paints one control in its own coordinates. GetImage moves the painter to the control's place,
 * clips to its size, lays down the background, then picks the face by kind and adds the name last.
 * The draw helpers rely on that shift and clip, and keep no state between calls. A kind without a
 * case shows background alone.
 */
#include "globals/ui/VirMainContPainter.h"

#include "core/Miscellenous.h"
#include "core/Resources.h"
#include "editor/PanelPaint.h"
#include "params/VirMainCont.h"

#include <QPainter>

namespace VirMainContPainter {

namespace {

const QColor LedWell{0x0A, 0x0A, 0x0A};
const QColor StripText{0xBB, 0xCC, 0xF4};
constexpr int NameSize = 11;
constexpr int KnobTextSize = 10;
constexpr int StripWidth = 200;
constexpr int StripHeight = 18;
constexpr int StripEndX = 236;
constexpr int StripEndWidth = 3;
constexpr int LedWidth = 21;
constexpr int LedHeight = 19;
constexpr float FrameSide = 56.0f;
constexpr float FrameScale = 1.2f;
constexpr float KnobTextBaseline = 53.0f;
constexpr float KnobNameBaseline = 64.0f;
constexpr float LedNameX = 30.0f;
constexpr float LedNameBaseline = 16.0f;

// The start is cut to a whole pixel toward zero: a width of 200 and a text of 61 give 69.5, so 69.
// A text wider than the control gives a negative start, and the clip then trims both its ends.
float centred(float width, const QFont &f, const QString &text)
{
    return float(qint64((width - PanelPaint::textWidth(f, text)) / 2.0f));
}

// The strip is built from the picture's first 200 pixels and its 3-pixel right end, taken from x =
// 236. With mWidth 120 the end lands at 117. It is drawn second so that it covers the body there,
// and whatever passes the control's width is clipped.
void drawStrip(const VirMainCont &c, QPainter &g)
{
    const QImage strip = Resources::LabelRor2();
    PanelPaint::drawPicture(g, strip, QRectF(0, 0, StripWidth, StripHeight), QRectF(0, 0, StripWidth, StripHeight));
    PanelPaint::drawPicture(g, strip, QRectF(c.mWidth - StripEndWidth, 0, StripEndWidth, StripHeight),
                            QRectF(StripEndX, 0, StripEndWidth, StripHeight));
    const QFont f = PanelPaint::font(NameSize);
    PanelPaint::drawText(g, centred(c.mWidth, f, c.xCaption), 12.0f, f, StripText, c.xCaption);
}

// The lamp sits two pixels up and left of the dark well, leaving a strip of the well at the right
// and bottom. For a value other than 0, 1 or 2 the image stays null and only the well is seen.
void drawLed(const VirMainCont &c, QPainter &g)
{
    g.fillRect(QRect(2, 5, LedWidth, LedHeight), LedWell);
    QImage led;
    if (c.xValue == 0)
        led = Resources::Ledpro3_off();
    else if (c.xValue == 1 || c.xValue == 2)
        led = Resources::Ledpro3_on();
    if (!led.isNull())
        PanelPaint::drawPicture(g, led, QRectF(0, 3, LedWidth, LedHeight), QRectF(0, 0, LedWidth, LedHeight));
}

// The film holds its frames side by side, 56 pixels each, so KnobIndex 10 reads from x = 560. The
// frame is drawn 67.2 pixels high, which takes in the baselines of the text and the name; both
// must therefore be drawn after it.
void drawKnob(const VirMainCont &c, QPainter &g)
{
    const float x0 = float(qint64((float(c.Width) - 55.2f) / 2.0f));
    const float side = FrameSide * FrameScale;
    PanelPaint::drawPicture(g, Miscellenous::KnobFilmImage, QRectF(x0, 0, side, side),
                            QRectF(float(c.KnobIndex) * FrameSide, 0, FrameSide, FrameSide));
    const QFont f = PanelPaint::font(KnobTextSize);
    PanelPaint::drawText(g, centred(float(c.Width), f, c.xCaption), KnobTextBaseline, f, PanelPaint::kWhite,
                         c.xCaption);
}

// Caption is the name, while xCaption is the text drawn by the strip and the knob. A value strip
// gets no name here.
void drawName(const VirMainCont &c, QPainter &g)
{
    if (c.NoCap)
        return;
    const QFont f = PanelPaint::font(NameSize);
    if (c.CntType == VirMainCont::KindLedSwitch)
        PanelPaint::drawText(g, LedNameX, LedNameBaseline, f, PanelPaint::kWhite, c.Caption);
    else if (c.CntType == VirMainCont::KindKnob)
        PanelPaint::drawText(g, centred(float(c.Width), f, c.Caption), KnobNameBaseline, f, PanelPaint::kWhite,
                             c.Caption);
}

} // namespace

void GetImage(const VirMainCont &c, QPainter &g)
{
    if (!c.Visible)
        return;
    g.save();
    g.translate(double(c.Left), double(c.Top));
    const QRect own(0, 0, int(c.Width), int(c.Height));
    // This replaces a clip the painter already had; restore() at the end brings that one back
    // along with the shift.
    g.setClipRect(own);
    // The panel background under the control, so that its face joins the pane's.
    const QImage back = Resources::ParGBack();
    PanelPaint::drawPicture(g, back, QRectF(own), QRectF(QRect(int(c.Left), int(c.Top), own.width(), own.height())));
    switch (c.CntType) {
    case VirMainCont::KindValue: drawStrip(c, g); break;
    case VirMainCont::KindLedSwitch: drawLed(c, g); break;
    case VirMainCont::KindKnob: drawKnob(c, g); break;
    default: break;
    }
    drawName(c, g);
    g.restore();
}

} // namespace VirMainContPainter
