/*
 * Draws a numbered list of port names and reports the user's choice. The list items are empty:
 * names live in PortName, indexed by row, and the delegate hands each row to ROW_DRAW, which reads
 * them back. Filling, selecting by code and gaining focus raise BLOCKED while they move the
 * current row, so Action is emitted only for other moves. A name that is not listed can stand in a
 * label above the rows, with the viewport's top margin making room for it.
 */
#include "midi/ui/MidiListClass.h"

#include "midi/MIDI_Module.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

const QColor kSelectedFill(0xB3, 0xA4, 0x39);
const QColor kSelectedNumber(0xF0, 0xC6, 0x46);
const QColor kSelectedName(0xFF, 0xFF, 0xFE);
const QColor kPlainNumber(0xEC, 0xB6, 0x13);
const QColor kPlainName(0xF4, 0xF4, 0xF4);
const QColor kRowLine(0x8F, 0x8F, 0x8F);
const QColor kLcdTop(0x2A, 0x33, 0x2C);
const QColor kLcdBottom(0x12, 0x18, 0x14);
constexpr int kTextPixels = 12;
constexpr int kNumberX = 4;
constexpr int kNameX = 30;
constexpr int kBaseline = 15;

// Paints every row through the list's ROW_DRAW; the list box draws no text of its own.
class RowDelegate : public QStyledItemDelegate
{
public:
    // Parented to the list because setItemDelegate takes no ownership.
    explicit RowDelegate(MidiListClass *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // ROW_DRAW moves the origin and changes font and pen, so the painter is restored before
        // the next row.
        p->save();
        m_list->ROW_DRAW(option.state.testFlag(QStyle::State_Selected), index.row(), *p, option.rect);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, MidiListClass::RowHeight};
    }

private:
    MidiListClass *m_list;
};

} // namespace

MidiListClass::MidiListClass(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setItemDelegate(new RowDelegate(this));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1, reported when the list is cleared or deselected, is no choice. Picking the row
        // that is already current changes nothing and raises no Action.
        if (!BLOCKED && row >= 0)
            emit Action();
    });
}

void MidiListClass::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    placeAwaited();
    // OpenMe goes out on the first show only. The flag is set before the signal, so a handler that
    // shows the list again cannot raise it twice.
    if (!m_opened) {
        m_opened = true;
        emit OpenMe();
    }
}

// Focus alone never chooses a port: the item view would make the first row current.
void MidiListClass::focusInEvent(QFocusEvent *event)
{
    const int before = currentRow();
    BLOCKED = true;
    QListWidget::focusInEvent(event);
    if (before < 0 && currentRow() >= 0) {
        setCurrentRow(-1);
        clearSelection();
    }
    BLOCKED = false;
}

// Empty slots below the last row are black.
void MidiListClass::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before the base class opens its own on the same
        // viewport; two cannot be active at once.
        QPainter g(viewport());
        g.fillRect(viewport()->rect(), Qt::black);
    }
    QListWidget::paintEvent(event);
}

void MidiListClass::ROW_DRAW(bool selected, int row, QPainter &g, const QRect &cell) const
{
    const int w = cell.width();
    const int h = cell.height();
    g.translate(cell.topLeft());
    QFont f = font();
    f.setPixelSize(kTextPixels);
    f.setBold(selected);
    g.setFont(f);
    // A choice not connected is framed on the plain row, not filled.
    const bool waiting = row >= 0 && row == m_waitingRow;
    const bool filled = selected && !waiting;
    if (filled) {
        g.fillRect(0, 0, w, h, kSelectedFill);
    } else {
        QLinearGradient lcd(0, 0, 0, h);
        lcd.setColorAt(0, kLcdTop);
        lcd.setColorAt(1, kLcdBottom);
        g.fillRect(0, 0, w, h, lcd);
    }
    if (waiting) {
        g.setPen(QPen(kSelectedFill, 2));
        // The two-pixel pen straddles the rectangle's edge. In a cell 20 high the rectangle runs
        // from y 1 to 18 and the frame ends on pixel row 18, leaving row 19 for the separator
        // line.
        g.drawRect(1, 1, w - 2, h - 3);
    }
    g.setPen(filled ? kSelectedNumber : kPlainNumber);
    g.drawText(kNumberX, kBaseline, QString::number(row + 1));
    g.setPen(filled ? kSelectedName : kPlainName);
    QString name = row >= 0 && row < Names ? PortName[static_cast<std::size_t>(row)] : QString();
    if (waiting)
        name += QLatin1String(NotConnected);
    g.drawText(kNameX, kBaseline, name);
    g.setPen(kRowLine);
    g.drawLine(0, h - 1, w, h - 1);
}

// A negative row marks none, since ROW_DRAW accepts only rows from 0 up.
void MidiListClass::setWaitingRow(int row)
{
    if (row == m_waitingRow)
        return;
    m_waitingRow = row;
    viewport()->update();
}

// Read from PortName, as the items hold no text; the suffix drawn on a waiting row is not
// included.
QStringList MidiListClass::rows() const
{
    QStringList names;
    for (int i = 0; i < std::min(count(), Names); ++i)
        names << PortName[static_cast<std::size_t>(i)];
    return names;
}

// An empty name hides the line and gives its space back to the rows. The label is built on first
// need and then reused.
void MidiListClass::setAwaited(const QString &name)
{
    if (name.isEmpty()) {
        if (m_awaited != nullptr && !m_awaited->isHidden()) {
            m_awaited->hide();
            setViewportMargins(0, 0, 0, 0);
        }
        return;
    }
    if (m_awaited == nullptr) {
        m_awaited = new QLabel(this);
        QFont f = font();
        f.setPixelSize(kTextPixels);
        f.setBold(true);
        m_awaited->setFont(f);
        m_awaited->setAutoFillBackground(true);
        m_awaited->setContentsMargins(kNumberX, 0, 0, 0);
        QPalette p = m_awaited->palette();
        p.setColor(QPalette::Window, kLcdBottom);
        p.setColor(QPalette::WindowText, kSelectedNumber);
        m_awaited->setPalette(p);
    }
    m_awaited->setText(name + QStringLiteral(" \u2014 awaited, not there"));
    m_awaited->setToolTip(m_awaited->text());
    // isHidden tells whether the label itself was hidden, not whether it is on screen, so this
    // also works while the window is closed. A new label counts as hidden and gets its margin
    // here.
    if (m_awaited->isHidden()) {
        setViewportMargins(0, AwaitedHeight, 0, 0);
        m_awaited->show();
    }
    placeAwaited();
}

QString MidiListClass::awaitedText() const
{
    return m_awaited != nullptr && !m_awaited->isHidden() ? m_awaited->text() : QString();
}

void MidiListClass::placeAwaited()
{
    if (m_awaited == nullptr)
        return;
    const int edge = frameWidth();
    m_awaited->setGeometry(edge, edge, width() - 2 * edge, AwaitedHeight);
    // The rows start below the line while it shows (kept so as the list is laid out anew).
    const int top = m_awaited->isHidden() ? 0 : AwaitedHeight;
    // A new margin resizes the viewport, which leads back here through resizeEvent; acting only on
    // a difference ends that round.
    if (viewportMargins().top() != top)
        setViewportMargins(0, top, 0, 0);
}

void MidiListClass::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    placeAwaited();
}

// Names past the capacity of PortName are dropped silently. The item is added first, so count() -
// 1 is the new row.
void MidiListClass::add_Row(const QString &name)
{
    if (count() >= Names)
        return;
    addItem(QString());
    PortName[static_cast<std::size_t>(count() - 1)] = name;
}

// The names start at index 1: a total of 3 puts names[1] to names[3] in rows 0 to 2. At most 128
// are read, whatever the total. The waiting row is not touched, so it must be set again if the
// ports have moved.
void MidiListClass::fill(const std::array<QString, 129> &names, int total)
{
    BLOCKED = true;
    clear();
    BLOCKED = false;
    const int listed = std::min(total, static_cast<int>(names.size()) - 1);
    for (int i = 1; i <= listed; ++i)
        add_Row(names[static_cast<std::size_t>(i)]);
}

void MidiListClass::Set_Ports_In()
{
    fill(MIDI_Module::MIDIPORT_IN_NAME, MIDI_Module::MIDIPORT_IN_COUNT);
}

void MidiListClass::Set_Ports_Out()
{
    fill(MIDI_Module::MIDIPORT_OUT_NAME, MIDI_Module::MIDIPORT_OUT_COUNT);
}

// Selects without raising Action. A row outside the list, such as -1, leaves nothing selected.
void MidiListClass::SELECT_PORT(int row)
{
    BLOCKED = true;
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
    BLOCKED = false;
}

// The current row: when the user picks a row, Action is raised as the current row moves, before
// the selection itself follows.
int MidiListClass::selectedRow() const
{
    return currentRow();
}
