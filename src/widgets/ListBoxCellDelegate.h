#pragma once
// Paints the cells of List_BoxClass: background (picture band, selected fill) and text colour.
#include <QStyledItemDelegate>

class List_BoxClass;

class ListBoxCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ListBoxCellDelegate(List_BoxClass *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Draws the picture MoLCD's top band, 240 pixels wide and as tall as the cell, scaled to it.
    static void List_CellBack(QPainter &g, const QRect &cell);

private:
    List_BoxClass *m_list;
};
