#pragma once
// How a parameter control draws itself into its section: the knob film turned to the value,
// the cutoff knob's own film, value labels, lit or unlit buttons, LED strips and rows, the
// arpeggiator knobs and the envelope-routing selector. Every painter reads the control's current
// value and scaled rectangle; out-of-range values draw the nearest frame or no lit LED.
#include <QString>
#include <QtGlobal>

class QPainter;
class QvLVirCont;

namespace QvLVirContPainter {

inline constexpr qint64 kCutoff = 34;
inline constexpr qint64 kArpRepeat = 186;

// Paints the control when it has a drawn kind and is visible.
void get_Image(QvLVirCont &c, QPainter &g);
// Paints by kind without the visibility test.
void PaintCnt(QvLVirCont &c, QPainter &g);

void Paint_Label(QvLVirCont &c, QPainter &g);
void Paint_Knob(QvLVirCont &c, QPainter &g);
void Paint_KnobLabel(QvLVirCont &c, QPainter &g);
void Paint_Knob_ob(QvLVirCont &c, QPainter &g);
void Paint_LedV(QvLVirCont &c, QPainter &g);
void Paint_LedW(QvLVirCont &c, QPainter &g);
void Paint_StripLED(QvLVirCont &c, QPainter &g);
void Paint_StripLED_K(QvLVirCont &c, QPainter &g);
void Paint_StripLED_M(QvLVirCont &c, QPainter &g);
void Paint_Octave(QvLVirCont &c, QPainter &g);
void Paint_ArpKnob_O(QvLVirCont &c, QPainter &g);
void Paint_ArpKnob_R(QvLVirCont &c, QPainter &g);
void Paint_Route(QvLVirCont &c, QPainter &g);

// Film frame 0..54 of the standard knob film for a value of this control.
qint64 GetKnobIndex(const QvLVirCont &c, qint64 v);
// Film frame 0..100 of the cutoff knob.
qint64 GetValue_DIZ8(const QvLVirCont &c, qint64 v);

// Lit rows of the routing selector for a value (none for values it has no rows for).
struct RouteRows { int first; int second; };
bool routeRows(qint64 value, RouteRows &rows);

// Shared by the function controls: the standard knob film frame k drawn for a control of
// scaled rectangle (left, top, width) at zoom s, and its value text under it.
void drawKnobFilm(QPainter &g, qint64 frame, qint64 left, qint64 top, qint64 width, float s);
void drawKnobText(QPainter &g, const QString &text, qint64 left, qint64 top, qint64 width, float s,
                  float baseline);
void drawSquareButton(QPainter &g, qint64 value, qint64 left, qint64 top, qint64 width, float s);
void drawWideButton(QPainter &g, qint64 value, qint64 left, qint64 top, qint64 width, float s);

} // namespace QvLVirContPainter
