/*
 * Measures a text with QTextLayout and fits the label, the siblings below it and the parent to the
 * height found. New texts and font changes both lead to makeRoom; painting runs the same layOut
 * again, so the lines drawn break where the measured ones did. Height changes are taken against
 * the present height, so growing and shrinking follow one path.
 */
#include "widgets/StatusLine.h"

#include "widgets/WidgetHooks.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

StatusLine::StatusLine(const QString &text, const QRect &place, QWidget *parent)
    : QLabel(text, parent)
    , m_place(place)
{
    setGeometry(place);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void StatusLine::setText(const QString &text)
{
    // A repeated text is neither measured nor handed to statusSaid again.
    if (text == this->text())
        return;
    QLabel::setText(text);
    makeRoom();
    WidgetHooks::statusSaid(text);
}

qreal StatusLine::layOut(QTextLayout &layout) const
{
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    const qreal width = contentsRect().width();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

void StatusLine::makeRoom()
{
    // What the frame and the contents margins take from the height; it is added back to the text
    // height below.
    const int margins = height() - contentsRect().height();
    QTextLayout layout(text());
    const qreal lines = layOut(layout);
    // A centred line keeps the room it has above and below one line of text when it grows: its
    // first line stays where the one line stood.
    const qreal line = layout.lineCount() > 0 ? layout.lineAt(0).height() : lines;
    const qreal around = alignment() & Qt::AlignVCenter ? std::max<qreal>(0, m_place.height() - margins - line) : 0;
    const int wanted = std::max(m_place.height(), int(std::ceil(lines + around)) + margins);
    const int by = wanted - height();
    if (by == 0)
        return;
    // The old bottom edge has to be read before the resize, since it decides which siblings move.
    const int below = y() + height();
    resize(width(), wanted);
    QWidget *parent = parentWidget();
    if (parent == nullptr)
        return;
    for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Child windows are left out because their position is not relative to this parent.
        // Siblings beside or above the line stay where they are.
        if (sibling != this && !sibling->isWindow() && sibling->y() >= below)
            sibling->move(sibling->x(), sibling->y() + by);
    }
    // Equal limits mean a fixed height, which a plain resize could not change; setFixedHeight
    // moves both limits along.
    if (parent->minimumHeight() == parent->maximumHeight())
        parent->setFixedHeight(parent->height() + by);
    else
        parent->resize(parent->width(), parent->height() + by);
}

void StatusLine::paintEvent(QPaintEvent *event)
{
    QTextLayout layout(text());
    const qreal needed = layOut(layout);
    // One line is drawn as a caption is (aligned in its place); more from the top down.
    if (layout.lineCount() <= 1) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    const qreal top = r.top() + std::max<qreal>(0, (r.height() - needed) / 2);
    layout.draw(&painter, QPointF(r.left(), top));
}

void StatusLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Line heights and breaks depend on the font, so the present text is measured again once
    // QLabel has handled the change.
    if (event->type() == QEvent::FontChange)
        makeRoom();
}
