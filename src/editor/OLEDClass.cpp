/*
 * Draws three text lines over a stretched screen picture and runs the rename action when the mouse
 * is released. The setters store their text and ask for a redraw, which reaches PaintLCD through
 * paintEvent. ScaleWN sizes both the control and its text, so ScaleMe must run before the text is
 * readable; openEvent sees to that if nobody else has.
 */
#include "editor/OLEDClass.h"

#include "core/Resources.h"
#include "core/Services.h"

#include <QPainter>

namespace {
const QColor kTextColour(221, 221, 221);
constexpr float kLargeText = 14.0f;
constexpr float kSmallText = 11.0f;
constexpr float kNumberX = 10.0f, kNumberY = 18.0f;
constexpr float kNameX = 10.0f, kNameY = 36.0f;
constexpr float kCategoryX = 76.0f, kCategoryY = 53.0f;
} // namespace

OLEDClass::OLEDClass(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

// Answers a reference to one shared function, so assigning to it replaces the action for every
// display. It starts as a do-nothing lambda because mouseUpEvent calls it untested; an empty
// std::function there would throw.
std::function<void()> &OLEDClass::renameEditProgram()
{
    static std::function<void()> f = [] {};
    return f;
}

void OLEDClass::openEvent()
{
    // The editor gives its zoom before the first show; only a display nobody scaled takes 1.
    if (ScaleWN == 0.0f)
        ScaleMe(1.0f);
}

void OLEDClass::setLCD(const QString &name, const QString &category, const QString &number)
{
    // The callback itself is tested first, since it may not be set. The single-line setters below
    // have no such gate and store their text in speech mode too.
    if (Services::speechOn && Services::speechOn())
        return;
    CurSndT = name.trimmed();
    CurSndC = category;
    CurSndN = number;
    reDraw(false);
}

void OLEDClass::setProg(const QString &text)
{
    CurSndT = text;
    reDraw(false);
}

void OLEDClass::setCat(const QString &text)
{
    CurSndC = text;
    reDraw(false);
}

void OLEDClass::setNum(const QString &text)
{
    CurSndN = text;
    reDraw(false);
}

void OLEDClass::ScaleMe(float factor)
{
    if (factor == ScaleWN)
        return;
    ScaleWN = factor;
    // Each product is truncated: at 0.75 the design 60, 10, 240, 62 becomes 45, 7, 180, 46.
    setGeometry(int(DesignLeft * factor), int(DesignTop * factor), int(DesignWidth * factor),
                int(DesignHeight * factor));
    reDraw(false);
}

void OLEDClass::PaintLCD(QPainter &g)
{
    const float s = ScaleWN;
    const QImage lcd = Resources::Display_Lcd();
    if (!lcd.isNull())
        g.drawImage(QRectF(0, 0, width(), height()), lcd, QRectF(0, 0, PictureWidth, PictureHeight));
    g.setPen(kTextColour);
    auto text = [&](float size, float x, float y, const QString &t) {
        if (t.isEmpty())
            return;
        QFont f = systemFont(0, true);
        // Qt refuses pixel sizes below 1, hence the floor. At zoom 1.25 the large text is 17.5,
        // rounded to 18.
        f.setPixelSize(qMax(1, qRound(size * s)));
        g.setFont(f);
        g.drawText(QPointF(x * s, y * s), t);
    };
    text(kSmallText, kCategoryX, kCategoryY, CurSndC);
    text(kLargeText, kNumberX, kNumberY, CurSndN);
    text(kLargeText, kNameX, kNameY, CurSndT);
}

void OLEDClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.setRenderHint(QPainter::TextAntialiasing);
    PaintLCD(g);
}

bool OLEDClass::mouseDownEvent(const QPoint &, bool)
{
    return true;
}

void OLEDClass::mouseUpEvent(const QPoint &)
{
    renameEditProgram()();
}
