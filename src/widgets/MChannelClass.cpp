/*
 * Draws a box with a channel text and a down arrow, and opens a popup menu of channels on a press.
 * Each entry's tag is TagBase plus its channel number; PopChan turns the chosen tag back into a
 * channel, tells the host and then updates the text through SetChannel.
 */
#include "widgets/MChannelClass.h"

#include "widgets/PopupMenu.h"

#include <QCursor>
#include <QPainter>

namespace {
const QColor BoxFill(QRgb(0x000000));
const QColor BoxFrame(QRgb(0xB6B6B6));
const QColor TextColor(QRgb(0xFFFFFF));
const QColor ArrowColor(QRgb(0xC0C0C0));
constexpr int TextPixelSize = 12;
constexpr int TextX = 5;
constexpr int TextBaseline = 14;
constexpr int ArrowX = 96;
constexpr int ArrowY = 7;
constexpr int ArrowRows = 5;
constexpr int ChannelArrowWidth = 9;
} // namespace

MChannelClass::MChannelClass(QWidget *parent)
    : DrawnControl(parent)
{
}

void MChannelClass::openEvent()
{
    emit OpenMe();
    // Done after OpenMe, so the fixed size wins over one the host sets in its handler.
    resize(FixedWidth, FixedHeight);
}

QString MChannelClass::channelText(int channel)
{
    return channel == 0 ? QStringLiteral("All Channels") : QStringLiteral("Channel ") + QString::number(channel);
}

void MChannelClass::SetChannel(int channel)
{
    Cap = channelText(channel);
    reDraw(false);
}

// The rows are 9, 7, 5, 3 and 1 pixels wide. The colour is that of the painter's pen, which the
// caller must set first.
void MChannelClass::DrawArrDown(QPainter &g, int x, int y)
{
    // Five rows, each one pixel shorter at both ends: a solid triangle 9 wide and 5 high.
    for (int row = 0; row < ArrowRows; ++row)
        g.fillRect(x + row, y + row, ChannelArrowWidth - 2 * row, 1, g.pen().color());
}

void MChannelClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int w = width(), h = height();
    g.fillRect(0, 0, w, h, BoxFill);
    g.setPen(BoxFrame);
    // The outline of drawRect reaches one pixel beyond the given size, so w - 1 and h - 1 keep the
    // right and bottom edges visible.
    g.drawRect(0, 0, w - 1, h - 1);
    g.setPen(TextColor);
    g.setFont(systemFont(TextPixelSize));
    g.drawText(QPoint(TextX, TextBaseline), Cap);
    g.setPen(ArrowColor);
    DrawArrDown(g, ArrowX, ArrowY);
}

bool MChannelClass::mouseDownEvent(const QPoint &, bool)
{
    PopChan();
    return false;
}

void MChannelClass::PopChan()
{
    QList<PopupEntry> entries;
    for (int n = 0; n <= Channels; ++n)
        entries.append({channelText(n), TagBase + n, false});
    const int tag = PopupMenu::show(entries, QCursor::pos());
    if (tag == PopupMenu::NoChoice)
        return;
    // Tag 103 gives channel 3, and tag 100 gives 0 for all channels.
    const int n = tag - TagBase;
    if (n < 0 || n > Channels)
        return;
    // Raised before the text changes, so a handler still finds the old choice in Cap.
    emit Changed(n);
    SetChannel(n);
}
