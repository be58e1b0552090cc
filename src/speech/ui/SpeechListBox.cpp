#include "speech/ui/SpeechListBox.h"

#include "speech/ui/SpeechKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cstdlib>

SpeechListBox::SpeechListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setPointSize(FontPoints);
    setFont(f);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { Event_Change(); });
}

int SpeechListBox::ListIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void SpeechListBox::setListIndex(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        forgetCurrent();
        return;
    }
    setCurrentRow(row);
}

void SpeechListBox::forgetCurrent()
{
    // With no row selected the arrows start from the top: Down selects the first row.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void SpeechListBox::AddRow(const QString &text)
{
    addItem(text);
}

void SpeechListBox::DeleteAllRows()
{
    // The selection is cleared first, so the change is reported while the rows still exist.
    setListIndex(-1);
    const QSignalBlocker quiet(this);
    clear();
}

QString SpeechListBox::Cell(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->text() : QString();
}

void SpeechListBox::setCell(int row, const QString &text)
{
    if (QListWidgetItem *it = item(row))
        it->setText(text);
}

bool SpeechListBox::Event_MouseWheel(int)
{
    return false;
}

void SpeechListBox::keyPressEvent(QKeyEvent *event)
{
    if (keyDown && keyDown(SpeechKeys::keyText(event))) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QListWidget::keyPressEvent(event);
        return;
    default:
        event->ignore();
    }
}

void SpeechListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    if (ListIndex() < 0)
        forgetCurrent();
    Event_GotFocus();
}

void SpeechListBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit lostFocus();
}

void SpeechListBox::wheelEvent(QWheelEvent *event)
{
    const int steps = m_wheel.take(event).y();
    bool consumed = false;
    for (int i = 0; i < std::abs(steps); ++i)
        consumed = Event_MouseWheel(steps > 0 ? 1 : -1) || consumed;
    if (consumed)
        event->accept();
    else
        QListWidget::wheelEvent(event);
}
