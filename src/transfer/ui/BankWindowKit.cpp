/*
 * Builds and fills the controls of the bank windows and runs the contents list's menu. The windows
 * pass a programAt callback that turns a slot number into a program, so nothing here knows where a
 * bank is stored. showPrograms gives each slot a row, empty or not, and selectedPrograms and
 * contentsMenu depend on that when they use a row number as a slot number. The callback may return
 * null, and a program counts only when OK() holds as well.
 */
#include "transfer/ui/BankWindowKit.h"

#include "core/Declaration_Module.h"
#include "core/ZZZZZ.h"
#include "sysex/ui/PopMenu.h"
#include "transfer/ui/BankChoiceButton.h"
#include "transfer/ui/WinSend_supportModuleRange.h"
#include "widgets/List_BoxClass.h"
#include "widgets/WindowKit.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace BankWindowKit {

namespace {

constexpr int kListPx = 12;
constexpr int kSummaryRowHeight = 18;
constexpr int kButtonWidth = 80;
constexpr int kRowHeight = 17;
const QColor kSelected(0, 128, 192);
const QString kEmptySlot = QStringLiteral("          empty");

// Works on a copy of the base font, so weight and style carry over; an empty family keeps the base
// family too.
QFont pixelFont(const QFont &base, int px, const QString &family = QString())
{
    QFont f = base;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPixelSize(px);
    return f;
}

void plainListSettings(QTableWidget &list)
{
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setFocusPolicy(Qt::NoFocus);   // keys go to the window (note play)
    list.horizontalHeader()->setSectionsClickable(false);   // a heading click never sorts
    list.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.setFont(pixelFont(list.font(), kListPx, QStringLiteral("Arial")));
    // Both lists occupy nearly the same area, so each starts hidden and is shown only once it has
    // something to display.
    list.hide();
}

} // namespace

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry)
{
    return WindowKit::label(parent, text, geometry, LabelPx);
}

QPushButton *button(QWidget *parent, const QString &text, const QRect &geometry)
{
    QPushButton *b = WindowKit::button(parent, text, geometry, LabelPx);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The top of 0 is provisional: the window moves the button to its row later. The bank number in
// the caption comes from index(), so the index must be right at construction.
void setUpBankButton(BankChoiceButton &b, int left, int pixels)
{
    b.setGeometry(left, 0, kButtonWidth, kRowHeight);
    b.setFont(pixelFont(b.font(), pixels));
    b.setText(QStringLiteral("Bank ") + Declaration_Module::FormatBankSmall(b.index()));
}

QLabel *countLabel(QLabel *made)
{
    made->setGeometry(100, 0, 35, kRowHeight);
    made->setFont(pixelFont(made->font(), LabelPx));
    made->setAlignment(Qt::AlignCenter);
    made->setText(QStringLiteral("0"));
    return made;
}

void setUpContentsList(List_BoxClass &list)
{
    list.setGeometry(ContentsRect);
    list.setColumnCount(3);
    list.setHeadings({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category")});
    list.ColorOfSelected = kSelected;
    plainListSettings(list);
    // The list is also the context object, so the connection ends with it and the captured
    // reference cannot outlive it. showPrograms later replaces these widths with its own.
    QObject::connect(&list, &List_BoxClass::OpenMe, &list, [&list] { list.setColumnWidths(QStringLiteral("70,160,150")); });
}

void setUpSummaryList(QTableWidget &list)
{
    list.setGeometry(SummaryRect);
    list.setColumnCount(3);
    list.horizontalHeader()->hide();
    list.verticalHeader()->hide();
    list.verticalHeader()->setDefaultSectionSize(kSummaryRowHeight);
    list.horizontalHeader()->setStretchLastSection(true);
    list.setShowGrid(false);
    plainListSettings(list);
    QPalette pal = list.palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    list.setPalette(pal);
}

// Rebuilds the list from nothing on each call, hidden while the rows change. The final show() also
// brings up a list that has been hidden since setup.
void showPrograms(List_BoxClass &list, int bank, const std::function<QVL_PROGRAM *(int slot)> &programAt)
{
    list.DeleteAllRows();
    list.hide();
    list.setColumnCount(3);
    list.setColumnWidths(QStringLiteral("80,160,140"));
    // An absent program still adds a row. If slot 3 were skipped, slot 4 would land in row 3 and a
    // copy or audition would take the wrong program.
    for (int r = 0; r < 16; ++r) {
        QVL_PROGRAM *program = programAt(r);
        if (program && program->OK())
            list.AddRow({Declaration_Module::FormatPrg(bank, r), program->nameText(), program->Category()});
        else
            list.AddRow({QString(), QString(), kEmptySlot});
    }
    list.show();
}

// Returns copies, so the result does not depend on the bank afterwards. Selected rows without a
// whole program are dropped, and the result can be empty even though rows are selected.
QList<QVL_PROGRAM> selectedPrograms(const List_BoxClass &list, const std::function<QVL_PROGRAM *(int slot)> &programAt)
{
    QList<QVL_PROGRAM> out;
    for (qint64 r : WinSend_supportModule::Get_ProgramRange(list, -1))
        if (QVL_PROGRAM *p = programAt(int(r)); p && p->OK())
            out.append(*p);
    return out;
}

// The result tells the caller whether the press is taken. The position only places the menu: it
// acts on the rows already selected, not on the row under the pointer.
bool contentsMenu(List_BoxClass &list, int x, int y, int bank, const std::function<QVL_PROGRAM *(int slot)> &programAt,
                  const std::function<void()> &copy)
{
    const int r = list.ListIndex();
    if (r < 0)
        return false;
    const QList<qint64> rows = WinSend_supportModule::Get_ProgramRange(list, -1);
    QStringList entries;
    QVL_PROGRAM *program = programAt(r);
    if (rows.size() == 1) {
        if (!program || !program->OK())
            return true;   // an absent slot: nothing to copy or audition
        entries << QStringLiteral("Copy  ") + Declaration_Module::FormatPrg(bank, r) + QStringLiteral("  ") + program->trimName()
                << QStringLiteral("-") << QStringLiteral("Audit - send to edit buffer");
    } else {
        entries << QStringLiteral("Copy  Programs");
    }
    const QPoint at = list.viewport()->mapToGlobal(QPoint(x, y));
    // The choice is an index into entries, and the separator counts: copy is 0, the separator 1
    // and audition 2. With several rows selected there is only entry 0, so audition cannot be
    // chosen. Adding an entry before these shifts the numbers tested below.
    const qint64 chosen = Program_Module::PopMenu(entries, at.x(), at.y());
    if (chosen == 0)
        copy();
    else if (chosen == 2 && program)
        ZZZZZ::Send_Edit_Program(*program, true);
    return true;
}

} // namespace BankWindowKit
