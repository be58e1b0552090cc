/*
 * Shows the programs of the library's current category as rows and turns clicks, menus, keys and
 * drops into calls on the library. Every row is looked up through Current_Cat when it is painted
 * or used, so fun_DisplayCat sets the category before it sets the row count. Selecting a row ends
 * in Change_LibSelection and a click on the send spot in send_LibSelection; the host's isAUTO lets
 * just one of the two act. Declarations::GONOT, shared with the rest of the program, silences the
 * selection path while a send is running.
 */
#include "library/ui/ListBox_ProgLib_Class.h"

#include "core/Declarations.h"
#include "core/Resources.h"
#include "library/LibraryHooks.h"
#include "library/LibraryImport.h"
#include "library/LibraryOps.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/drag_Class_Prg.h"
#include "library/ui/LibraryRows.h"
#include "library/ui/ProgramDrag.h"
#include "core/T5_FileTypes.h"
#include "sysex/ui/PopMenu.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

namespace {

constexpr qreal kSpotWidth = 43;
constexpr qreal kSpotHeight = 15;
constexpr qreal kSpotFromRight = 80;
constexpr QPointF kExpandedSpot{240, 8};
constexpr int kBottomGap = 20;
constexpr int kHeightExtra = 4;

Library_Class &listLibrary()
{
    return NewLibrary_Module::PLIB();
}

} // namespace

ListBox_ProgLib_Class::ListBox_ProgLib_Class(QWidget *parent) : ProgramRowList(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// The row height is read before the host's OpenMe runs, so a height that OpenMe writes to
// RowsHeight does not reach this list here.
void ListBox_ProgLib_Class::openList()
{
    setRowHeight(int(NewLibrary_Module::RowsHeight));
    if (m_host.OpenMe)
        m_host.OpenMe();
}

// Painting and hit testing both take the spot from here, so a change of its place moves the
// picture and the click zone together.
QRectF ListBox_ProgLib_Class::sendSpot(int width, int height) const
{
    if (height == NewLibrary_Module::RowExpanded)
        return QRectF(kExpandedSpot, QSizeF(kSpotWidth, kSpotHeight));
    // Fixed distance from the right edge, centred vertically: at width 300 and height 20 the spot
    // starts at x 220, y 2.5 and ends at x 263, 37 pixels before the edge.
    return QRectF(width - kSpotFromRight, (height - kSpotHeight) / 2.0, kSpotWidth, kSpotHeight);
}

bool ListBox_ProgLib_Class::Assert() const
{
    return count() > 0 && listIndex() >= 0;
}

bool ListBox_ProgLib_Class::notAsserted(qint64 index) const
{
    return index < 0 || count() == 0 || index > count() - 1;
}

void ListBox_ProgLib_Class::setHeight()
{
    // Without an answer from the host the parent height counts as 0; a list placed at y 0 or lower
    // then gets a negative space, which qMax turns into height 0.
    const qint64 parentHeight = m_host.getParentHeight ? m_host.getParentHeight() : 0;
    const int space = int(parentHeight) - y() - kBottomGap;
    const int need = count() * rowHeight() + kHeightExtra;
    // With a parent height of 300 and the list at y 40, space is 240: ten rows of 20 need 204 and
    // fit, twenty need 404, so the list stops at 240 and scrolls.
    if (need >= space) {
        resize(width(), qMax(space, 0));
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        resize(width(), need);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void ListBox_ProgLib_Class::RefreshMe()
{
    // The index passes through -1 so that the row is set anew; selectionChange does nothing for
    // -1, so the step between auditions nothing.
    const int index = listIndex();
    setListIndex(-1);
    setListIndex(index);
}

void ListBox_ProgLib_Class::paintRow(QPainter &g, int row, bool selected, int w, int h)
{
    LibraryRows::paintItem(g, selected, listLibrary().Current_Cat, row, w, h);
    // The spot is drawn over the finished row, and only while auto audition is off, since
    // send_LibSelection refuses to send when it is on.
    if (!isAuto())
        drawSendSpot(g, sendSpot(w, h));
}

void ListBox_ProgLib_Class::drawSendSpot(QPainter &g, const QRectF &spot)
{
    const QImage picture = Resources::SendPh_up();
    if (!picture.isNull()) {
        g.drawImage(spot.topLeft(), picture);
        return;
    }
    // Without the picture: a small drawn button of the same size.
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QColor(0x6A, 0x6A, 0x6A));
    g.setBrush(QColor(0x2A, 0x2D, 0x33));
    // The half pixel inset keeps the one pixel outline inside the 43 × 15 spot instead of
    // straddling its border.
    g.drawRoundedRect(spot.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    QFont font = g.font();
    font.setPixelSize(9);
    font.setBold(true);
    g.setFont(font);
    g.setPen(QColor(0x51, 0xC7, 0xFF));
    g.drawText(spot, Qt::AlignCenter, QStringLiteral("SEND"));
    g.restore();
}

void ListBox_ProgLib_Class::selectionChange()
{
    // GONOT is raised by Action and by the bank list around their sends; a selection change
    // arriving meanwhile must not start another one.
    if (!Declarations::GONOT && listIndex() >= 0 && count() > 0)
        Change_LibSelection(listIndex());
}

bool ListBox_ProgLib_Class::cellClick(int row, const QPoint &inCell)
{
    if (row < 0 || row >= count())
        return false;
    const QRectF spot = sendSpot(width(), rowHeight());
    const QPointF p(inCell);
    // In an expanded row the spot covers x 240 to 283 and y 8 to 23, so whole pixel clicks count
    // from 241 to 282 and from 9 to 22.
    const bool inZone = p.x() > spot.left() && p.x() < spot.right() && p.y() > spot.top() && p.y() < spot.bottom();
    if (!inZone)
        return false;
    // The row is selected before sending, because the send uses listIndex(). With auto audition
    // off the selection itself sends nothing, so the program goes out once.
    if (listIndex() != row)
        setListIndex(row);
    send_LibSelection(listIndex());
    return true;
}

void ListBox_ProgLib_Class::Change_LibSelection(qint64 row)
{
    if (!isAuto() || row < 0 || count() == 0)
        return;
    QVL_PROGRAM p;
    // Talk depends on SetData accepting the stored item; the audition below runs either way.
    if (p.SetData(listLibrary().getItem(row, listLibrary().Current_Cat)))
        p.Talk();
    LibraryOps::audition(row);
}

void ListBox_ProgLib_Class::send_LibSelection(qint64 row)
{
    if (isAuto() || row < 0 || count() == 0)
        return;
    LibraryOps::audition(row);
}

void ListBox_ProgLib_Class::Action()
{
    // Returning early when GONOT is already up also makes the plain reset to false below correct:
    // the flag was false on entry.
    if (Declarations::GONOT || !Assert() || !isAuto())
        return;
    Declarations::GONOT = true;
    SEND(listIndex());
    Declarations::GONOT = false;
}

void ListBox_ProgLib_Class::SEND(qint64 row)
{
    listLibrary().SEND_Item(row, listLibrary().Current_Cat);
}

void ListBox_ProgLib_Class::fun_DisplayCat(qint64 category)
{
    // The category comes first, since painting and the row operations read Current_Cat; a row
    // count set earlier would pair new rows with the old category.
    listLibrary().Current_Cat = category;
    setRowCount(int(listLibrary().getCatSize(category)));
    // An empty category hides the list altogether.
    setVisible(count() > 0);
    setHeight();
    // Replaces the scroll bar policy that setHeight has just chosen, so only the size from that
    // call remains in force.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QString ListBox_ProgLib_Class::fun_getCatSizeString(qint64 category) const
{
    return LibraryOps::fun_getCatSizeString(category);
}

void ListBox_ProgLib_Class::Select_CurCat(qint64 category)
{
    LibraryOps::Select_CurCat(category);
    scrollToTop();
}

QString ListBox_ProgLib_Class::get_Name(qint64 row) const
{
    return listLibrary().get_Name(listLibrary().Current_Cat, row);
}

void ListBox_ProgLib_Class::fun_Add_Program(const QByteArray &block, qint64 category)
{
    LibraryOps::fun_Add_Program(block, category);
}

void ListBox_ProgLib_Class::fun_DeleteSelected()
{
    LibraryOps::fun_DeleteSelected(selectedRows());
}

void ListBox_ProgLib_Class::fun_DeleteCurrentCat()
{
    // The rows go before the items do, so the list never holds a row for an item that is being
    // removed.
    setRowCount(0);
    LibraryOps::fun_DeleteCurrentCat();
}

void ListBox_ProgLib_Class::fun_Delete_All()
{
    LibraryOps::fun_Delete_All();
}

void ListBox_ProgLib_Class::fun_New_Library()
{
    LibraryOps::fun_New_Library();
}

void ListBox_ProgLib_Class::fun_MoveFromCurCatToOtherCat(qint64 category)
{
    LibraryOps::fun_MoveFromCurCatToOtherCat(selectedRows(), category);
}

void ListBox_ProgLib_Class::fun_CopyProgramsFromLib()
{
    if (Assert())
        LibraryOps::fun_CopyProgramsFromLib(selectedRows());
}

void ListBox_ProgLib_Class::fun_Add_FromCopyToLib(qint64 category)
{
    LibraryOps::fun_Add_FromCopyToLib(category);
}

void ListBox_ProgLib_Class::fun_Add_FromDragToLib(qint64 category)
{
    LibraryOps::fun_Add_FromDragToLib(category);
}

bool ListBox_ProgLib_Class::fun_Add_BankToLib()
{
    return LibraryOps::fun_Add_BankToLib();
}

void ListBox_ProgLib_Class::fun_WriteProgramsFromLib()
{
    // A host that does not answer makes the writing start at program 0.
    const qint64 first = m_host.getCurProgram ? m_host.getCurProgram() : 0;
    LibraryOps::fun_WriteProgramsFromLib(first, selectedRows());
}

void ListBox_ProgLib_Class::RenameItem()
{
    if (Assert())
        LibraryHooks::renameLibraryItem(listLibrary().Current_Cat, listIndex());
}

void ListBox_ProgLib_Class::mouseDoubleClickEvent(QMouseEvent *event)
{
    ProgramRowList::mouseDoubleClickEvent(event);
    RenameItem();
}

void ListBox_ProgLib_Class::contextClick(const QPoint &pos)
{
    if (isEnabled())
        PopUp(pos);
}

void ListBox_ProgLib_Class::PopUp(const QPoint &viewportPos)
{
    if (!isEnabled())
        return;
    const QList<qint64> rows = selectedRows();
    // The menu texts are built from the selected rows, so without a selection no menu opens.
    if (rows.isEmpty())
        return;
    const QPoint at = viewport()->mapToGlobal(viewportPos);
    switch (Program_Module::PopMenu(LibraryOps::popUpTexts(rows), at.x(), at.y())) {
    case LibraryOps::PopCopy:
        fun_CopyProgramsFromLib();
        break;
    case LibraryOps::PopPaste:
        fun_Add_FromCopyToLib(listLibrary().Current_Cat);
        break;
    case LibraryOps::PopCut:
        // Copy must precede delete: both work on the current selection, and after the deletion
        // those rows no longer stand for the programs to be copied.
        fun_CopyProgramsFromLib();
        fun_DeleteSelected();
        break;
    case LibraryOps::PopDelete:
        fun_DeleteSelected();
        break;
    case LibraryOps::PopRename:
        RenameItem();
        break;
    case LibraryOps::PopSelectAll:
        selectAll();
        break;
    default:
        break;
    }
}

// ---- drags ------------------------------------------------------------------------------------

void ListBox_ProgLib_Class::rowDragStart(int row)
{
    if (Miscellenous::DRAG_P().drag_row_LIBLIST(selectedRows(), listLibrary().Current_Cat, row))
        ProgramDrag::exec(this);
}

void ListBox_ProgLib_Class::dragOverRow(int)
{
    // The target of a drop is the row under the drop point itself (see dropAt).
}

void ListBox_ProgLib_Class::dropAt(const QPoint &pos)
{
    drag_Class_Prg &c = Miscellenous::DRAG_P();
    const qint64 row = rowAtPoint(pos);
    // Read before the drop call, so the test does not depend on the state in which the drop leaves
    // the controller.
    const bool exchange = c.tag() == drag_Class_Prg::TagLib;
    // The drop is always carried out; exchange stands second and only decides whether the list is
    // repainted here after a successful drop that came from the library.
    if (c.drop_toLibList(c.tag(), listLibrary().Current_Cat, row, drag_Class_Prg::TagLib) && exchange) {
        viewport()->update();
        RefreshMe();
    }
}

bool ListBox_ProgLib_Class::acceptsOther(const QMimeData *data) const
{
    if (!data->hasUrls())
        return false;
    // One matching local file is enough to accept the whole drag.
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && T5_FileTypes::T5_Library().matches(url.toLocalFile()))
            return true;
    }
    return false;
}

void ListBox_ProgLib_Class::dropOther(const QMimeData *data)
{
    for (const QUrl &url : data->urls()) {
        // The files are tested again because acceptsOther lets mixed drags through: of a library
        // file dropped together with a text file, only the library file is imported.
        if (url.isLocalFile() && T5_FileTypes::T5_Library().matches(url.toLocalFile()))
            LibraryImport::Drop_File_toLib(url.toLocalFile());
    }
}
