#pragma once
// The look of the editor's small tool windows (MIDI setup, preferences, OS update): the panel
// grey behind everything, white single-line captions, and the standard buttons, all with pixel
// fonts so that they keep the sizes they were laid out for.
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class StatusLine;

namespace WindowKit {

inline const QColor Background(0x41, 0x41, 0x41);
inline const QColor Caption(0xFF, 0xFF, 0xFF);
// The display look of the instrument's screen, for progress and read-outs.
inline const QColor LcdBack(0x0E, 0x16, 0x22);
inline const QColor LcdFill(0x2C, 0x6C, 0x9C);
inline const QColor LcdText(0xA8, 0xE0, 0xFF);

// Whether the application shows the dark appearance (read from its palette).
bool darkAppearance();
// Shows a window, brings it to the front and makes it the active one.
void showInFront(QWidget *window);
// Gives a window the panel grey behind its controls and white text.
void paintBackground(QWidget *window);
// Dark fields, panes and lists for a framework control (tab panel, combo box) on such a window.
void darkControl(QWidget *control);
// A one-line caption: not selectable, vertically centred.
QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, int pixels,
              Qt::Alignment align = Qt::AlignLeft, const QColor &colour = Caption);
// A status line (StatusLine: its whole text always shown, the window making room) with the
// caption look, in `place` as its least room.
StatusLine *statusLine(QWidget *parent, const QString &text, const QRect &place, int pixels,
                       Qt::Alignment align = Qt::AlignLeft, const QColor &colour = Caption);
// A push button that is nobody's default until the window says so.
QPushButton *button(QWidget *parent, const QString &text, const QRect &geometry, int pixels);

} // namespace WindowKit
