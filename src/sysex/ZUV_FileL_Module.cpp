/*
 * Turns data files held in memory into program records, bank images and SysEx messages, and builds
 * such files again. Container readers share locateContainer, which finds the whole records and
 * notes what is damaged; the records then go out through SysexHooks, and damageOf words the fault
 * for the user. SysEx files are split by SortSysexFile into the shared SysexCol, from which the
 * bank import picks the program dumps. Both SysEx imports pass FILEMANFileName on as the path, so
 * it has to be set before they are called.
 */
#include "sysex/ZUV_FileL_Module.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Resources.h"
#include "sysex/NewRejModule.h"
#include "sysex/SysexHooks.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

#include <QFileInfo>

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
constexpr int kFileBankAt = 4;
constexpr int kFileSlotAt = 5;
constexpr int kFileLastBank = 31;
constexpr int kFileLastSlot = 15;

// Record sizes are not checked here. The readers step by 4096 bytes, so one record of another
// length would shift all those after it.
QByteArray joinRecords(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &r : records)
        out += r;
    return out;
}

// Gives 16 banks of 16 records in bank order, 16 × 16 × 4096 = 1,048,576 bytes when each record is
// whole. A short record shortens the result, which PreSave_ALL catches by the total size.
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
    // The search position counts from the start of the data, not from the open marker, so a close
    // marker that begins before index 14 is passed over.
    const qsizetype c = data.indexOf(close, kCloseSearchFrom);
    if (o < 0 || c < 0 || o >= c)
        return {};
    const qsizetype length = c - o - open.size();
    if (length <= 0)
        return {};
    return data.mid(o + open.size(), length);
}

// The length is already a multiple of the record size, so nothing is lost in the division; a
// container that was not found has length 0 and gives 0.
qsizetype Container::records() const
{
    return length / kRecord;
}

// Steps from record boundary to record boundary and looks for the close marker only there, so
// marker bytes inside a record do not end the container. Only positions are returned, which stay
// valid just for this same data.
Container locateContainer(const char *tag, const QByteArray &data)
{
    const QByteArray open = openMarker(tag);
    const QByteArray close = closeMarker(tag);
    const qsizetype o = data.indexOf(open);
    if (o < 0)
        return {};
    const qsizetype start = o + open.size();
    // No container ends behind the last close marker: whole records are stepped over only while
    // one can still follow them, so what stands behind the close marker (the library's category
    // names) is never taken for a record.
    const qsizetype last = data.lastIndexOf(close);
    const QByteArrayView all(data);
    qsizetype pos = start;
    while (true) {
        // The size test has to come first, because sliced requires the range to lie inside the
        // data. With the records starting at 13 and two of them, the marker is met at 13 + 8192 =
        // 8205, so the end is 8218.
        if (all.size() - pos >= close.size() && all.sliced(pos, close.size()) == close)
            return {true, true, {}, pos + close.size(), 0, start, pos - start};
        // Without a close marker last is -1 and the loop ends at once, with pos still at the
        // start.
        if (last < pos + kRecord)
            break;
        pos += kRecord;
    }
    if (last >= pos) {
        // A piece shorter than a record before the close marker: it is not read.
        const qsizetype c = data.indexOf(close, pos);
        // For example, with start 13 and the close marker at 4209, one record is stepped over to
        // 4109, and 4209 - 4109 = 100 bytes are reported as dropped.
        return {true, true, {}, c + close.size(), c - pos, start, pos - start};
    }
    // No close marker: the container was cut short, and every whole record it holds counts.
    const qsizetype whole = (data.size() - start) / kRecord * kRecord;
    // Division and multiplication round down to whole records: 10,000 bytes with start 13 leave
    // 9987, of which 8192 count as two records and 1795 are dropped.
    return {true, false, {}, data.size(), data.size() - start - whole, start, whole};
}

Container findContainer(const char *tag, const QByteArray &data)
{
    Container c = locateContainer(tag, data);
    if (c.found)
        c.payload = data.mid(c.start, c.length);
    return c;
}

// A missing close marker is reported ahead of leftover bytes, so a container with both faults gets
// only the first clause. A container that was not found gives an empty text too, so empty does not
// mean that one was there.
QString damageOf(const Container &c, const QString &record)
{
    if (!c.found || c.whole())
        return {};
    if (!c.closed)
        return QStringLiteral("it ends without its closing marker");
    return QStringLiteral("a piece of %1 before its closing marker is no whole %2")
        .arg(c.dropped == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(c.dropped), record);
}

QString wholeRecordsLoaded(qsizetype n, const QString &singular, const QString &plural)
{
    if (n <= 0)
        return QStringLiteral("no whole %1 could be read from it").arg(singular);
    if (n == 1)
        return QStringLiteral("the one whole %1 it holds is loaded").arg(singular);
    return QStringLiteral("the %1 whole %2 it holds are loaded").arg(n).arg(plural);
}

// A damaged container still gives its whole records here, with no sign of the damage; a caller
// that has to know uses findContainer.
QByteArray containerPayload(const char *tag, const QByteArray &data)
{
    return findContainer(tag, data).payload;
}

// The payload has to be a multiple of 4096 bytes, or the container reads back as damaged. An empty
// payload is valid and gives the two 13-byte markers alone, 26 bytes.
QByteArray makeContainer(const char *tag, const QByteArray &payload)
{
    return openMarker(tag) + payload + closeMarker(tag);
}

// ---- Template files ------------------------------------------------------------------------------

QByteArray Save_Sequencer_Templates()
{
    return makeContainer(TagSeqTemplates, joinRecords(SysexHooks::sequencerTemplates()));
}

// The editor keeps no arpeggiator templates: the collection is saved empty.
QByteArray Save_Arp_Templates()
{
    return makeContainer(TagArpTemplates, joinRecords({}));
}

QByteArray Save_Flt_Templates()
{
    return makeContainer(TagFltTemplates, joinRecords(SysexHooks::filterTemplates()));
}

Loaded Load_Sequencer_Templates(const QByteArray &data)
{
    const Container own = findContainer(TagSeqTemplates, data);
    // The payload holds whole records only, so its size is either 0 or at least 4096, and passing
    // this limit means at least one template.
    if (own.payload.size() > kTemplateMinPayload)
        return {Load_Sequencer_Templates_Data(own.payload, KindOwnLayout), damageOf(own)};
    const Container duro = findContainer(TagDuro5SeqTemplates, data);
    if (duro.payload.size() > kTemplateMinPayload)
        return {Load_Sequencer_Templates_Data(duro.payload, KindDuro5), damageOf(duro)};
    // Neither container gave a template. The fault reported is that of the container in the
    // editor's own layout if its open marker was there, else that of the other one.
    return {0, damageOf(own.found ? own : duro)};
}

qsizetype Load_Sequencer_Templates_Data(const QByteArray &payload, int kind)
{
    const qsizetype n = payload.size() / kRecord;
    if (n == 0)
        return 0;
    if (kind == KindOwnLayout) {
        for (qsizetype i = 0; i < n; ++i)
            SysexHooks::addSequencerTemplate(payload.mid(i * kRecord, kRecord));
    } else if (kind == KindDuro5) {
        // One work program serves the whole run: each record is converted in it and its bytes are
        // handed over before the next import.
        QVL_PROGRAM work;
        work.INITIALIZE();
        for (qsizetype i = 0; i < n; ++i) {
            work.Import_TK5(payload.mid(i * kRecord, kRecord));
            SysexHooks::addSequencerTemplate(work.GetData());
        }
    } else {
        // An unknown kind adds nothing, so it must not return n, which callers take as the number
        // of templates added.
        return 0;
    }
    return n;
}

Loaded Load_Flt_Templates(const QByteArray &data)
{
    const Container c = findContainer(TagFltTemplates, data);
    return {Load_Flt_Templates_Data(c.payload), damageOf(c)};
}

// Bytes after the last whole record are ignored, and an empty payload adds nothing and returns 0.
qsizetype Load_Flt_Templates_Data(const QByteArray &payload)
{
    const qsizetype n = payload.size() / kRecord;
    for (qsizetype i = 0; i < n; ++i)
        SysexHooks::addFilterTemplate(payload.mid(i * kRecord, kRecord));
    return n;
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
    // A single short record would move every later program out of its slot, so the total is
    // checked before anything is written.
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

// A bank past the end of the data gives an empty result and one cut off by the end gives a short
// one, so the caller checks the size. Bank 2, for example, starts at byte 131,072.
QByteArray GET_BANK_DATA(int bank, const QByteArray &data)
{
    if (bank < 0)
        return {};
    return data.mid(qsizetype(bank) * BankBytes, BankBytes);
}

void PreLoad_ALL(const QByteArray &data)
{
    Declaration_Module::FillBankMemory(data);
}

void Load_Synth_All(const QByteArray &data, const QString &path)
{
    if (data.size() == ImageBytes) {
        SysexHooks::loadBanksToBanks(data, path, -1);
        return;
    }
    const Container c = findContainer(TagData, data);
    // The size alone is not enough. A 32-bank container cut off inside its 257th record still has
    // a payload of 256 records, exactly 1,048,576 bytes, and would pass for a 16-bank file without
    // the test for whole.
    if (c.whole() && (c.payload.size() == ImageBytes || c.payload.size() == HalfImageBytes)) {
        SysexHooks::loadBanksToBanks(c.payload, path, -1);
        return;
    }
    // Banks are taken all together or not at all: a part of them is no help at the loader.
    tellNotAllData(path);
}

void tellNotAllData(const QString &path)
{
    ZZZZZ::Notice(QStringLiteral("\"%1\" is not a whole all-data file; nothing was loaded.")
                      .arg(QFileInfo(path).fileName()));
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
        // With no F7 left, no later F0 could be closed either, so the split ends here.
        const qsizetype b = data.indexOf(kEox, a + 1);
        if (b < 0)
            break;
        const qsizetype next = data.indexOf(kSox, a + 1);
        // In F0 01 F0 02 F7 the first F0 is at 0, the F7 at 4 and the next F0 at 2, so the split
        // restarts at 2 and keeps the three bytes F0 02 F7.
        if (next >= 0 && next < b) {
            from = next; // unterminated: dropped, the next message starts here
            continue;
        }
        SysexCol.append(data.mid(a, b - a + 1));
        from = b + 1;
    }
    return int(SysexCol.size());
}

// All or nothing: an empty result means that a dump could not be built, and the caller has to
// treat it as a failure.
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
        // The size test above keeps both reads in range. Without the unsigned cast a byte such as
        // 0x80 could become -128 where char is signed, and pass the upper limit.
        const int bank = static_cast<unsigned char>(m.at(kFileBankAt));
        const int slot = static_cast<unsigned char>(m.at(kFileSlotAt));
        if (bank <= kFileLastBank && slot <= kFileLastSlot)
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

// The exact record size is tested first, since a bare record may itself contain F0 and F7 bytes.
bool Load_Program_Single_File(const QByteArray &data)
{
    QVL_PROGRAM program;
    if (data.size() == kRecord) {
        program.SetData(data);
    } else {
        const QByteArray inner = GET_DATA_FROM_FILE(QByteArray(1, kSox), QByteArray(1, kEox), data);
        if (inner.isEmpty())
            return false;
        // The search returned only the bytes between the markers, so both are put back before the
        // size is compared: 4693 inner bytes make a 4695-byte program dump.
        const QByteArray message = QByteArray(1, kSox) + inner + QByteArray(1, kEox);
        if (message.size() == kRecord)
            program.SetData(message);
        else if (message.size() == ZUV_Zip::kEditDumpSize || message.size() == ZUV_Zip::kProgramDumpSize)
            program.SetData(ZUV_Zip::UnPackData(message));
    }
    // Nothing reaches the edit program or the instrument until the program passes this check.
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
    const Container c = findContainer(TagLibrary, data);
    const qsizetype n = c.records();
    for (qsizetype i = 0; i < n; ++i)
        SysexHooks::addSnapshot(c.payload.mid(i * kRecord, kRecord));
    // The text is empty for a file without a snapshot container as well, so that case shows no
    // notice and is known only by the false result.
    const QString damage = damageOf(c);
    if (!damage.isEmpty())
        ZZZZZ::Notice(QStringLiteral("This library file is damaged: %1; %2.")
                          .arg(damage, wholeRecordsLoaded(n, QStringLiteral("snapshot"), QStringLiteral("snapshots"))));
    return n > 0;
}

} // namespace ZUV_FileL_Module
