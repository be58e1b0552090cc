#include "speech/ui/SpeechListBox.h"

#include "speech/ui/SpeechKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QListWidgetItem>
#include <algorithm>
#include <cstdlib>
#include <vector>

// A row that holds no text of its own: it asks its list for the text of its key each time the
// view draws it or anyone reads it.
class SpeechLiveRow : public QListWidgetItem
{
public:
    explicit SpeechLiveRow(qint64 key)
        : QListWidgetItem(nullptr, QListWidgetItem::UserType)
        , m_key(key)
    {
    }

    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole)
            if (const auto *list = static_cast<const SpeechListBox *>(listWidget()))
                return list->liveText(m_key);
        return QListWidgetItem::data(role);
    }

private:
    qint64 m_key;
};

namespace {

std::vector<SpeechListBox *> &allLists()
{
    static std::vector<SpeechListBox *> lists;
    return lists;
}

} // namespace

SpeechListBox::SpeechListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lists keep the layouts' fixed widths; a row wider than its list (a long name with a
    // long value) goes on over a second line rather than being cut.
    setWordWrap(true);
    setFocusPolicy(Qt::StrongFocus);
    setFontPixels(*this, FontPixels);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { Event_Change(); });
    allLists().push_back(this);
}

SpeechListBox::~SpeechListBox()
{
    auto &lists = allLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

void SpeechListBox::setFontPixels(QWidget &w, int pixels)
{
    QFont f = w.font();
    f.setPixelSize(pixels);
    w.setFont(f);
}

void SpeechListBox::refreshRows()
{
    // A live text may now need another number of lines: the rows are measured again.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void SpeechListBox::refreshShown()
{
    for (SpeechListBox *list : allLists())
        if (list->isVisible())
            list->refreshRows();
}

QString SpeechListBox::liveText(qint64) const
{
    return QString();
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

void SpeechListBox::AddLiveRow(qint64 key)
{
    addItem(new SpeechLiveRow(key));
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
