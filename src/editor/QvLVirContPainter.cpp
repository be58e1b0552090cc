/*
 * Draws parameter controls from film strips, button and LED pictures and centred captions.
 * get_Image filters out controls that have no kind or are hidden, PaintCnt chooses the painter by
 * CntType, and strips and knobs branch again by model or parameter. Target positions are zoom 1
 * offsets multiplied by ScaleP, while source rectangles stay in picture pixels. Painting also
 * writes KnobIndex and x_Caption back into the control, which is why the painters take it
 * non-const. The film, caption and button helpers take plain values, so QvLOtherContView uses them
 * too.
 */
#include "editor/QvLVirContPainter.h"

#include "core/Miscellenous.h"
#include "core/Resources.h"
#include "editor/KnobTurn.h"
#include "editor/PanelPaint.h"
#include "params/ModelSelect.h"
#include "params/QvLVirCont.h"

#include <QPainter>

namespace QvLVirContPainter {

namespace {

// Picture layouts (pixels of the pictures).
constexpr float kFilmFrame = 56.0f;
// Enlarges the knob on top of the zoom: a 56 pixel frame is drawn 67.2 pixels wide at zoom 1.
constexpr float kFilmScale = 1.2f;
constexpr float kFilmInset = 55.2f;
constexpr float kCutoffFrame = 78.0f;
constexpr float kSquare = 33.0f;
constexpr float kRouteSquare = 34.0f;
constexpr float kWide = 49.0f;
constexpr float kWideHeight = 29.0f;
constexpr float kLed = 12.0f;
// The LED picture holds the unlit LED at x = 0 and the lit one beside it at x = 12.
constexpr float kLedLitX = 12.0f;
constexpr float kLabelFieldWidth = 200.0f;
constexpr float kLabelFieldHeight = 15.0f;
constexpr float kLabelFieldEnd = 4.0f;
constexpr float kLcdHeight = 64.0f;
// The right border of the LCD picture: 5 columns starting at 235, drawn separately so that it
// keeps its width on controls of different widths.
constexpr float kLcdEndX = 235.0f;
constexpr float kLcdEnd = 5.0f;
// Offsets at zoom 1 (multiplied by the zoom).
constexpr float kKnobTextBaseline = 57.0f;
// Equal to the limit in QvLVirContGesture that separates a label click from a drag; change both
// together or clicks will miss the drawn field.
constexpr float kKnobLabelTop = 44.0f;
constexpr float kKnobLabelBaseline = 56.0f;
constexpr float kKnobTextSize = 12.0f;
constexpr float kLabelTextSize = 14.0f;
constexpr float kLabelHeight = 32.0f;
constexpr float kLabelBaseline = 22.0f;
constexpr float kCutoffLeft = 68.0f;
constexpr float kCutoffTop = 22.0f;
constexpr float kCutoffTextLeft = 6.0f;
constexpr float kCutoffBaseline = 63.0f;
// The strip and octave pitches, like the routing button's top, repeat values in
// QvLVirContGesture.h, where they turn a click into a position. They must stay equal.
constexpr float kStripKeyboardPitch = 48.0f;
constexpr float kStripModulePitch = 19.0f;
constexpr float kOctaveInset = 9.0f;
constexpr float kOctavePitch = 30.0f;
constexpr float kOctaveTop = 2.0f;
constexpr float kArpLedLeft = 2.0f;
// About 20 pixels apart, matching the click rows in SwitchArpLedGesture at zoom 1.
constexpr float kArpLedRows[3] = {1.0f, 20.0f, 39.0f}; // top, middle, bottom
constexpr float kRouteButtonLeft = 2.0f;
constexpr float kRouteButtonTop = 175.0f;
constexpr float kRouteLedLeft = 45.0f;
// Two groups of LEDs: the first two rows above, the last three below. One from each group is lit
// for a valid routing.
constexpr int kRouteRows[5] = {13, 32, 128, 147, 166};
constexpr qint64 kStripPositions = 5;
constexpr qint64 kOctavePositions = 5;

void drawLed(QPainter &g, float x, float y, float s, bool lit)
{
    const float side = kLed * s;
    PanelPaint::drawPicture(g, Resources::octaveLed(), QRectF(x, y, side, side),
                            QRectF(lit ? kLedLitX : 0.0f, 0, kLed, kLed));
}

// Arpeggiator LED column: index 0 top, 1 middle, 2 bottom; -1 lights none.
void drawArpLeds(QPainter &g, const QvLVirCont &c, int litIndex)
{
    const float s = c.ScaleP;
    // Cut to whole pixels, as are the row offsets, so the column keeps its place against the knob.
    const float x = float(qint64(float(c.Left) + kArpLedLeft * s));
    for (int i = 0; i < 3; ++i)
        drawLed(g, x, float(c.Top + qint64(kArpLedRows[i] * s)), s, i == litIndex);
}

} // namespace

qint64 GetKnobIndex(const QvLVirCont &c, qint64 v)
{
    // The same calculation as the function knobs use, so both turn alike for equal Min and Range.
    return KnobTurn::filmFrame(v, c.Min, c.Range);
}

qint64 GetValue_DIZ8(const QvLVirCont &c, qint64 v)
{
    // The cutoff knob has a film of its own, so this frame number belongs with the 78 pixel frames
    // only.
    return KnobTurn::cutoffFrame(v, c.Min, c.Range);
}

bool routeRows(qint64 value, RouteRows &rows)
{
    switch (value) {
    // Value 0 lights rows 13 and 128, 1 lights 32 and 147, 2 lights 32 and 166. Values 1 and 2
    // therefore share their upper LED.
    case 0: rows = {kRouteRows[0], kRouteRows[2]}; return true;
    case 1: rows = {kRouteRows[1], kRouteRows[3]}; return true;
    case 2: rows = {kRouteRows[1], kRouteRows[4]}; return true;
    // rows is left untouched, so callers must test the result before using it.
    default: return false;
    }
}

void drawKnobFilm(QPainter &g, qint64 frame, qint64 left, qint64 top, qint64 width, float s)
{
    const float side = float(kFilmFrame * s) * kFilmScale;
    // Centred with kFilmInset and cut to whole pixels: for a width of 60 at zoom 1, (60 - 55.2) /
    // 2 = 2.4, so the film starts 2 pixels in.
    const float x = float(left + qint64((float(width) - kFilmInset * s) / 2.0f));
    // Frames lie side by side, so frame 10 starts at x = 560 in the picture.
    PanelPaint::drawPicture(g, Miscellenous::KnobFilmImage, QRectF(x, float(top), side, side),
                            QRectF(kFilmFrame * float(frame), 0, kFilmFrame, kFilmFrame));
}

void drawKnobText(QPainter &g, const QString &text, qint64 left, qint64 top, qint64 width, float s,
                  float baseline)
{
    // The font is scaled before the text is measured, so the centring holds at other zooms.
    const QFont f = PanelPaint::font(kKnobTextSize * s);
    // A caption wider than the control gives a negative offset and sticks out evenly on both
    // sides.
    const float x = float(left + qint64((float(width) - PanelPaint::textWidth(f, text)) / 2.0f));
    PanelPaint::drawText(g, x, float(top) + baseline * s, f, PanelPaint::kWhite, text);
}

void drawSquareButton(QPainter &g, qint64 value, qint64 left, qint64 top, qint64 width, float s)
{
    // Other values have no picture, so nothing is drawn for them.
    if (value != 0 && value != 1)
        return;
    const float w = kSquare * s;
    // For a width of 40 at zoom 1, (40 - 33) / 2 = 3.5, so the button starts 3 pixels in.
    const float x = float(left + qint64((float(width) - w) / 2.0f));
    PanelPaint::drawPicture(g, value == 1 ? Resources::vev_but_square_on() : Resources::vev_but_square(),
                            QRectF(x, float(top), w, w), QRectF(0, 0, kSquare, kSquare));
}

void drawWideButton(QPainter &g, qint64 value, qint64 left, qint64 top, qint64 width, float s)
{
    if (value != 0 && value != 1)
        return;
    const float w = kWide * s;
    const float x = float(qint64(float(left) + (float(width) - w) / 2.0f));
    // The height scales with the same zoom as the width, which keeps the 49 by 29 shape.
    PanelPaint::drawPicture(g, value == 1 ? Resources::vev_but_rect_on() : Resources::vev_but_rect(),
                            QRectF(x, float(top), w, kWideHeight * s), QRectF(0, 0, kWide, kWideHeight));
}

void get_Image(QvLVirCont &c, QPainter &g)
{
    // The kind and visibility test is made here; PaintCnt doesn't repeat it, so a direct call
    // draws hidden controls too.
    if (c.CntType >= 0 && c.Visible)
        PaintCnt(c, g);
}

void PaintCnt(QvLVirCont &c, QPainter &g)
{
    switch (c.CntType) {
    case QvLVirCont::KindLabel: Paint_Label(c, g); break;
    case QvLVirCont::KindKnob: Paint_Knob(c, g); break;
    case QvLVirCont::KindArpKnob:
        // The two arpeggiator knobs share a kind but differ in value range and LED meaning, so the
        // parameter number decides.
        if (c.xIndex == kArpRepeat)
            Paint_ArpKnob_R(c, g);
        else
            Paint_ArpKnob_O(c, g);
        break;
    case QvLVirCont::KindLedButton: Paint_LedV(c, g); break;
    case QvLVirCont::KindWideButton: Paint_LedW(c, g); break;
    case QvLVirCont::KindLedStrip: Paint_StripLED(c, g); break;
    case QvLVirCont::KindRouting: Paint_Route(c, g); break;
    case QvLVirCont::KindOctave: Paint_Octave(c, g); break;
    default: break;
    }
}

void Paint_Label(QvLVirCont &c, QPainter &g)
{
    const float s = c.ScaleP;
    // The caption is worked out anew at each paint, so it follows xValue without a separate
    // update.
    c.x_Caption = c.captionFor(c.xValue);
    const QImage lcd = Resources::Label_LCD();
    PanelPaint::drawPicture(g, lcd, QRectF(float(c.Left), float(c.Top), float(c.Width), kLabelHeight * s),
                            QRectF(0, 0, c.mWidth, kLcdHeight));
    // Drawn after the body and over its right edge, because the body is cut from the left of the
    // picture and lacks the right border.
    PanelPaint::drawPicture(g, lcd,
                            QRectF(float(c.Left + c.Width) - kLcdEnd * s, float(c.Top), kLcdEnd * s,
                                   kLabelHeight * s),
                            QRectF(kLcdEndX, 0, kLcdEnd, kLcdHeight));
    const QFont f = PanelPaint::font(kLabelTextSize * s);
    // Uses the caption set above, so that assignment must come before this measurement.
    const float x = float(c.Left + qint64((float(c.Width) - PanelPaint::textWidth(f, c.x_Caption)) / 2.0f));
    PanelPaint::drawText(g, x, float(c.Top) + kLabelBaseline * s, f, PanelPaint::kLabelText, c.x_Caption);
}

void Paint_Knob(QvLVirCont &c, QPainter &g)
{
    // The cutoff knob has its own film, position and frame count, so it leaves before the common
    // film is chosen.
    if (c.xIndex == kCutoff) {
        Paint_Knob_ob(c, g);
        return;
    }
    c.KnobIndex = GetKnobIndex(c, c.xValue);
    // The film goes first: it reaches 67.2 pixels down at zoom 1 and would cover the label field,
    // which starts at 44.
    drawKnobFilm(g, c.KnobIndex, c.Left, c.Top, c.Width, c.ScaleP);
    if (c.hasLab) {
        Paint_KnobLabel(c, g);
        return;
    }
    c.x_Caption = c.captionFor(c.xValue);
    drawKnobText(g, c.x_Caption, c.Left, c.Top, c.Width, c.ScaleP, kKnobTextBaseline);
}

void Paint_KnobLabel(QvLVirCont &c, QPainter &g)
{
    const float s = c.ScaleP;
    const QImage field = Resources::VevLabel();
    const float top = float(c.Top) + kKnobLabelTop * s;
    PanelPaint::drawPicture(g, field, QRectF(float(c.Left), top, kLabelFieldWidth * s, kLabelFieldHeight * s),
                            QRectF(0, 0, kLabelFieldWidth, kLabelFieldHeight));
    // A null picture has width 0, which would put the source rectangle at x = -4.
    if (!field.isNull())
        PanelPaint::drawPicture(g, field,
                                QRectF(float(c.Left + c.Width) - kLabelFieldEnd * s, top,
                                       kLabelFieldEnd * s, kLabelFieldHeight * s),
                                QRectF(field.width() - kLabelFieldEnd, 0, kLabelFieldEnd, kLabelFieldHeight));
    c.x_Caption = c.captionFor(c.xValue);
    // Drawn last so that the caption lies on the field; the baseline at 56 falls inside it, as it
    // spans 44 to 59.
    drawKnobText(g, c.x_Caption, c.Left, c.Top, c.Width, s, kKnobLabelBaseline);
}

void Paint_Knob_ob(QvLVirCont &c, QPainter &g)
{
    const float s = c.ScaleP;
    c.KnobIndex = GetValue_DIZ8(c, c.xValue);
    const float side = kCutoffFrame * s;
    PanelPaint::drawPicture(g, Resources::DIZ8Knobfilm26prc(),
                            QRectF(float(c.Left + qint64(kCutoffLeft * s)), float(c.Top) + kCutoffTop * s,
                                   side, side),
                            QRectF(kCutoffFrame * float(c.KnobIndex), 0, kCutoffFrame, kCutoffFrame));
    c.x_Caption = c.captionFor(c.xValue);
    const QFont f = PanelPaint::font(kKnobTextSize * s);
    // Centred in the control's width, then moved 6 zoomed pixels to the right.
    const float x = float(c.Left) + kCutoffTextLeft * s
                    + (float(c.Width) - PanelPaint::textWidth(f, c.x_Caption)) / 2.0f;
    PanelPaint::drawText(g, x, float(c.Top) + kCutoffBaseline * s, f, PanelPaint::kWhite, c.x_Caption);
}

void Paint_LedV(QvLVirCont &c, QPainter &g)
{
    drawSquareButton(g, c.xValue, c.Left, c.Top, c.Width, c.ScaleP);
}

void Paint_LedW(QvLVirCont &c, QPainter &g)
{
    drawWideButton(g, c.xValue, c.Left, c.Top, c.Width, c.ScaleP);
}

void Paint_StripLED(QvLVirCont &c, QPainter &g)
{
    // The same model test as in SwitchStripLedGesture, so the drawn direction agrees with the one
    // clicks are read in.
    if (ModelSelect::MODEL_ID == ModelSelect::ModelKeyboard)
        Paint_StripLED_K(c, g);
    else
        Paint_StripLED_M(c, g);
}

void Paint_StripLED_K(QvLVirCont &c, QPainter &g)
{
    const float s = c.ScaleP;
    const float side = kSquare * s;
    // All five buttons are drawn unlit first, and the lit one is then painted over its place.
    for (qint64 k = 0; k < kStripPositions; ++k)
        PanelPaint::drawPicture(g, Resources::vev_but_square(),
                                QRectF(float(c.Left) + kStripKeyboardPitch * float(k) * s, float(c.Top), side, side),
                                QRectF(0, 0, kSquare, kSquare));
    // A value outside 0..4 leaves the whole strip unlit instead of drawing beside it.
    if (c.xValue >= 0 && c.xValue < kStripPositions)
        PanelPaint::drawPicture(g, Resources::vev_but_square_on(),
                                QRectF(float(c.Left) + kStripKeyboardPitch * float(c.xValue) * s, float(c.Top),
                                       side, side),
                                QRectF(0, 0, kSquare, kSquare));
}

void Paint_StripLED_M(QvLVirCont &c, QPainter &g)
{
    const float s = c.ScaleP;
    // One LED per position from the top down, 19 zoomed pixels apart. A value outside 0..4 matches
    // none of them.
    for (qint64 i = 0; i < kStripPositions; ++i)
        drawLed(g, float(c.Left), float(c.Top) + kStripModulePitch * float(i) * s, s, i == c.xValue);
}

void Paint_Octave(QvLVirCont &c, QPainter &g)
{
    const float s = c.ScaleP;
    for (qint64 i = 0; i < kOctavePositions; ++i) {
        // The inset is multiplied by the zoom twice; the row has always been drawn so.
        const float x = float(c.Left) + (kOctaveInset * s + kOctavePitch * float(i)) * s;
        drawLed(g, x, float(c.Top) + kOctaveTop * s, s, i == c.xValue);
    }
}

void Paint_ArpKnob_O(QvLVirCont &c, QPainter &g)
{
    static constexpr qint64 kFrames[3] = {1, 27, 54};
    // The three values take frames near the start, middle and end of the film. Another value must
    // not index the table, so the last frame stays.
    if (c.xValue >= 0 && c.xValue <= 2)
        c.KnobIndex = kFrames[c.xValue];
    drawKnobFilm(g, c.KnobIndex, c.Left, c.Top, c.Width, c.ScaleP);
    // 0 lights the bottom LED, 1 the middle, any other value the top.
    drawArpLeds(g, c, c.xValue == 0 ? 2 : c.xValue == 1 ? 1 : 0);
}

void Paint_ArpKnob_R(QvLVirCont &c, QPainter &g)
{
    static constexpr qint64 kFrames[4] = {1, 17, 34, 54};
    // Four values spread over the same film, with the same bounds check before the table is read.
    if (c.xValue >= 0 && c.xValue <= 3)
        c.KnobIndex = kFrames[c.xValue];
    drawKnobFilm(g, c.KnobIndex, c.Left, c.Top, c.Width, c.ScaleP);
    // 1 bottom, 2 middle, 3 top; 0 and anything else light none.
    drawArpLeds(g, c, c.xValue == 1 ? 2 : c.xValue == 2 ? 1 : c.xValue == 3 ? 0 : -1);
}

void Paint_Route(QvLVirCont &c, QPainter &g)
{
    const float s = c.ScaleP;
    const float side = kRouteSquare * s;
    // The button looks the same for each value; the LEDs alone show the routing.
    PanelPaint::drawPicture(g, Resources::vev_but_square(),
                            QRectF(float(c.Left + qint64(kRouteButtonLeft * s)), float(c.Top) + kRouteButtonTop * s,
                                   side, side),
                            QRectF(0, 0, kRouteSquare, kRouteSquare));
    RouteRows lit{};
    // Without a valid routing the LEDs are left out altogether, the unlit ones included.
    if (!routeRows(c.xValue, lit))
        return;
    const float x = float(c.Left) + kRouteLedLeft * s;
    // Goes through all five rows so that unlit LEDs are drawn as well; the two rows from routeRows
    // are lit.
    for (int row : kRouteRows)
        drawLed(g, x, float(c.Top) + float(row) * s, s, row == lit.first || row == lit.second);
}

} // namespace QvLVirContPainter
