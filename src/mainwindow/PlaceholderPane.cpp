/*
 * Paints a dark framed pane with its title centred, as long as the pane is tall enough for it.
 */
#include "mainwindow/PlaceholderPane.h"

#include <QPainter>

namespace {
const QColor kBackground(36, 36, 36);
const QColor kFrame(60, 60, 60);
const QColor kCaption(120, 120, 120);
constexpr int kCaptionPixelSize = 13;
} // namespace

PlaceholderPane::PlaceholderPane(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(title);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PlaceholderPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kFrame);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is shrunk
    // by one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Below 26 pixels only the frame is drawn.
    if (height() < 2 * kCaptionPixelSize)
        return;
    QFont f = font();
    f.setPixelSize(kCaptionPixelSize);
    p.setFont(f);
    p.setPen(kCaption);
    p.drawText(rect(), Qt::AlignCenter, m_title);
}
