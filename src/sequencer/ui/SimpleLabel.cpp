#include "sequencer/ui/SimpleLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int TransparentTextX = 2;
} // namespace

SimpleLabel::SimpleLabel(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QFont SimpleLabel::labelFont() const
{
    // Every face the window asks for is the interface font here; the size is in pixels.
    return systemFont(FontSize, Bold);
}

QImage SimpleLabel::blankPicture() const
{
    QImage picture(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void SimpleLabel::InitializeMe(const QString &caption, const QString &font, int size, bool bold, int,
                               const QColor &back, const QColor &fore, bool transparent)
{
    PPP = blankPicture();
    Transp = transparent;
    xCaption = caption;
    TextFont = font;
    FontSize = size;
    ForeColor = fore;
    Bold = bold;
    BackColor = back;
    Caption(xCaption);
}

void SimpleLabel::Caption(const QString &text)
{
    PPP = blankPicture();
    xCaption = text;
    QPainter g(&PPP);
    g.fillRect(0, 0, width(), height(), BackColor);
    const QFont font = labelFont();
    g.setFont(font);
    g.setPen(ForeColor);
    const int x = (width() - QFontMetrics(font).horizontalAdvance(xCaption)) / 2;
    g.drawText(QPoint(x, FontSize + 1), xCaption);
    g.end();
    reDraw(false);
}

void SimpleLabel::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    PPP = blankPicture();
}

void SimpleLabel::PaintMe(QPainter &g) const
{
    g.drawImage(0, 0, PPP);
}

void SimpleLabel::openEvent()
{
    emit Open();
}

void SimpleLabel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (!Transp) {
        PaintMe(g);
        return;
    }
    g.setFont(labelFont());
    g.setPen(ForeColor);
    g.drawText(QPoint(TransparentTextX, FontSize + 1), xCaption);
}
