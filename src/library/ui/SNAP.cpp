/*
 * Shows the stored snapshots in a four-column grid and lets the user send, edit, rename, copy,
 * paste, save and load them. The programs live in the QSnapShots list; the grid holds only their
 * texts, and a row's number cell, less one, leads back to the program. CurSnap is the snapshot the
 * context menu acts on, and it follows both the selection and the clicked row. New snapshots
 * arrive through a hook that is set once the grid has been filled. Mouse presses and keys pass
 * through an event filter before the grid sees them.
 */
#include "library/ui/SNAP.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/QSnapShots.h"
#include "midi/Key_Piano_Module.h"
#include "sysex/File_Manager.h"
#include "core/ZZZZZ.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/ListBoxCellDelegate.h"
#include "widgets/List_BoxClass.h"
#include "widgets/PopupMenu.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<SNAP> g_snapWindow;
constexpr int kGridLeft = 8;
constexpr int kGridTop = 27;
constexpr int kGridBottomMargin = 14;
constexpr int kStatMs = 1000;
constexpr int kSnapButtonPixels = 11;
constexpr int kStatPixels = 10;

// The name cell's editor renames the snapshot at every keystroke.
class SnapCellDelegate : public ListBoxCellDelegate
{
public:
    SnapCellDelegate(List_BoxClass *list, SNAP *window) : ListBoxCellDelegate(list), m_window(window) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = ListBoxCellDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            SNAP *w = m_window;
            // textEdited fires only for typing, not when the editor is loaded with the old name,
            // so opening it renames nothing. The window as context ends the connection when it
            // goes.
            QObject::connect(line, &QLineEdit::textEdited, w, [w](const QString &text) { w->RenameOne(text); });
        }
        return editor;
    }

private:
    SNAP *m_window;
};

} // namespace

SNAP *SNAP::instance()
{
    // Only a new window is shown here; one that was closed, and so merely hidden, is returned
    // still hidden for the caller to show.
    if (!g_snapWindow) {
        g_snapWindow = new SNAP;
        g_snapWindow->show();
    }
    return g_snapWindow;
}

SNAP *SNAP::existing()
{
    return g_snapWindow;
}

std::function<void(qint64)> &SNAP::renameDialog()
{
    // Empty until a host assigns it through the returned reference; while empty, mnuRename edits
    // the name in the grid instead.
    static std::function<void(qint64)> f;
    return f;
}

SNAP::SNAP(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Snapshots"));
    resize(Width, Height);
    setMinimumSize(Width, MinHeight);
    setMaximumSize(Width, MaxHeight);
    DarkPanelStyle::apply(*this);
    m_grid = new List_BoxClass(this);
    m_grid->setObjectName(QStringLiteral("SnGrid"));
    m_grid->setColumnCount(4);
    m_grid->setHeadings({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category"),
                         QStringLiteral("Send")});
    // The category column's 0 is no fixed width: the next line lets it stretch over what the other
    // three leave.
    m_grid->setColumnWidths(QStringLiteral("38,160,0,55"));
    m_grid->horizontalHeader()->setSectionResizeMode(ColCategory, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setEditTriggers(QAbstractItemView::SelectedClicked);
    m_grid->setItemDelegate(new SnapCellDelegate(m_grid, this));
    m_grid->setGeometry(kGridLeft, kGridTop, Width - 2 * kGridLeft, Height - kGridTop - kGridBottomMargin);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    QFont buttons = font();
    buttons.setPixelSize(kSnapButtonPixels);
    auto push = [this, &buttons](const QString &text, int left) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(left, 3, 56, 20);
        b->setFont(buttons);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_edit = push(QStringLiteral("Edit"), 256);
    m_send = push(QStringLiteral("Send"), 322);
    m_send->setDefault(true);
    m_file = push(QStringLiteral("File"), 8);
    m_stat = new QLabel(QStringLiteral("-"), this);
    m_stat->setGeometry(80, 1, 172, 20);
    QFont small = font();
    small.setPixelSize(kStatPixels);
    m_stat->setFont(small);
    m_stat->setStyleSheet(QStringLiteral("color: white;"));
    m_timerStat.setInterval(kStatMs);
    m_timerStat.setSingleShot(true);
    connect(&m_timerStat, &QTimer::timeout, this, [this] { m_stat->setText(QString()); });
    connect(m_edit, &QPushButton::clicked, this, &SNAP::PushEdit_Action);
    connect(m_send, &QPushButton::clicked, this, &SNAP::SendOne);
    connect(m_file, &QPushButton::clicked, this, &SNAP::PushFile_Action);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_grid->ListIndex();
        if (row >= 0)
            CurSnap = indexOfRow(row);
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { DoubleClick(); });
    // Comes after setItemDelegate, as it must attach to the delegate that makes the editors.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { endNameEdit(); });
    Event_Open();
}

SNAP::~SNAP()
{
    // Both hooks are global and outlive the window. snapSelection gets a function that returns an
    // empty list, so it can still be called; rowAdded becomes null and needs a test before a call.
    QSnapShots::rowAdded = nullptr;
    LibraryHooks::snapSelection = [] { return QList<QVL_PROGRAM>(); };
}

void SNAP::Event_Open()
{
    CurSnap = -1;
    Declaration_Module::Win_Open_SN = 1;
    m_grid->DeleteAllRows();
    for (qint64 i = 0; i < QSnapShots::SnapPrgCount; ++i)
        addRow(i);
    m_grid->show();
    QSnapShots::rowAdded = [](qint64 index) {
        if (g_snapWindow)
            g_snapWindow->addRow(index);
    };
    // The library's copy of the selected snapshots reads the selected row.
    LibraryHooks::snapSelection = [] {
        QList<QVL_PROGRAM> out;
        if (!g_snapWindow)
            return out;
        const int row = g_snapWindow->m_grid->ListIndex();
        if (row >= 0 && QSnapShots::isValid(row))
            out.append(QSnapShots::SnapPrg.at(row));
        return out;
    };
}

// Appends a row and then fills the row at index, so indexes must come in order: with 4 rows shown,
// index 4 fills the new fifth row, while index 2 would leave it blank.
void SNAP::addRow(qint64 index)
{
    m_grid->AddRow({QString(), QString(), QString(), QString()});
    const int row = m_grid->rowCount() - 1;
    // Every cell starts locked; the name cell alone is unlocked, for a rename.
    for (int c = ColNo; c <= ColSend; ++c) {
        if (QTableWidgetItem *item = m_grid->item(row, c))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    SnapList(index);
}

void SNAP::SnapList(qint64 index)
{
    if (index < 0 || index >= m_grid->rowCount() || index >= QSnapShots::SnapPrg.size())
        return;
    QVL_PROGRAM &snap = QSnapShots::SnapPrg[index];
    m_grid->setCell(int(index), ColNo, QString::number(index + 1));
    m_grid->setCell(int(index), ColProgram, snap.nameText());
    m_grid->setCell(int(index), ColCategory, snap.Category());
}

// Reads the index back from the number cell: "5" gives 4. A row out of range or a cell without a
// number gives -1.
qint64 SNAP::indexOfRow(int row) const
{
    if (row < 0 || row >= m_grid->rowCount())
        return -1;
    bool ok = false;
    const qint64 n = m_grid->Cell(row, ColNo).toLongLong(&ok);
    return ok ? n - 1 : -1;
}

// The result tells the event filter whether to swallow the press. A contextual press is swallowed;
// a left press returns false even when it was acted on, so the grid still selects the row or
// notices a double click.
bool SNAP::cellClick(int row, int column, bool contextual)
{
    if (contextual) {
        // The menu names the snapshot of the clicked row (or the plain texts when it is gone);
        // the selection stays.
        if (row >= 0)
            CurSnap = indexOfRow(row);
        contextMenuAt(QCursor::pos());
        return true;
    }
    // GONOT is set while sendColumn runs, so a left press that arrives during that send does
    // nothing here.
    if (Declarations::GONOT || row < 0)
        return false;
    CurSnap = indexOfRow(row);
    if (!QSnapShots::isValid(CurSnap))
        return false;
    if (column == ColCategory) {
        const qint64 chosen = LibraryHooks::popCategory();
        // A choice outside 0 to NamedCategories - 1 leaves the category as it is.
        if (chosen >= 0 && chosen < Library_Class::NamedCategories) {
            QSnapShots::SnapPrg[CurSnap].SetCat(int(chosen));
            SnapList(CurSnap);
        }
    } else if (column == ColSend) {
        sendColumn(CurSnap);
    }
    Key_Piano_Module::Set_Silence();
    return false;
}

void SNAP::sendColumn(qint64 index)
{
    const QVL_PROGRAM &snap = QSnapShots::SnapPrg.at(index);
    Declarations::GONOT = true;
    // Starting a running timer begins its second anew, so after two quick sends the text stays a
    // full second from the last.
    m_timerStat.start();
    m_stat->setText(QStringLiteral("Sent: ") + snap.nameText());
    ZZZZZ::Send_Edit_Program(snap, Declaration_Module::LIVEEDIT);
    Declarations::GONOT = false;
}

// Opens no editor itself: it unlocks the name cell of the selected row, whichever column was hit,
// so that a click on the already selected cell can start the editor.
void SNAP::DoubleClick()
{
    const int row = m_grid->ListIndex();
    if (row < 0)
        return;
    CurSnap = indexOfRow(row);
    if (!QSnapShots::isValid(CurSnap))
        return;
    // Remembered for endNameEdit, because the selection may have moved by the time the editor
    // closes.
    lastrow = row;
    if (QTableWidgetItem *item = m_grid->item(row, ColProgram))
        item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void SNAP::endNameEdit()
{
    if (lastrow >= 0 && lastrow < m_grid->rowCount()) {
        if (QTableWidgetItem *item = m_grid->item(int(lastrow), ColProgram))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
}

// Writes straight into the stored program and leaves the grid alone, as the cell is under the
// editor at that moment.
void SNAP::RenameOne(const QString &name)
{
    const int row = m_grid->ListIndex();
    if (row < 0)
        return;
    const qint64 i = indexOfRow(row);
    if (QSnapShots::isValid(i))
        QSnapShots::SnapPrg[i].SetNameA(name);
}

void SNAP::SendOne()
{
    // CurSnap stays -1 until a row is first selected or clicked. After this test the selected row
    // counts, because a contextual press can have moved CurSnap to another row.
    if (CurSnap < 0)
        return;
    const int row = m_grid->ListIndex();
    if (row < 0)
        return;
    CurSnap = indexOfRow(row);
    if (!QSnapShots::isValid(CurSnap))
        return;
    const QVL_PROGRAM &snap = QSnapShots::SnapPrg.at(CurSnap);
    m_stat->setText(QStringLiteral("Sent: ") + snap.nameText());
    ZZZZZ::Send_Edit_Program(snap, true);
}

void SNAP::PushEdit_Action()
{
    const int row = m_grid->ListIndex();
    if (row < 0 || !QSnapShots::isValid(row))
        return;
    ZZZZZ::Send_Edit_Program(QSnapShots::SnapPrg.at(row), true);
    hide();
    Services::showMainWindow();
}

QStringList SNAP::contextTexts() const
{
    const bool valid = QSnapShots::isValid(CurSnap);
    // Index 4 with the name Lead reads "004 Lead".
    const QString label = valid ? QStringLiteral("%1").arg(CurSnap, 3, 10, QLatin1Char('0')) + QLatin1Char(' ')
                                      + QSnapShots::SnapPrg.at(CurSnap).nameText()
                                : QString();
    const Library_Class &lib = NewLibrary_Module::PLIB();
    // The order must match the tags in contextMenuAt, which takes the texts by position.
    return {valid ? QStringLiteral("Copy ") + label : QStringLiteral("Copy"),
            lib.COPY_COUNT() != 0 ? QStringLiteral("Paste ") + lib.Copy_RangeString(true) : QStringLiteral("Paste"),
            valid ? QStringLiteral("Rename ") + label : QStringLiteral("Rename")};
}

void SNAP::contextMenuAt(const QPoint &globalPos)
{
    const QStringList texts = contextTexts();
    const QList<PopupEntry> entries{{texts.at(0), TagCopy}, {texts.at(1), TagPaste}, {texts.at(2), TagRename}};
    switch (PopupMenu::show(entries, globalPos)) {
    case TagCopy: mnuCopy(); break;
    case TagPaste: mnuPaste(); break;
    case TagRename: mnuRename(); break;
    default: break;
    }
}

void SNAP::mnuCopy()
{
    // The snapshot the menu named, whichever row is selected.
    if (QSnapShots::isValid(CurSnap))
        NewLibrary_Module::PLIB().copy_Add_Programs({QSnapShots::SnapPrg.at(CurSnap)}, true);
}

void SNAP::mnuPaste()
{
    NewLibrary_Module::PLIB().copy_PasteToSnaps();
}

void SNAP::mnuRename()
{
    if (!QSnapShots::isValid(CurSnap))
        return;
    if (renameDialog()) {
        renameDialog()(CurSnap);
        return;
    }
    const int row = int(CurSnap);
    // Selecting comes first: RenameOne finds its snapshot through the selected row.
    m_grid->setListIndex(row);
    lastrow = row;
    if (QTableWidgetItem *item = m_grid->item(row, ColProgram)) {
        // editItem opens no editor on a locked cell, so the flag goes on first; endNameEdit takes
        // it off again.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_grid->editItem(item);
    }
}

void SNAP::PushFile_Action()
{
    const QList<PopupEntry> entries{{QStringLiteral("Save Programs"), FileSave},
                                    {QStringLiteral("Load Programs"), FileLoad},
                                    {QStringLiteral("-"), 0},
                                    {QStringLiteral("Clear the list"), FileClear}};
    switch (PopupMenu::show(entries, QCursor::pos())) {
    case FileSave: File_Manager::Save_Snap_Shots(QString()); break;
    case FileLoad: File_Manager::Load_Snap_Shots(); break;
    case FileClear:
        QSnapShots::clear();
        m_grid->DeleteAllRows();
        break;
    default: break;
    }
}

void SNAP::ResizeMe()
{
    // At a window height of 400 the grid gets 400 - 27 - 14 = 359.
    m_grid->setGeometry(kGridLeft, kGridTop, width() - 2 * kGridLeft, height() - kGridTop - kGridBottomMargin);
}

void SNAP::paintEvent(QPaintEvent *)
{
    // Without the dark style the window paints itself black; the status text is white and would
    // not show on a light ground.
    if (DarkPanelStyle::isDark(*this))
        return;
    QPainter g(this);
    g.fillRect(rect(), Qt::black);
}

void SNAP::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeMe();
}

void SNAP::closeEvent(QCloseEvent *event)
{
    // The window only hides: its rows and selection stay, and new snapshots keep reaching it.
    event->ignore();
    hide();
}

// Also called by eventFilter for keys that reach the grid, and accepts every key so that none
// travels further. The Menu key acts as a contextual press on the selected row; with no selection
// the row is -1 and CurSnap stays as it was.
void SNAP::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        SendOne();
    else if (event->key() == Qt::Key_Menu)
        cellClick(m_grid->ListIndex(), ColProgram, true);
    else
        Key_Piano_Module::isShortcut(event->text());
    event->accept();
}

bool SNAP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        // The position is in viewport coordinates, as rowAt and columnAt expect; both give -1
        // beyond the cells. A false result passes the press on to the grid.
        return cellClick(m_grid->rowAt(p.y()), m_grid->columnAt(p.x()), e->button() == Qt::RightButton);
    }
    // Keys reaching the list are the window's (an open name editor gets its keys itself).
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
