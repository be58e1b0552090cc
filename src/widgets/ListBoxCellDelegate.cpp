/*
 * Paints one table cell at a time for List_BoxClass. The list is asked for the row's background
 * kind and text colour, the cell is filled to match, and the text is drawn on top. Which row
 * counts as selected is the list's decision; the view's own selection state matters only for
 * further selected rows.
 */
#include "widgets/ListBoxCellDelegate.h"

#include "widgets/List_BoxClass.h"
#include "widgets/WidgetPictures.h"

#include <QPainter>

namespace {
constexpr int BandWidth = 240;
constexpr int TextPadding = 4;
constexpr int StandardHighlightAlpha = 110;
} // namespace

ListBoxCellDelegate::ListBoxCellDelegate(List_BoxClass *list)
    : QStyledItemDelegate(list)
    , m_list(list)
{
}

void ListBoxCellDelegate::List_CellBack(QPainter &g, const QRect &cell)
{
    const QImage pic = WidgetPictures::MoLCD();
    // Without the picture the cell gets no band, but paint() still goes on to draw the text.
    if (pic.isNull())
        return;
    g.drawImage(cell, pic, QRect(0, 0, BandWidth, cell.height()));
}

void ListBoxCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const int row = index.row();
    // The view uses the same painter for the next cell, so clip, pen and font must be restored at
    // the end.
    painter->save();
    painter->setClipRect(option.rect);
    switch (m_list->cellBackground(row)) {
    case List_BoxClass::Background::Selected:
        painter->fillRect(option.rect, m_list->ColorOfSelected);
        break;
    case List_BoxClass::Background::Empty:
        painter->fillRect(option.rect, Qt::black);
        break;
    case List_BoxClass::Background::Picture:
        List_CellBack(*painter, option.rect);
        // A further selected row of a multi-selection keeps the list's standard highlight.
        if (option.state & QStyle::State_Selected) {
            QColor hl = option.palette.color(QPalette::Highlight);
            hl.setAlpha(StandardHighlightAlpha);
            painter->fillRect(option.rect, hl);
        }
        break;
    }
    const QColor listColor = option.palette.color(QPalette::Text);
    painter->setPen(m_list->cellTextColor(row, index.column(), listColor));
    painter->setFont(option.font);
    // A cell 100 pixels wide leaves 92 for the text; longer text ends in an ellipsis.
    const QRect textRect = option.rect.adjusted(TextPadding, 0, -TextPadding, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}
