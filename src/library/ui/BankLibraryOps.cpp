/*
 * Moves programs from a bank, the generator's offspring or a drag into the library, and carries
 * out the category menu, rename and New Bank steps. Bank programs are read and reset in place
 * through Declaration_Module, while library changes go straight into the object behind
 * NewLibrary_Module::PLIB(). Apart from NewBank, which has the bank's views updated, the functions
 * leave redrawing to the caller and report through their results what happened. Questions come
 * before the first change, so a cancelled one leaves the programs as they were.
 */
#include "library/ui/BankLibraryOps.h"

#include "core/Declaration_Module.h"
#include "core/Miscellenous.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/drag_Class_Prg.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/LibraryOps.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "sysex/File_Manager.h"
#include "core/QuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "sysex/ui/PopMenu.h"

#include <QLineEdit>

namespace BankLibraryOps {

namespace {

constexpr int kBankSlots = 16;
// Counted after the conversion to Latin-1, so a name of one character is refused.
constexpr int kNameMinBytes = 2;

// Category box menu positions.
enum MenuRow { RowPaste = 1, RowClear = 2, RowRename = 6, RowReset = 7, MenuRows = 9 };

// Returned by reference: writes through it change the shared library, not a copy.
Library_Class &lib()
{
    return NewLibrary_Module::PLIB();
}

} // namespace

// Asks nothing itself: it reads the answer left in OKSelect, so it must run right after the
// question, before another box can replace that answer. Cancel and unknown values both end in the
// default case and stop the caller.
bool Bank_Warning(int bank)
{
    switch (Declaration_Module::OKSelect) {
    case QuestionBox::Ok:
        return File_Manager::Save_Single_Bank_As(bank, Declaration_Module::FormatBank(bank));
    case QuestionBox::No:
        return true;
    default:
        return false;
    }
}

bool NewBank(int bank)
{
    ZZZZZ::MOKBox(QStringLiteral("Would you like to save changes to the  ") + NewLibrary_Module::SYNTH_NAME
                      + QStringLiteral("  Bank?"),
                  true, true, true);
    Declaration_Module::BULL = Bank_Warning(bank);
    if (!Declaration_Module::BULL)
        return false;
    // INITIALIZE overwrites the slots in place, so this loop may run only once the bank was saved
    // or the user declined saving.
    for (int p = 0; p < kBankSlots; ++p)
        Declaration_Module::RA5_PROG(bank, p).INITIALIZE();
    // Comes after the loop, so that the views read a bank whose 16 slots are all reset.
    Services::updateProgramBanks(bank);
    return true;
}

bool CopyFromTopToLib()
{
    // The counter and the container's size are separate values, and the smaller one bounds the
    // loop: a count of 10 with 8 stored programs reads only 0 to 7.
    const qint64 count =
        qMin<qint64>(Declaration_Module::TopKidsCount, qint64(Declaration_Module::TopKids.size()));
    if (Declaration_Module::Win_GENE == 0 || count <= 0) {
        ZZZZZ::Notice(QStringLiteral("Nothing to paste!"));
        return false;
    }
    Library_Class &lib = NewLibrary_Module::PLIB();
    const qint64 category = lib.Current_Cat;
    bool added = false;
    for (qint64 i = 0; i < count; ++i) {
        const QVL_PROGRAM &kid = Declaration_Module::TopKids[size_t(i)];
        // Programs that fail OK() are skipped, so the result can be false without the notice
        // having been shown.
        if (!kid.OK())
            continue;
        QByteArray block = kid.GetData();
        lib.AddItem(block, category);
        added = true;
    }
    return added;
}

void Add_FromBankToLib(const QList<qint64> &rows, qint64 bank)
{
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        // Cat() reads a byte above 15 as 0 and writes that back into the bank program.
        const qint64 category = Declaration_Module::RA5_PROG(int(bank), int(rows.first())).Cat();
        LibraryOps::fun_Add_ProgramsFromBankToLIB(rows, bank, category);
        return;
    }
    // The last argument carries the choice: -1 sorts each program into its own category, 0 puts
    // them all into the first. Cancel matches neither branch below, so nothing is added.
    const int answer =
        ZZZZZ::MOKBox(QStringLiteral("Sort programs into corresponding library categories?"), true, true, true);
    if (answer == QuestionBox::Ok)
        LibraryOps::fun_Add_ProgramsFromBankToLIB(rows, bank, -1);
    else if (answer == QuestionBox::No)
        LibraryOps::fun_Add_ProgramsFromBankToLIB(rows, bank, 0);
}

// The field takes over the box's x and y unchanged, so both must have the same parent for it to
// cover the box. The category indexes Cat_Label unchecked; the caller has to pass a valid one.
void openCategoryField(QLineEdit &field, const QWidget &box, qint64 cat)
{
    constexpr int kFieldWidth = 170;
    field.setText(lib().Cat_Label[size_t(cat)]);
    field.setGeometry(box.x(), box.y(), kFieldWidth, box.height());
    field.selectAll();
    field.show();
    field.raise();
    field.setFocus();
}

QString RenameCategory(const QString &name, qint64 cat)
{
    if (!Library_Class::validCategory(cat))
        return QString();
    // One byte per character from here on, which makes the limits below hold for characters too.
    // Characters outside Latin-1 do not survive the conversion.
    QByteArray bytes = name.toLatin1();
    if (bytes.size() < kNameMinBytes)
        return QString();
    bytes.truncate(Library_Class::kNameMaxBytes);
    const QString stored = QString::fromLatin1(bytes);
    // Tested on the cut name, because that is what would be stored: of 25 typed characters only
    // the first 20 count.
    if (Library_Class::holdsCategoryLabel(stored))
        return QString();
    NewLibrary_Module::PLIB().Cat_Label[size_t(cat)] = stored;
    return stored;
}

QStringList categoryMenuRows(int cat)
{
    // Nine empty entries filled by position. A row that does not apply stays empty instead of
    // moving the others up, so Rename is at 6 with or without Paste, as the switch in categoryMenu
    // expects.
    QStringList rows(MenuRows);
    const QString name = lib().Cat_Label[size_t(cat)];
    const QString fixed = NewLibrary_Module::Default_Category(cat);
    if (lib().COPY_COUNT() > 0)
        rows[RowPaste] = QStringLiteral("Paste: ") + lib().Copy_RangeString(true);
    if (lib().getCatSize(cat) > 0)
        rows[RowClear] = QStringLiteral("Clear ") + name + QStringLiteral(" Category");
    rows[RowRename] = QStringLiteral("Rename -") + name + QStringLiteral("- Category");
    if (!NewLibrary_Module::isDefaultCategoryName(cat, name))
        rows[RowReset] = QStringLiteral("Reset Category Name to -") + fixed + QStringLiteral("-");
    return rows;
}

CategoryChoice categoryMenu(int cat, const QPoint &globalPos)
{
    switch (Program_Module::PopMenu(categoryMenuRows(cat), globalPos.x(), globalPos.y())) {
    case RowPaste:
        LibraryOps::fun_Add_FromCopyToLib(cat);
        // One program pasted: the list follows it into its new category.
        if (lib().COPY_COUNT() == 1)
            lib().Current_Cat = cat;
        return CategoryChoice::Pasted;
    case RowClear:
        lib().ClearCat(cat);
        return CategoryChoice::Cleared;
    case RowRename:
        return CategoryChoice::Rename;
    case RowReset:
        return CategoryChoice::Reset;
    default:
        return CategoryChoice::None;
    }
}

void dropOnCategory(ListBox_ProgLib_Class &libGrid, int cat, const QString &tag)
{
    drag_Class_Prg &c = Miscellenous::DRAG_P();
    // The box sees only the data's tag: programs of a drag that already ended (released over
    // the desktop, say) carry the same tag but must move nothing.
    if (!c.isLive() || c.tag() != tag || c.DRAG_COUNT() == 0)
        return;
    // Programs already in the library are moved, not added again, and the drag is then ended here.
    // Programs from other lists go through the controller's own drop step below.
    if (tag == drag_Class_Prg::TagLib) {
        libGrid.fun_MoveFromCurCatToOtherCat(cat);
        c.reset();
        return;
    }
    c.drop_toLibList(tag, cat, -1, tag);
}

} // namespace BankLibraryOps
