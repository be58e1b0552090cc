/*
 * Keeps a list box and the chosen play list in step, row r standing for entry r. DisplayList
 * copies from the model to the cells; after a drag, Reorder copies back from the hidden number
 * cells to the model. Insert and the up and down buttons change both sides themselves. The model
 * is reached through shown(), so Cur_Play decides which list an edit goes to and must be set
 * before anything is redrawn.
 */
#include "playlists/ui/PlayListCont.h"

#include "playlists/PlayList_Class.h"
#include "playlists/ui/PlayListBox.h"
#include "core/Program_Module.h"
#include "widgets/LscrollClass.h"
#include "widgets/QvLBut.h"
#include "widgets/WindowKit.h"

#include <QLabel>

namespace {

constexpr QRect kPlay{3, 50, 333, 400};
constexpr QRect kStat{3, 0, 290, 16};
constexpr QRect kLS{340, 50, 16, 400};
constexpr int kListButtonLeft[PlayListCont::ListButtons] = {4, 88, 172, 256};
constexpr int kListButtonTop = 22;
constexpr QSize kListButton{80, 18};
constexpr QRect kSend{256, 457, 80, 18};
constexpr QRect kInsert{3, 457, 119, 18};
constexpr QRect kUp{129, 457, 38, 18};
constexpr QRect kDown{171, 457, 38, 18};
constexpr int kListBelow = 88;   // the list ends this far above the panel's bottom
constexpr int kButtonsBelow = 31; // the bottom buttons' top, from the panel's bottom
// Row 38 is the last one with a row below it; row 39 ends the list.
constexpr int kLastMovableDown = 38;
constexpr int kStatPixels = 12;
const QColor kStatText(0xE1, 0xE1, 0xE1);

} // namespace

PlayListCont::PlayListCont(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayListC"));
    resize(DesignWidth, DesignHeight);
    m_play = new PlayListBox(this);
    m_play->setGeometry(kPlay);
    m_stat = WindowKit::label(this, QStringLiteral("Play List"), kStat, kStatPixels, Qt::AlignLeft, kStatText);
    m_ls = new LscrollClass(this);
    m_ls->setObjectName(QStringLiteral("LS"));
    m_ls->setGeometry(kLS);
    m_ls->Orient = 0;
    m_ls->Value = 0;
    m_ls->Max = 100;
    m_ls->LargeChange = 10;
    // The scroll bar is given the list box it belongs to, so m_play has to be created before it.
    m_ls->LSB = m_play;
    for (int i = 0; i < ListButtons; ++i) {
        QvLBut *b = makeButton(QRect(QPoint(kListButtonLeft[i], kListButtonTop), kListButton),
                               QStringLiteral("List %1").arg(i + 1));
        b->setIndex(i);
        // The index is captured by value, since the loop variable no longer exists when a button
        // is pressed.
        connect(b, &QvLBut::Changed, this, [this, i] { BUT_list_Changed(i); });
        m_lists[size_t(i)] = b;
    }
    m_send = makeButton(kSend, QStringLiteral("Send")); // offers nothing to send yet
    m_insert = makeButton(kInsert, QStringLiteral("Insert Current"));
    connect(m_insert, &QvLBut::Changed, this, &PlayListCont::InsertCurrent);
    m_up = makeButton(kUp, QStringLiteral("Up"));
    connect(m_up, &QvLBut::Changed, this, &PlayListCont::BUT_UP_Changed);
    m_down = makeButton(kDown, QStringLiteral("Down"));
    connect(m_down, &QvLBut::Changed, this, &PlayListCont::BUT_DN_Changed);

    // A dropped row brings its old position number along, hence the renumbering. Reorder reads
    // just the two hidden columns, so the new numbers in column 0 do not affect it.
    connect(m_play, &PlayListBox::rowDropped, this, [this] {
        ListNumbers();
        Reorder();
    });
    // The list has already scrolled by itself; this merely brings the drawn bar to the same row.
    connect(m_play, &PlayListBox::wheelScrolled, this, [this] { m_ls->SetPosition(m_play->topRow()); });
    connect(m_play, &QTableWidget::itemSelectionChanged, this, &PlayListCont::Play_Change);
}

QvLBut *PlayListCont::makeButton(const QRect &geometry, const QString &caption)
{
    auto *b = new QvLBut(this);
    b->setBounds(geometry.x(), geometry.y(), geometry.width(), geometry.height());
    b->setFocusPolicy(Qt::NoFocus);
    // The caption and style are set when the button raises OpenMe, so the lambda keeps its own
    // copy of the caption. With the button as context, the connection ends together with it.
    connect(b, &QvLBut::OpenMe, b, [b, caption] { b->SetMe(caption, QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18); });
    return b;
}

QvLBut *PlayListCont::BUT_list(int index) const
{
    return index >= 0 && index < ListButtons ? m_lists[size_t(index)] : nullptr;
}

PlayList_Class &PlayListCont::shown() const
{
    return Ror_2_Module::PLAY_LIST(Cur_Play);
}

void PlayListCont::BUT_list_Changed(int index)
{
    // DisplayList finds its list through Cur_Play, so this must come first.
    Cur_Play = index;
    DisplayList();
}

void PlayListCont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    // The 88 pixels are the 50 above the list plus 38 below it. At a height of 520 the list is 432
    // tall and ends at 482, while the buttons start at 520 - 31 = 489.
    m_play->resize(m_play->width(), qMax(0, h - kListBelow));
    for (QvLBut *b : {m_down, m_up, m_insert, m_send})
        b->move(b->x(), h - kButtonsBelow);
}

void PlayListCont::ListNumbers()
{
    for (int r = 0; r < m_play->rowCount(); ++r)
        m_play->setCell(r, 0, QString::number(r + 1));
}

void PlayListCont::showEntry(int row)
{
    const PlayList_Class &list = shown();
    m_play->setCell(row, 1, list.get_Text1(row));
    m_play->setCell(row, 2, list.get_Text2(row));
    m_play->setCell(row, 3, list.get_Text3(row));
    // The numbers are kept as text beside the captions so that a dragged row carries them. An
    // empty entry stores 127 and 127, and comes back from Reorder as the same empty entry.
    m_play->setCell(row, PlayListBox::ColumnBank, QString::number(list.EntryBank(row)));
    m_play->setCell(row, PlayListBox::ColumnProgram, QString::number(list.EntryProg(row)));
}

void PlayListCont::DisplayList()
{
    // Dropping the rows also drops the selection, so after a redraw no row is chosen.
    m_play->setRowCount(0);
    for (int r = 0; r < PlayList_Class::Entries; ++r) {
        // The row must exist before showEntry fills it, because setCell ignores rows outside the
        // list.
        m_play->AddRow({QString::number(r + 1)});
        showEntry(r);
    }
    PlayCount();
}

// Rewrites the entries from the hidden cells, row by row. After row 1 has been dropped on row 3,
// entries 1 to 3 change and the rest get the values they already had. Text that is not a number
// would read as 0.
void PlayListCont::Reorder()
{
    PlayList_Class &list = shown();
    for (int r = 0; r < m_play->rowCount(); ++r)
        list.set_Entry(r, int(m_play->Cell(r, PlayListBox::ColumnBank).toDouble()),
                       int(m_play->Cell(r, PlayListBox::ColumnProgram).toDouble()));
}

// The count is the number of rows, empty entries included, so a filled first list reads "Play List
// 1. (40)". The scroll range is refreshed here too, as it follows the number of rows.
void PlayListCont::PlayCount()
{
    m_stat->setText(QStringLiteral("Play List %1. (%2)").arg(Cur_Play + 1).arg(m_play->rowCount()));
    m_ls->SetMax();
}

void PlayListCont::InsertCurrent()
{
    int r = m_play->ListIndex();
    // With no row selected, the first entry is the one replaced. Nothing is shifted down: the
    // entry's former program is overwritten.
    if (r < 0)
        r = 0;
    // The model changes first because showEntry reads the captions back from it.
    shown().set_Entry(r, int(Program_Module::Cur_SBn), int(Program_Module::Cur_SPr));
    if (r >= m_play->rowCount())
        return; // nothing shown yet: the model alone changes
    showEntry(r);
    PlayCount();
}

void PlayListCont::moveSelected(int from, int to)
{
    // Starts at column 1: the position numbers in column 0 stay where they are while the contents
    // change places.
    for (int c = 1; c < PlayListBox::Columns; ++c) {
        const QString a = m_play->Cell(from, c);
        m_play->setCell(from, c, m_play->Cell(to, c));
        m_play->setCell(to, c, a);
    }
    // The same exchange in the model; without it, the next DisplayList would bring the old order
    // back.
    shown().Swap_Entries(from, to);
    // Block makes Play_Change ignore the selection change caused here by the program rather than
    // by the user.
    Block = true;
    m_play->setListIndex(to);
    Block = false;
}

void PlayListCont::BUT_UP_Changed()
{
    const int a = m_play->ListIndex();
    // Covers both no selection (-1) and the first row, which has nowhere to go.
    if (a < 1)
        return;
    moveSelected(a, a - 1);
}

void PlayListCont::BUT_DN_Changed()
{
    const int a = m_play->ListIndex();
    if (a < 0 || a > kLastMovableDown)
        return;
    moveSelected(a, a + 1);
}

void PlayListCont::Play_Change()
{
    // Choosing a row only marks it: it neither selects, sends nor plays a program.
    if (Block || m_play->ListIndex() < 0)
        return;
}
