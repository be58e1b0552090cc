#include "core/Declaration_Module.h"

#include "core/App.h"
#include "core/DataStore.h"
#include "core/Migration_Module.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"

#include <QPainter>
#include <array>

namespace Declaration_Module {

namespace {

using BankRow = std::array<QVL_PROGRAM, BankSlots>;
std::array<BankRow, BankRows> g_bankMemory;
QVL_PROGRAM g_outOfRange;

constexpr int LabelDigits = 9;          // banks 0..8 of a half are labelled with digits
constexpr qint64 BackgroundStepX = 960; // tiling steps of the panel background
constexpr qint64 BackgroundStepY = 630;

// Bank index in its half (user or factory), and whether it is a factory bank.
QString bankSuffix(qint64 bank)
{
    const qint64 c = bank > 15 ? bank - UserBanks : bank;
    if (c < LabelDigits)
        return QString::number(c + 1);
    return QString(QChar('A' + int(c - LabelDigits)));
}

} // namespace

QVL_PROGRAM EVL_EDIT;
bool BankMemoryLoaded = false;

QByteArray MIDIOutXBuffer;
bool LIVEEDIT = false;
bool BULL = false;
qint64 OKSelect = 0;
qint64 TimeIntRP = 0;
qint64 Win_GENE = 0;
std::vector<QVL_PROGRAM> MW_Kid(129);
std::vector<QVL_PROGRAM> TopKids(20001);
qint64 TopKidsCount = 0;
qint64 Win_Open_SN = 0;
QVL_PROGRAM SEQ_COPY;
qint64 Wood_Width = 22;
qint64 EditTop = 0;
bool MousePad_ON = false;

bool isValidSlot(int bank, int slot)
{
    return bank >= 0 && bank < BankRows && slot >= 0 && slot < BankSlots;
}

QVL_PROGRAM &RA5_PROG(int bank, int slot)
{
    if (!isValidSlot(bank, slot)) {
        // Outside the table: a fresh blank program each time, so a write there is lost.
        g_outOfRange.INITIALIZE();
        return g_outOfRange;
    }
    QVL_PROGRAM &program = g_bankMemory[bank][slot];
    // A slot is never handed out without a full record: reads are always safe.
    if (!program.OK())
        program.INITIALIZE();
    return program;
}

void InitBankMemory()
{
    for (auto &row : g_bankMemory)
        for (auto &program : row)
            program.INITIALIZE();
}

bool FillFromAllData(const QByteArray &allData)
{
    if (allData.size() != ProgAllCount)
        return false;
    for (int bank = 0; bank < InstrumentBanks; ++bank)
        for (int slot = 0; slot < BankSlots; ++slot) {
            const qint64 offset = bank * BankBytes + qint64(slot) * QVL_PROGRAM::Size;
            g_bankMemory[bank][slot].SetData(allData.mid(offset, QVL_PROGRAM::Size));
        }
    BankMemoryLoaded = true;
    return true;
}

bool FillFromFactory(const QByteArray &factoryPayload)
{
    if (factoryPayload.size() != Resources::FactoryPayloadSize)
        return false;
    // Both halves hold the factory banks. The user half shares the factory half's records
    // (implicitly shared, each copied on its first write): the start touches 1 MB, not 2.
    for (int bank = 0; bank < UserBanks; ++bank)
        for (int slot = 0; slot < BankSlots; ++slot) {
            const qint64 offset = bank * BankBytes + qint64(slot) * QVL_PROGRAM::Size;
            QVL_PROGRAM &factory = g_bankMemory[bank + UserBanks][slot];
            factory.SetData(factoryPayload.mid(offset, QVL_PROGRAM::Size));
            g_bankMemory[bank][slot] = factory;
        }
    BankMemoryLoaded = true;
    return true;
}

void FillBankMemory(const QByteArray &allData)
{
    // The factory accessor never gives a short payload.
    if (!FillFromAllData(allData))
        FillFromFactory(Resources::FactoryPayload());
}

QByteArray AllBankBytes()
{
    QByteArray all;
    all.reserve(ProgAllCount);
    for (int bank = 0; bank < InstrumentBanks; ++bank)
        for (int slot = 0; slot < BankSlots; ++slot)
            all += RA5_PROG(bank, slot).Data();
    return all;
}

bool SaveAllData()
{
    const QString store = DataStore::path(Data_All_File_Name());
    // A store kept unread goes to the writer, which refuses it and gives the quit its reason.
    if (!BankMemoryLoaded && !DataStore::keptUnread(store))
        return true; // nothing was ever loaded: keep the store on disk as it is
    // Program by program: at a quit the store on disk mostly holds them already, and a copy of
    // the whole bank memory is then not needed.
    QList<QByteArrayView> programs;
    programs.reserve(InstrumentBanks * BankSlots);
    for (int bank = 0; bank < InstrumentBanks; ++bank)
        for (int slot = 0; slot < BankSlots; ++slot)
            programs << RA5_PROG(bank, slot).Data();
    return DataStore::write(store, programs);
}

QString FormatBank(qint64 bank)
{
    if (bank > 31)
        return QString();
    if (bank < 0)
        return QStringLiteral("USER ") + QString::number(bank + 1);
    return (bank > 15 ? QStringLiteral("FACTORY ") : QStringLiteral("USER ")) + bankSuffix(bank);
}

QString FormatBankSmall(qint64 bank)
{
    if (bank > 31)
        return QString();
    if (bank < 0)
        return QStringLiteral("U-") + QString::number(bank + 1);
    return (bank > 15 ? QStringLiteral("F-") : QStringLiteral("U-")) + bankSuffix(bank);
}

QString FormatPrg(qint64 bank, qint64 program)
{
    return FormatBankSmall(bank) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(program + 1, 2, 10, QLatin1Char('0'));
}

QString Data_All_File_Name()
{
    return QStringLiteral("RIR5_all_data.dat");
}

QByteArray AssertString(const QByteArray &text, int n)
{
    if (n <= 0)
        return QByteArray();
    if (text.size() > n)
        return text.left(n);
    return text + QByteArray(n - text.size(), ' ');
}

qint64 AssertSize(qint64 value, qint64 lower, qint64 upper)
{
    if (value < lower)
        return lower;
    return std::min(value, upper);
}

void ApplyCategoryChoice(const QString &mode, int category, int bank, int program)
{
    if (category < 0 || category > ProgramLayout::CategoryMax)
        return;
    if (mode == QLatin1String("RN")) {
        Services::renameDialogCategory(category);
    } else if (mode == QLatin1String("WR")) {
        Services::writeDialogCategory(category);
    } else if (mode == QLatin1String("BN")) {
        if (!isValidSlot(bank, program) || bank >= InstrumentBanks)
            return;
        // The slot takes the category only once the instrument's slot has it too.
        QVL_PROGRAM changed(RA5_PROG(bank, program));
        changed.SetCat(category);
        ZZZZZ::Write_Program(changed, bank, program, true);
    }
}

void PaintBackground(QPainter &g, int w, int h)
{
    const QImage back = Resources::ParGBack();
    if (back.isNull())
        return;
    for (qint64 y = 0; y <= h; y += BackgroundStepY)
        for (qint64 x = 0; x <= w; x += BackgroundStepX)
            g.drawImage(QPoint(int(x), int(y)), back);
}

} // namespace Declaration_Module
