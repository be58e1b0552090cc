// The view side of the collection: binding its two lists, filling them, the selections, the
// factory banks, renames and categories.
#include "phantom/PhantomClass.h"

#include "core/Declarations.h"
#include "core/Resources.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"

namespace {

constexpr int kListsRecord = QVL_PROGRAM::Size;
constexpr int kListsLastRow = PhantomClass::Programs - 1;

} // namespace

bool PhantomClass::assert_BP()
{
    // This does more than test: it refreshes both indexes from the lists, so callers can use
    // phan_PROG straight afterwards. True also means that both lists are bound, because a null
    // list gives -1.
    phan_BANK = LIST_BANK ? LIST_BANK->ListIndex() : -1;
    phan_PROG = LIST_PROG ? LIST_PROG->ListIndex() : -1;
    return phan_BANK >= 0 && phan_PROG >= 0;
}

void PhantomClass::rereadSelections()
{
    phan_BANK = LIST_BANK ? LIST_BANK->ListIndex() : -1;
    phan_PROG = LIST_PROG ? LIST_PROG->ListIndex() : -1;
}

void PhantomClass::populate(PhantomList *bankList, PhantomList *progList)
{
    LIST_BANK = bankList;
    LIST_PROG = progList;
    // The pointers are stored even when one is null, which unbinds the collection from its lists;
    // the other methods check for that.
    if (!LIST_BANK || !LIST_PROG)
        return;
    LIST_BANK->DeleteAllRows();
    // uCount is the last index, so -1 gives no pass and an empty list.
    for (qint64 k = 0; k <= uCount; ++k)
        addBankRow(int(k));
    // The earlier bank selection is restored if that row still exists; otherwise the program rows
    // are removed as well, as they would belong to no bank.
    if (phan_BANK >= 0 && phan_BANK < LIST_BANK->RowCount()) {
        LIST_BANK->SetListIndex(int(phan_BANK));
    } else {
        LIST_BANK->SetListIndex(-1);
        LIST_PROG->DeleteAllRows();
        LIST_PROG->SetListIndex(-1);
    }
    if (phan_PROG >= 0 && phan_PROG < LIST_PROG->RowCount())
        LIST_PROG->SetListIndex(int(phan_PROG));
    rereadSelections();
    // Falls back to the first bank when nothing could be restored. The list runs its selection
    // handling before SetListIndex returns, so this comes after the rows are complete.
    if (LIST_BANK->ListIndex() < 0 && LIST_BANK->RowCount() > 0)
        LIST_BANK->SetListIndex(0);
}

void PhantomClass::Select_Bank()
{
    if (!LIST_BANK || !LIST_PROG || LIST_BANK->RowCount() == 0)
        return;
    phan_BANK = LIST_BANK->ListIndex();
    // A record of the wrong size is not unpacked; PHAN_P and the program rows then stay as they
    // were.
    if (phan_BANK < 0 || phan_BANK >= DATA.size() || DATA.at(phan_BANK).size() != BankSize)
        return;
    LIST_PROG->DeleteAllRows();
    for (int r = 0; r < Programs; ++r) {
        // PHAN_P is a working copy of the bank. Changes to it reach DATA only through Update_Row,
        // and loading another bank overwrites them.
        PHAN_P[r].SetData(get_prgData(int(phan_BANK), r));
        LIST_PROG->AddRow(QString::number(r + 1));
        LIST_PROG->SetCell(r, 1, PHAN_P[r].nameText());
        LIST_PROG->SetCell(r, 2, PHAN_P[r].Category());
    }
    LIST_PROG->SetListIndex(phan_PROG < Programs ? int(phan_PROG) : -1);
    rereadSelections();
}

void PhantomClass::Change_FactoryList(int factoryBank)
{
    if (Declarations::GONOT || factoryBank < 0 || factoryBank >= Programs || !LIST_PROG)
        return;
    // mid() returns fewer bytes, or none, when the range runs past the end, so a short payload
    // needs no separate check here.
    const QByteArray bank = Resources::FactoryPayload().mid(qint64(factoryBank) * BankSize, BankSize);
    LIST_PROG->DeleteAllRows();
    for (int r = 0; r < Programs; ++r) {
        // Starting from a fresh program keeps the previous bank's program from lingering in a row
        // whose record is missing.
        PHAN_P[r] = QVL_PROGRAM();
        // A short factory file leaves the missing programs empty (shown as blank rows).
        PHAN_P[r].SetData(bank.mid(r * kListsRecord, kListsRecord));
        LIST_PROG->AddRow(FormatPhan(r));
        LIST_PROG->SetCell(r, 1, PHAN_P[r].nameText());
        LIST_PROG->SetCell(r, 2, PHAN_P[r].OK() ? PHAN_P[r].Category() : QString());
    }
    LIST_PROG->SetListIndex(0);
    rereadSelections();
}

void PhantomClass::Update_Row(int row)
{
    // Without a selected bank and program nothing happens, neither in the list nor in the bank, so
    // callers need a live selection for their change to be stored.
    if (!assert_BP() || row < 0 || row > kListsLastRow)
        return;
    LIST_PROG->SetCell(row, 1, PHAN_P[row].nameText());
    LIST_PROG->SetCell(row, 2, PHAN_P[row].Category());
    set_prgData(int(phan_BANK), row, PHAN_P[row].Data());
}

void PhantomClass::EXE_renamePhantomRow(int row)
{
    if (row < 0 || row > kListsLastRow || !LIST_PROG || !PHAN_P[row].OK())
        return;
    // Typed text: printable ASCII only, the first 20 characters.
    PHAN_P[row].SetNameA(LIST_PROG->Cell(row, 1));
    // While ACTIVE is off the new name stays in the working copy only. Otherwise Update_Row also
    // rewrites the cell, which then shows the name as the program holds it.
    if (ACTIVE && LIST_BANK && LIST_BANK->ListIndex() >= 0)
        Update_Row(row);
}

void PhantomClass::EXE_renamePhantomBank(int row)
{
    if (!ACTIVE || !LIST_BANK || LIST_BANK->ListIndex() < 0 || row < 0 || row >= BANK_NAME.size()
        || row > uCount)
        return;
    BANK_NAME[row] = cleanName(LIST_BANK->Cell(row, 1));
}

void PhantomClass::EXE_ChangeName()
{
    if (!ACTIVE || !assert_BP())
        return;
    // The row is fixed before the dialog opens. The hook returns no result, so Update_Row runs
    // after a cancel too and writes the unchanged program back.
    const int row = int(phan_PROG);
    PhantomHooks::renameProgram(PHAN_P[row]);
    Update_Row(row);
}

void PhantomClass::EXE_ChangeCategory()
{
    if (!ACTIVE || !assert_BP())
        return;
    const qint64 category = NewLibrary_Module::PLIB().pop_Category();
    // A negative value means no choice was made; 0 is a valid category.
    if (category < 0)
        return;
    const int row = int(phan_PROG);
    PHAN_P[row].SetCat(int(category));
    Update_Row(row);
    LIST_PROG->SetListIndex(row);
    rereadSelections();
}

QList<int> PhantomClass::get_Selected()
{
    QList<int> rows;
    if (!assert_BP())
        return rows;
    // Rows are gathered from top to bottom, and PROG_PopmenuItems counts on this ascending order.
    for (int r = 0; r < LIST_PROG->RowCount(); ++r)
        if (LIST_PROG->Selected(r))
            rows << r;
    return rows;
}

QString PhantomClass::String_PhantomRange(int first, int last) const
{
    const auto part = [this](int row) {
        // Clamping keeps the index inside PHAN_P: row 20 is treated as 15 and shown as 16.
        row = qBound(0, row, kListsLastRow);
        return QString::number(row + 1) + QStringLiteral("  ") + PHAN_P[row].trimName();
    };
    const QString a = part(first);
    // The clamped values are compared, so 15 and 20 give one entry. Rows 2 and 3 read "3  A and 4
    // B", and rows 2 to 5 read "3  A... to 6  B".
    if (qBound(0, first, kListsLastRow) == qBound(0, last, kListsLastRow))
        return a;
    const QString b = part(last);
    if (qBound(0, last, kListsLastRow) == qBound(0, first, kListsLastRow) + 1)
        return a.trimmed() + QStringLiteral(" and ") + b.trimmed();
    return a.trimmed() + QStringLiteral("... to ") + b.trimmed();
}
