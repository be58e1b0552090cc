#pragma once
// Whether a window shows a label's text whole, as the window is laid out: Qt's own layout of the
// text on the label's lines (broken at spaces, inside a word only where that word alone is wider
// than the line) fits the label and lies within its window, no other control shown in the window
// covers the text, and no control shown is cut by the window's edge. The windows' status lines are checked with it.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextOption>

namespace WholeText {

// Where `text` stands in `area` of `widget`, drawn in its font with `align`, as Qt lays it out.
inline QRectF textRect(const QWidget &widget, const QRect &area, const QString &text, Qt::Alignment align)
{
    QImage canvas(1, 1, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    painter.setFont(widget.font());
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return painter.boundingRect(QRectF(area), text, option);
}

// What keeps `text` from being read whole in `area` of `widget` (a rectangle of the widget's
// own), or an empty string when nothing does.
inline QString fault(const QWidget &widget, const QRect &area, const QString &text, Qt::Alignment align)
{
    QApplication::sendPostedEvents(); // the window's layout requests
    const QWidget *window = widget.window();
    const QRectF drawn = textRect(widget, area, text, align);
    const QRectF room(area);
    if (drawn.top() < room.top() - 0.5 || drawn.bottom() > room.bottom() + 1.5 || drawn.left() < room.left() - 0.5
        || drawn.right() > room.right() + 1.5)
        return QStringLiteral("the text needs %1 × %2 px, its place has %3 × %4")
            .arg(drawn.width()).arg(drawn.height()).arg(room.width()).arg(room.height());
    const QRect inWindow(widget.mapTo(window, drawn.topLeft().toPoint()), drawn.size().toSize());
    if (!window->rect().contains(inWindow))
        return QStringLiteral("the text stands at %1,%2 %3 × %4, outside its window of %5 × %6")
            .arg(inWindow.x()).arg(inWindow.y()).arg(inWindow.width()).arg(inWindow.height())
            .arg(window->width()).arg(window->height());
    for (const QWidget *other : window->findChildren<QWidget *>()) {
        if (other == &widget || other->isWindow() || !other->isVisibleTo(window))
            continue;
        const QRect at(other->mapTo(window, QPoint(0, 0)), other->size());
        const QString name = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(other->metaObject()->className()),
                                                            other->property("text").toString());
        // One wholly outside is not part of the window in this state (as the send window's DONE
        // under its folded log); one cut by the window's edge is.
        if (window->rect().intersects(at) && !window->rect().contains(at))
            return name + QStringLiteral(" is cut by the window's edge");
        // A label's own parts are its; what a window draws on itself is covered by its controls.
        const bool part = &widget != window && widget.isAncestorOf(other);
        if (!other->isAncestorOf(&widget) && !part && at.intersects(inWindow))
            return name + QStringLiteral(" covers the text");
    }
    return QString();
}

// The same for a label and its own text, alignment and contents.
inline QString fault(const QLabel &label)
{
    return fault(label, label.contentsRect(), label.text(), label.alignment());
}

} // namespace WholeText
