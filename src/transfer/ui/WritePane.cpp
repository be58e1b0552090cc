/*
 * Lays out the pane where a program gets its new name, category and destination. The two
 * destination lists are made elsewhere and handed in through setLists; until then resizeMe does
 * nothing. Afterwards each resize fits the program list to whole rows below the bank list. A press
 * on the category text opens the category menu, and setCategory stores and shows a category.
 */
#include "transfer/ui/WritePane.h"

#include "core/Services.h"
#include "core/ui/DeclarationWidgets.h"
#include "widgets/List_BoxClass.h"
#include "widgets/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int kListTop = 60;
constexpr int kBankRows = 4;
constexpr int kBottomMargin = 6;
// QColor ignores the alpha part of a QRgb, so these six-digit values give opaque colours.
constexpr QRgb kCaption = 0xF4F4F4;
constexpr QRgb kCategory = 0xFF9200;

QLabel *paneCaption(QWidget *parent, const QString &text, const QRect &r, bool bold, QRgb colour)
{
    QLabel *l = WindowKit::label(parent, text, r, 12, Qt::AlignLeft, QColor(colour));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

WritePane::WritePane(QWidget *parent, int label1Top)
    : QWidget(parent)
{
    resize(DesignWidth, DesignHeight);
    sper = new QLineEdit(this);
    sper->setGeometry(100, 0, 288, 24);
    sper->setToolTip(QStringLiteral("Enter new patch name here"));
    QFont f = sper->font();
    f.setPixelSize(14);
    f.setBold(true);
    sper->setFont(f);
    QPalette p = sper->palette();
    p.setColor(QPalette::Base, QColor(12, 12, 12));
    p.setColor(QPalette::Text, QColor(245, 245, 245));
    sper->setPalette(p);
    Label3 = paneCaption(this, QStringLiteral("New Name:"), QRect(20, 4, 70, 16), false, kCaption);
    Categ11 = paneCaption(this, QStringLiteral("Program Category:"), QRect(20, 29, 115, 22), false, kCaption);
    // The category reads in its orange: the editor always shows the dark look, on which black
    // could not be read.
    Categ = paneCaption(this, QStringLiteral("Category"), QRect(155, 29, 155, 22), true, kCategory);
    // A plain label has no click signal, so its presses are caught in eventFilter.
    Categ->installEventFilter(this);
    Label1 = paneCaption(this, QStringLiteral("Destination:"), QRect(20, label1Top, 72, 15), false, kCaption);
}

// Both lists must exist, as they are used at once. The heights given here and the program list's
// top are provisional: resizeMe replaces them but keeps the left edges, the widths and the bank
// list's top.
void WritePane::setLists(List_BoxClass *bankList, List_BoxClass *programList)
{
    m_bankList = bankList;
    m_programList = programList;
    m_bankList->setGeometry(100, kListTop, 288, 106);
    m_programList->setGeometry(20, 165, 368, 254);
    setTabOrder(sper, m_programList);
    setTabOrder(m_programList, m_bankList);
    resizeMe();
}

void WritePane::setCategory(int category)
{
    categX = category;
    Categ->setText(Services::categoryName(category));
}

// Whole program rows that fit below the bank list. If a row were 20 high, the top would be 60 + 80
// + 2 = 142, and a pane of 400 would leave 252, or 12 rows. A pane that is too low gives 0, not a
// negative count.
int WritePane::programRows(int paneHeight)
{
    const int top = kListTop + kBankRows * List_BoxClass::RowHeight + 2;
    return qMax(0, int(double(paneHeight - top - kBottomMargin) / List_BoxClass::RowHeight));
}

void WritePane::resizeMe()
{
    if (!m_bankList || !m_programList)
        return;
    const int h = List_BoxClass::RowHeight;
    m_bankList->setGeometry(m_bankList->x(), m_bankList->y(), m_bankList->width(), kBankRows * h + 2);
    // Read after the bank list has its new height, so the program list starts right at its lower
    // edge. The extra 2 in both heights comes on top of the whole rows.
    const int top = m_bankList->y() + m_bankList->height();
    m_programList->setGeometry(m_programList->x(), top, m_programList->width(), programRows(height()) * h + 2);
}

void WritePane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeMe();
}

bool WritePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Categ && event->type() == QEvent::MouseButtonPress) {
        // The choice reaches both panes through the category hook.
        Declaration_Module::PopCatMenu(QStringLiteral("WR"), 0, 0);
        // The press is consumed, so the label does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
