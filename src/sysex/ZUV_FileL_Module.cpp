#include "sysex/ZUV_FileL_Module.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Resources.h"
#include "sysex/NewRejModule.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_Zip.h"
#include "sysex/ZZZZZ.h"

namespace ZUV_FileL_Module {

QList<QByteArray> SysexCol;
QString FILEMANFileName;
QString FILEMANDialogTitle;

namespace {

constexpr int kCloseSearchFrom = 14;         // the close marker is looked for from byte 15 on
constexpr int kTemplateMinPayload = 1000;    // a smaller sequencer container counts as absent
constexpr int kRecord = ZUV_Zip::kProgramSize;
constexpr int kBanks = 32;
constexpr int kUserBanks = 16;
constexpr int kSlots = 16;
constexpr char kSox = char(0xF0);
constexpr char kEox = char(0xF7);
constexpr int kBankAt = 4;
constexpr int kSlotAt = 5;
constexpr int kLastBank = 31;
constexpr int kLastSlot = 15;

QByteArray joinRecords(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &r : records)
        out += r;
    return out;
}

QByteArray halfImage(int firstBank)
{
    QByteArray out;
    out.reserve(HalfImageBytes);
    for (int b = firstBank; b < firstBank + kUserBanks; ++b) {
        for (int p = 0; p < kSlots; ++p)
            out += Declaration_Module::RA5_PROG(b, p).GetData();
    }
    return out;
}

} // namespace

// ---- Tagged containers --------------------------------------------------------------------------

QByteArray openMarker(const char *tag)
{
    return QByteArray(tag) + '>';
}

QByteArray closeMarker(const char *tag)
{
    return QByteArray(1, '<') + QByteArray(tag);
}

QByteArray GET_DATA_FROM_FILE(const QByteArray &open, const QByteArray &close, const QByteArray &data)
{
    if (open.isEmpty() || close.isEmpty())
        return {};
    const qsizetype o = data.indexOf(open);
    const qsizetype c = data.indexOf(close, kCloseSearchFrom);
    if (o < 0 || c < 0 || o >= c)
        return {};
    const qsizetype length = c - o - open.size();
    if (length <= 0)
        return {};
    return data.mid(o + open.size(), length);
}

Container findContainer(const char *tag, const QByteArray &data)
{
    const QByteArray open = openMarker(tag);
    const QByteArray close = closeMarker(tag);
    const qsizetype o = data.indexOf(open);
    if (o < 0)
        return {};
    const qsizetype start = o + open.size();
    qsizetype pos = start;
    while (true) {
        if (data.size() - pos >= close.size() && data.sliced(pos, close.size()) == close)
            return {true, data.mid(start, pos - start), pos + close.size()};
        if (data.size() - pos < kRecord)
            break;
        pos += kRecord;
    }
    // A remainder shorter than a record: it ends at its first marker and is not read.
    const qsizetype c = data.indexOf(close, pos);
    if (c < 0)
        return {};
    return {true, data.mid(start, pos - start), c + close.size()};
}

QByteArray containerPayload(const char *tag, const QByteArray &data)
{
    return findContainer(tag, data).payload;
}

QByteArray makeContainer(const char *tag, const QByteArray &payload)
{
    return openMarker(tag) + payload + closeMarker(tag);
}

// ---- Template files ------------------------------------------------------------------------------

QByteArray Save_Sequencer_Templates()
{
    return makeContainer(TagSeqTemplates, joinRecords(SysexHooks::sequencerTemplates()));
}

QByteArray Save_Arp_Templates()
{
    return makeContainer(TagArpTemplates, joinRecords(SysexHooks::arpTemplates()));
}

QByteArray Save_Flt_Templates()
{
    return makeContainer(TagFltTemplates, joinRecords(SysexHooks::filterTemplates()));
}

void Load_Sequencer_Templates(const QByteArray &data)
{
    const QByteArray own = containerPayload(TagSeqTemplates, data);
    if (own.size() > kTemplateMinPayload) {
        Load_Sequencer_Templates_Data(own, KindOwnLayout);
        return;
    }
    const QByteArray duro = containerPayload(TagDuro5SeqTemplates, data);
    if (duro.size() > kTemplateMinPayload)
        Load_Sequencer_Templates_Data(duro, KindDuro5);
}

void Load_Sequencer_Templates_Data(const QByteArray &payload, int kind)
{
    const int n = int(payload.size() / kRecord);
    if (n == 0)
        return;
    if (kind == KindOwnLayout) {
        for (int i = 0; i < n; ++i)
            SysexHooks::addSequencerTemplate(payload.mid(qsizetype(i) * kRecord, kRecord));
    } else if (kind == KindDuro5) {
        QVL_PROGRAM work;
        work.INITIALIZE();
        for (int i = 0; i < n; ++i) {
            work.Import_TK5(payload.mid(qsizetype(i) * kRecord, kRecord));
            SysexHooks::addSequencerTemplate(work.GetData());
        }
    }
}

void Load_Flt_Templates(const QByteArray &data)
{
    Load_Flt_Templates_Data(containerPayload(TagFltTemplates, data));
}

void Load_Flt_Templates_Data(const QByteArray &payload)
{
    const int n = int(payload.size() / kRecord);
    for (int i = 0; i < n; ++i)
        SysexHooks::addFilterTemplate(payload.mid(qsizetype(i) * kRecord, kRecord));
}

// ---- All-data image and factory data -------------------------------------------------------------

QByteArray Format_USER()
{
    return halfImage(0);
}

QByteArray Format_FACTORY()
{
    return halfImage(kUserBanks);
}

bool PreSave_ALL(bool tellUser)
{
    const QByteArray image = Format_USER() + Format_FACTORY();
    if (image.size() != ImageBytes) {
        if (tellUser)
            ZZZZZ::Notice(QStringLiteral("Could not save \"%1\": the bank memory is not complete")
                              .arg(Declaration_Module::Data_All_File_Name()));
        return false;
    }
    return NewRejModule::Save_PREFER(Declaration_Module::Data_All_File_Name(), image, tellUser);
}

QByteArray RIR_5_DATA_FACTORY()
{
    return Resources::RIR5_factory_data();
}

QByteArray GET_BANK_DATA(int bank, const QByteArray &data)
{
    if (bank < 0)
        return {};
    return data.mid(qsizetype(bank) * BankBytes, BankBytes);
}

void PreLoad_ALL(const QByteArray &data)
{
    // One loader of the bank memory: a whole store is taken byte for byte, anything else falls
    // back to the factory banks taken twice (the factory accessor never gives a short payload).
    if (!Declaration_Module::FillFromAllData(data))
        Declaration_Module::FillFromFactory(Resources::FactoryPayload());
}

void Load_Synth_All(const QByteArray &data, const QString &path)
{
    if (data.size() == ImageBytes) {
        SysexHooks::loadBanksToBanks(data, path, -1);
        return;
    }
    const QByteArray payload = containerPayload(TagData, data);
    if (payload.size() == ImageBytes || payload.size() == HalfImageBytes)
        SysexHooks::loadBanksToBanks(payload, path, -1);
}

// ---- SysEx files ---------------------------------------------------------------------------------

int SortSysexFile(const QByteArray &data)
{
    SysexCol.clear();
    qsizetype from = 0;
    while (from < data.size()) {
        const qsizetype a = data.indexOf(kSox, from);
        if (a < 0)
            break;
        const qsizetype b = data.indexOf(kEox, a + 1);
        if (b < 0)
            break;
        const qsizetype next = data.indexOf(kSox, a + 1);
        if (next >= 0 && next < b) {
            from = next; // unterminated: dropped, the next message starts here
            continue;
        }
        SysexCol.append(data.mid(a, b - a + 1));
        from = b + 1;
    }
    return int(SysexCol.size());
}

QByteArray SaveAllBanksasSysexFile()
{
    QByteArray out;
    out.reserve(qsizetype(kBanks) * kSlots * ZUV_Zip::kProgramDumpSize);
    for (int b = 0; b < kBanks; ++b) {
        for (int p = 0; p < kSlots; ++p) {
            const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(Declaration_Module::RA5_PROG(b, p), b, p);
            if (dump.isEmpty())
                return {}; // never write a file with a short or missing dump in it
            out += dump;
        }
    }
    return out;
}

void LoadSysexFileToBanks(const QByteArray &data)
{
    SortSysexFile(data);
    QList<QByteArray> dumps;
    for (const QByteArray &m : SysexCol) {
        if (m.size() != ZUV_Zip::kProgramDumpSize)
            continue;
        const int bank = static_cast<unsigned char>(m.at(kBankAt));
        const int slot = static_cast<unsigned char>(m.at(kSlotAt));
        if (bank <= kLastBank && slot <= kLastSlot)
            dumps.append(m);
    }
    if (dumps.isEmpty()) {
        ZZZZZ::Notice(QStringLiteral("No RIR-5 Programs Data found in this file!"));
        return;
    }
    SysexHooks::loadSysexToBanks(dumps, FILEMANFileName, -1);
}

void LoadSysexFileToLibrary(const QByteArray &data)
{
    SysexHooks::librarySysexImport(data, FILEMANFileName);
}

bool Load_Program_Single_File(const QByteArray &data)
{
    QVL_PROGRAM program;
    if (data.size() == kRecord) {
        program.SetData(data);
    } else {
        const QByteArray inner = GET_DATA_FROM_FILE(QByteArray(1, kSox), QByteArray(1, kEox), data);
        if (inner.isEmpty())
            return false;
        const QByteArray message = QByteArray(1, kSox) + inner + QByteArray(1, kEox);
        if (message.size() == kRecord)
            program.SetData(message);
        else if (message.size() == ZUV_Zip::kEditDumpSize || message.size() == ZUV_Zip::kProgramDumpSize)
            program.SetData(ZUV_Zip::UnPackData(message));
    }
    if (!program.OK())
        return false;
    ZZZZZ::Send_Edit_Program(program, true);
    return true;
}

void OSUPDATER()
{
    SysexHooks::showOsUpdater();
}

// ---- Snapshot files ------------------------------------------------------------------------------

bool Load_Snap_File(const QByteArray &data)
{
    const QByteArray payload = containerPayload(TagLibrary, data);
    if (payload.isEmpty())
        return false;
    const int n = int(payload.size() / kRecord);
    for (int i = 0; i < n; ++i)
        SysexHooks::addSnapshot(payload.mid(qsizetype(i) * kRecord, kRecord));
    return true;
}

} // namespace ZUV_FileL_Module
