// Collection commands (new, load, save as), the bank loaders, the dump to an instrument bank,
// the bank export and the drop of dragged programs.
#include "phantom/PhantomClass.h"

#include "core/Declaration_Module.h"
#include "library/drag_Class_Prg.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "sysex/File_Manager.h"
#include "core/QuestionBox.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_Format.h"
#include "core/ZZZZZ.h"

#include <QFileInfo>

namespace {

constexpr int kFilesRecord = QVL_PROGRAM::Size;
constexpr int kDump = 4695;
constexpr int kFilesLastRow = PhantomClass::Programs - 1;
// Instrument banks are numbered 0 to 31.
constexpr int kLastBank = 31;
const char kNoBank[] = "No RIR-5 Program Bank found in this file!";

QString collectionFilter()
{
    return T5_FileTypes::BankCollection().filter();
}

// A 4695-byte program dump for a bank slot: F0 10 5A 02 … F7.
bool isProgramDump(const QByteArray &m)
{
    // The size is tested first so that the at() calls stay inside the array. The casts matter
    // where char is signed: there 0xF0 would read as a negative number and never match.
    return m.size() == kDump && quint8(m.at(0)) == 0xF0 && quint8(m.at(1)) == 0x10 && quint8(m.at(2)) == 0x5A
        && quint8(m.at(3)) == 0x02 && quint8(m.at(kDump - 1)) == 0xF7;
}

} // namespace

// ---- collection commands ----------------------------------------------------------------------

bool PhantomClass::File_Save_Set()
{
    // False covers an inactive collection, a cancelled dialog and a failed save alike;
    // menu_EditNewCollection relies on that before it discards anything.
    if (!ACTIVE)
        return false;
    const QString path = FileH::Dialog_Save(QStringLiteral("Save Program Banks Collection"), collectionFilter(), QString());
    if (path.isEmpty())
        return false;
    return PreSave_PHANTOM(path, true);
}

void PhantomClass::menu_FileLoadBankCollectionFile()
{
    if (!ACTIVE)
        return;
    const QString path = FileH::Dialog_Load(QStringLiteral("Load Program Banks Collection"), collectionFilter(), QString());
    if (path.isEmpty())
        return;
    ZUV_FileL_Module::Loaded loaded;
    bool unread = false;
    // unread separates a failure that has already been reported from a file that was read but
    // refused; only the second gets a message here.
    if (!PreLoad_PHANTOM(path, &loaded, &unread)) {
        // A file that could not be read was told by the reader: one message, the true one.
        if (!unread)
            File_Manager::tellNothingLoaded(QFileInfo(path).size() > 0 ? QStringLiteral("This file is not a bank collection")
                                                                       : QStringLiteral("This file is empty"));
        return;
    }
    populate(LIST_BANK, LIST_PROG);
    // A load can succeed and still report damage. The lists are filled first, then the notice
    // gives the damage text and the number of whole banks taken.
    if (!loaded.damage.isEmpty())
        ZZZZZ::Notice(QStringLiteral("This bank collection file is damaged: %1; %2.")
                          .arg(loaded.damage, ZUV_FileL_Module::wholeRecordsLoaded(loaded.records, QStringLiteral("bank"),
                                                                                 QStringLiteral("banks"))));
}

void PhantomClass::menu_EditNewCollection()
{
    // Cancel leaves everything as it is, Ok saves first, and the remaining answer goes on without
    // saving.
    const int answer = ZZZZZ::MOKBox(QStringLiteral("Save Current Collection?"), true, true, true);
    if (answer == QuestionBox::Cancel)
        return;
    if (answer == QuestionBox::Ok) {
        // Only a save that really happened lets the collection go.
        const bool wasActive = ACTIVE;
        // File_Save_Set refuses to work while ACTIVE is false, so the flag is raised for the call
        // and put back before the result is looked at.
        ACTIVE = true;
        const bool saved = File_Save_Set();
        ACTIVE = wasActive;
        if (!saved)
            return;
    }
    // An empty collection is uCount -1 with both lists empty. All three are reset together so that
    // EXE_AddInitializedBank starts from a consistent state.
    uCount = -1;
    DATA.clear();
    BANK_NAME.clear();
    EXE_AddInitializedBank();
    populate(LIST_BANK, LIST_PROG);
}

// ---- loaders ----------------------------------------------------------------------------------

bool PhantomClass::addBankFromFile(const QByteArray &bytes, const QString &name)
{
    // The two accepted layouts are told apart by size alone: a file of BankSize bytes is stored as
    // it stands, and one of SysexBankSize is taken as 16 program dumps in a row.
    if (bytes.size() == BankSize) {
        add_Bank(bytes, name);
        return true;
    }
    if (bytes.size() != SysexBankSize)
        return false;
    // Decoded records gather here, and add_Bank runs only after the sixteenth, so one bad dump
    // leaves the collection untouched.
    QByteArray bank;
    for (int k = 0; k < Programs; ++k) {
        // Program k starts at k * 4695, so program 2 is read from byte 9390.
        const QByteArray dump = bytes.mid(qint64(k) * kDump, kDump);
        QVL_PROGRAM p;
        // The frame is checked before setSysexDat decodes the dump; a piece cut short fails on its
        // size.
        if (!isProgramDump(dump) || !p.setSysexDat(dump))
            return false;
        bank += p.Data();
    }
    add_Bank(bank, name);
    return true;
}

void PhantomClass::menu_LoadBankFromFromFile()
{
    if (!ACTIVE)
        return;
    const QString path = FileH::Dialog_Load(QStringLiteral("Load ") + NewLibrary_Module::SYNTH_NAME
                                                + QStringLiteral(" Program Banks"),
                                            T5_FileTypes::RIR5Banks().filter(), QString());
    if (path.isEmpty())
        return;
    // Load_Binary_File can come back empty for two reasons: unread means the reader has already
    // told the user, otherwise the file really has no bytes.
    bool unread = false;
    const QByteArray bytes = FileH::Load_Binary_File(path, &unread);
    if (unread)
        return; // told by the reader
    if (bytes.isEmpty())
        File_Manager::tellNothingLoaded(QStringLiteral("This file is empty"));
    else if (!addBankFromFile(bytes, QFileInfo(path).fileName()))
        ZZZZZ::Notice(QString::fromLatin1(kNoBank));
}

void PhantomClass::menu_LoadFromGeneticsTopOffSpring()
{
    if (!ACTIVE)
        return;
    // Stands in for unusable records and also pads the last bank. It must hold a full record,
    // since the padding loop ends only because each pass makes bytes longer.
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    int n = 1;
    int j = 0;
    QByteArray bytes;
    // The smaller of the two numbers is used, so a TopKidsCount larger than the container cannot
    // index past its end.
    const qint64 count = qMin<qint64>(Declaration_Module::TopKidsCount, qint64(Declaration_Module::TopKids.size()));
    for (qint64 i = 0; i < count; ++i) {
        const QVL_PROGRAM &kid = Declaration_Module::TopKids[size_t(i)];
        // A record of another size takes the blank program's place, so no bank is dropped.
        const QByteArray record = kid.OK() ? kid.Data() : blank.Data();
        // A full bank is stored only when a further record turns up, and that record opens the
        // next bank, hence j = 1. With 20 offspring, bank 1 is stored at i = 16 and the last four
        // go to bank 2. With exactly 16 there is no second bank.
        if (j == Programs) {
            add_Bank(bytes, QStringLiteral("Top Offspring ") + QString::number(n));
            bytes = record;
            ++n;
            j = 1;
        } else {
            bytes += record;
            ++j;
        }
    }
    // Fills the last bank up with blank programs: the four left over from 20 get 12 blanks. With
    // no offspring at all, one bank of 16 blanks is added.
    while (bytes.size() < BankSize)
        bytes += blank.Data();
    add_Bank(bytes, QStringLiteral("Top Offspring ") + QString::number(n));
}

void PhantomClass::menu_LoadFromProgramBank(int bank)
{
    if (!ACTIVE || bank < 0 || bank > kLastBank)
        return;
    QByteArray bytes;
    // Records are joined in slot order, as in the other loaders, because the position in the bytes
    // is the program's slot.
    for (int s = 0; s < Programs; ++s)
        bytes += Declaration_Module::RA5_PROG(bank, s).Data();
    add_Bank(bytes, NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Bank ") + Declaration_Module::FormatBankSmall(bank));
}

// ---- dump and export ----------------------------------------------------------------------------

void PhantomClass::menu_MIDIDumpBanktoBank(int bank)
{
    if (bank < 0 || bank > kLastBank)
        return;
    // Sends the working programs in PHAN_P rather than a record from DATA. ACTIVE is not asked
    // for, since Change_FactoryList fills the same array with factory programs.
    PhantomHooks::dumpBankToBank(bank, PHAN_P);
}

QString PhantomClass::exportName(int bank) const
{
    const QString shortName = Declaration_Module::FormatBankSmall(bank);
    QString name = NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Bank ") + shortName;
    // The suggested name comes from the collection's bank while ACTIVE is set, with the target
    // bank in brackets, and otherwise from column 1 of the selected factory row. Without a usable
    // selection the synth name and target bank above remain.
    if (ACTIVE) {
        if (uCount >= 0 && phan_BANK >= 0 && phan_BANK < BANK_NAME.size())
            name = BANK_NAME.at(phan_BANK) + QStringLiteral(" (") + shortName + QLatin1Char(')');
    } else if (FAC_LIST && FAC_LIST->ListIndex() >= 0) {
        name = FAC_LIST->Cell(FAC_LIST->ListIndex(), 1);
    }
    return name;
}

void PhantomClass::menu_ExportBank(int bank)
{
    if (bank < 0 || bank > kLastBank)
        return;
    const QString name = exportName(bank);
    // Tested before formatting, so a refused bank leaves the shared Q_BANK_Q as it was. Programs
    // missing from a short factory bank are one way to fall below BankSize.
    if (collectPhantomBank().size() != BankSize) {
        ZZZZZ::Notice(QStringLiteral("Program Bank not complete!"));
        return;
    }
    // The reset matters: Q_BANK_Q is shared, and messages left from an earlier use would otherwise
    // be joined into this file.
    Format_PhProgram_Bank(bank, true);
    const QByteArray file = ZUV_Format::Q_BANK_Q.join();
    File_Manager::File_Save_As(file, QStringLiteral("Save ") + NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Program Bank"),
                               T5FileType::join({&T5_FileTypes::T5_ProgramBank(), &T5_FileTypes::RawSysex()}), name);
}

void PhantomClass::Format_PhProgram_Bank(int bank, bool reset)
{
    // Passing false keeps the messages already queued.
    if (reset)
        ZUV_Format::Q_BANK_Q.clear();
    for (int i = 0; i < Programs; ++i)
        ZUV_Format::Format_Program_Set(PHAN_P[i], bank, i);
}

// ---- drops ------------------------------------------------------------------------------------

bool PhantomClass::replaceFromSelected(const QList<QVL_PROGRAM> &programs, bool threeDigits)
{
    // Used as an index below without a check, so a caller must have had assert_BP succeed first.
    const int a = int(phan_PROG);
    const int n = int(programs.size());
    if (n == 0)
        return false;
    // Slot 4 is shown as "005" in the three-digit form; otherwise FormatPhan decides.
    const auto number = [threeDigits](int s) {
        return threeDigits ? QString::number(s + 1).rightJustified(3, QLatin1Char('0')) : FormatPhan(s);
    };
    const auto name = [this](int s) { return PHAN_P[s].trimName(); };
    QString question = QStringLiteral("Replace: ") + number(a) + QLatin1Char(' ') + name(a);
    if (n > 1) {
        // The question names only rows that will really change: five programs dropped on row 13
        // would end at 17, so row 15 is shown as the last.
        const int last = qMin(a + n - 1, kFilesLastRow);
        question += QStringLiteral("...  ...") + number(last) + QLatin1Char(' ') + name(last);
    }
    if (ZZZZZ::MOKBox(question + QLatin1Char('?'), false, true, true) != QuestionBox::Ok)
        return false;
    // A drop never spills into another bank.
    for (int i = 0; i < n && a + i <= kFilesLastRow; ++i) {
        PHAN_P[a + i].CopyFrom(programs.at(i));
        Update_Row(a + i);
    }
    return true;
}

void PhantomClass::EXE_drag_ToPhantom(const QString &kind, int exBank, int exProg)
{
    if (!ACTIVE)
        return;
    if (!assert_BP()) {
        ZZZZZ::Notice(QStringLiteral("Select destination."));
        return;
    }
    Library_Class &lib = NewLibrary_Module::PLIB();
    // A program from an instrument bank is put into the drag buffer here; for the other two kinds
    // the buffer is used as it stands.
    if (kind == QLatin1String("Obj_Bank")) {
        if (exBank >= 0 && exProg >= 0)
            lib.drag_Add_Program(Declaration_Module::RA5_PROG(exBank, exProg), true);
    } else if (kind != QLatin1String("Obj_Program") && kind != QLatin1String("Obj_Library")) {
        return;
    }
    // The buffer is emptied only after a confirmed replacement.
    if (replaceFromSelected(lib.DRAG(), true))
        lib.drag_ToPhantom(); // empties the buffer
}

bool PhantomClass::drop_toPhantom(const QString &itemTag)
{
    drag_Class_Prg &drag = Miscellenous::DRAG_P();
    // Only a live drag of this process, carrying the tag it started with, is dropped.
    if (!drag.isLive() || drag.tag() != itemTag || drag.DRAG_COUNT() == 0)
        return false;
    // Any other tag means the programs come from outside this list and replace rows, after a
    // question; a drag within the list is handled further down as a swap.
    if (itemTag != drag_Class_Prg::TagPhan) {
        if (!ACTIVE)
            return false;
        if (!assert_BP()) {
            ZZZZZ::Notice(QStringLiteral("Select destination."));
            // The drag is ended on this path too, or it would still count as live after the
            // refused drop.
            drag.dragEnded();
            return false;
        }
        const bool replaced = replaceFromSelected(drag.D_RAG(), false);
        drag.dragEnded();
        if (replaced)
            drag.reset();
        return replaced;
    }
    // Within this list: one program changes places with the row it was dropped on.
    const int a = int(drag.exPr_A);
    // Both rows are read before reset() and dragEnded(), so the swap does not depend on what these
    // leave in the drag object.
    const int b = int(drag.exPr_B);
    const bool one = drag.DRAG_COUNT() == 1;
    drag.reset();
    drag.dragEnded();
    // Tested after the drag has been closed, so a refused swap, such as a row dropped on itself,
    // still finishes it.
    if (!ACTIVE || !one || a < 0 || b < 0 || a == b || a > kFilesLastRow || b > kFilesLastRow)
        return false;
    // A's bytes are held aside because the next line overwrites A. Without this copy both rows
    // would end up with B's program.
    const QByteArray first = PHAN_P[a].Data();
    PHAN_P[a].CopyFrom(PHAN_P[b]);
    PHAN_P[b].SetData(first);
    // Both rows are written back, since each Update_Row stores only its own record in the bank.
    Update_Row(a);
    Update_Row(b);
    return true;
}
