/*
 * Gives windows and controls their dark palette and creates labels, status lines and buttons with
 * fixed geometry and pixel-sized fonts. The new widgets are handed to their parent, which deletes
 * them with itself when it is not null. Labels and status lines share captionLook, which returns
 * the type it was given, so a StatusLine comes back as one.
 */
#include "widgets/WindowKit.h"

#include "widgets/StatusLine.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace WindowKit {

void paintBackground(QWidget *window)
{
    QPalette p = window->palette();
    p.setColor(QPalette::Window, Background);
    p.setColor(QPalette::WindowText, Caption);
    window->setPalette(p);
    // A plain child widget does not fill itself with its Window colour; this makes Qt do so before
    // each paint.
    window->setAutoFillBackground(true);
}

void darkControl(QWidget *control)
{
    // Roles not named here keep the control's own colours. setColor without a group sets the
    // active, inactive and disabled groups alike, so a disabled control gets the same text colour
    // as an enabled one.
    QPalette p = control->palette();
    p.setColor(QPalette::Window, Background);
    p.setColor(QPalette::WindowText, Caption);
    p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Text, Caption);
    p.setColor(QPalette::Button, QColor(0x55, 0x55, 0x55));
    p.setColor(QPalette::ButtonText, Caption);
    p.setColor(QPalette::Light, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Midlight, QColor(0x60, 0x60, 0x60));
    p.setColor(QPalette::Mid, QColor(0x38, 0x38, 0x38));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, LcdFill);
    p.setColor(QPalette::HighlightedText, Caption);
    control->setPalette(p);
}

void showInFront(QWidget *window)
{
    // For a window already open show() changes nothing, so raise() is needed to lift it above the
    // others and activateWindow() to ask for the keyboard focus.
    window->show();
    window->raise();
    window->activateWindow();
}

bool darkAppearance()
{
    constexpr int kMidLightness = 128;
    // Reads the application's palette, so the colours paintBackground gives to single windows do
    // not affect the answer. Lightness runs from 0 to 255, and exactly 128 counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < kMidLightness;
}

namespace {

// The caption look: pixel font, alignment (vertically centred), colour, not selectable.
template <class Label>
Label *captionLook(Label *l, int pixels, Qt::Alignment align, const QColor &colour)
{
    QFont f = l->font();
    f.setPixelSize(pixels);
    // On a StatusLine a changed font triggers its changeEvent, which measures the text again and
    // may already move siblings and resize the parent.
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

} // namespace

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, int pixels, Qt::Alignment align,
              const QColor &colour)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return captionLook(l, pixels, align, colour);
}

StatusLine *statusLine(QWidget *parent, const QString &text, const QRect &place, int pixels, Qt::Alignment align,
                       const QColor &colour)
{
    return captionLook(new StatusLine(text, place, parent), pixels, align, colour);
}

QPushButton *button(QWidget *parent, const QString &text, const QRect &geometry, int pixels)
{
    auto *b = new QPushButton(text, parent);
    b->setGeometry(geometry);
    QFont f = b->font();
    f.setPixelSize(pixels);
    b->setFont(f);
    // In a QDialog push buttons are auto-default, so Enter could click one that merely has the
    // focus or comes first; both flags are turned off to prevent that.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace WindowKit
