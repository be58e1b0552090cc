/*
 * Draws a category strip into an off-screen image and turns mouse, hover and drag events into
 * calls on the host's callbacks. Each callback is tested before use, so a box that is not yet
 * bound still paints, with default values. Caption, count, background and current category are
 * fetched again at every paint, so a change in the library shows once refreshMe has scheduled a
 * repaint.
 */
#include "library/ui/CatBox_Class.h"

#include "library/ui/ProgramDrag.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb kCurrentFill = 0x0078D7;
constexpr QRgb kOtherFrame = 0x2C2C2C;
constexpr int kBoxHeight = 20;
constexpr int kTextSize = 12;
constexpr int kSmallestCountSize = 6;
constexpr int kTextX = 6;
constexpr int kBaseline = 14;

} // namespace

CatBox_Class::CatBox_Class(int index, QWidget *parent) : QWidget(parent), m_index(index)
{
    setAcceptDrops(true);
    setFixedSize(BoxWidth, kBoxHeight);
    BackG = QImage(BoxWidth, kBoxHeight, QImage::Format_ARGB32_Premultiplied);
    BackG.fill(Qt::black);
    setAttribute(Qt::WA_Hover, true);
}

void CatBox_Class::refreshMe()
{
    update();
}

void CatBox_Class::DrawLab()
{
    const int h = height();
    // The width is constant, so only a changed height calls for a new picture.
    if (BackG.height() != h)
        BackG = QImage(BoxWidth, h, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&BackG);
    // Without a callback the current category counts as 0, so box 0 is drawn as the current one.
    const qint64 cur = m_host.getCurCat ? m_host.getCurCat() : 0;
    const QRect name(0, 0, NameWidth, h);
    g.fillRect(name, QColor::fromRgb(cur == m_index ? kCurrentFill : 0x000000));
    g.setPen(QColor::fromRgb(cur == m_index ? 0x000000 : kOtherFrame));
    // A one pixel pen draws the right and bottom edges just outside the rectangle's size; the
    // shrinking keeps the frame inside the name part.
    g.drawRect(name.adjusted(0, 0, -1, -1));
    g.fillRect(QRect(NameWidth, 0, CountWidth, h), m_host.getBackColor ? m_host.getBackColor() : QColor(Qt::black));
    QFont font = g.font();
    font.setPixelSize(kTextSize);
    font.setBold(false);
    g.setFont(font);
    g.setPen(textcolor);
    g.drawText(kTextX, kBaseline, m_host.GetCaption ? m_host.GetCaption() : QString());
    const QString count = m_host.getNumOfItems ? m_host.getNumOfItems() : QString();
    g.setPen(Qt::white);
    // A count wider than its strip ("(100001)") is drawn smaller, so that it shows whole.
    int wide = g.fontMetrics().horizontalAdvance(count);
    // Tries 11 down to 6 pixels and stops at the first size that fits. A count too wide even at 6
    // is drawn at that size.
    for (int size = kTextSize - 1; wide > CountWidth && size >= kSmallestCountSize; --size) {
        font.setPixelSize(size);
        g.setFont(font);
        wide = g.fontMetrics().horizontalAdvance(count);
    }
    // Centred in the strip: a text 24 wide starts at 170 + (40 - 24) / 2 = 178, while one 50 wide
    // starts at 165, inside the name part.
    g.drawText(countX(wide), kBaseline, count);
}

void CatBox_Class::paintEvent(QPaintEvent *)
{
    DrawLab();
    QPainter p(this);
    p.drawImage(0, 0, BackG);
}

void CatBox_Class::enterEvent(QEnterEvent *)
{
    if (m_host.MouseEnterCnt)
        m_host.MouseEnterCnt();
    textcolor = QColor::fromRgb(HoverText);
    update();
}

void CatBox_Class::leaveEvent(QEvent *)
{
    textcolor = Qt::white;
    update();
    // An empty prefix: a handler such as CatBox_Notify, which appends the category's name, then
    // shows the bare name.
    notify(QString());
}

void CatBox_Class::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (p.x() < NameWidth && m_host.PopUp_Name)
            m_host.PopUp_Name(p.x(), p.y());
        if (m_host.PopUp_Num)
            m_host.PopUp_Num(p.x(), p.y());
    } else {
        if (p.x() < NameWidth && m_host.MouseDown_Name)
            m_host.MouseDown_Name();
        if (m_host.MouseDown_NUM)
            m_host.MouseDown_NUM();
    }
    event->accept();
}

void CatBox_Class::notify(const QString &text)
{
    if (m_host.Notify)
        m_host.Notify(text);
}

void CatBox_Class::dragEnterEvent(QDragEnterEvent *event)
{
    notify(QStringLiteral("Drag to "));
    // Qt delivers a drop only after the drag was accepted, so foreign data never reaches the
    // host's drop callback.
    if (ProgramDrag::isProgramDrag(event->mimeData()))
        event->acceptProposedAction();
}

void CatBox_Class::dragLeaveEvent(QDragLeaveEvent *)
{
    notify(QString());
}

void CatBox_Class::dropEvent(QDropEvent *event)
{
    if (!ProgramDrag::isProgramDrag(event->mimeData()))
        return;
    event->acceptProposedAction();
    // Only the tag is handed on; the programs stay with the drag controller, and the handler has
    // to check there that the drag is still live.
    if (m_host.drop)
        m_host.drop(ProgramDrag::tagOf(event->mimeData()));
}
