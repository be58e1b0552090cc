// The store: the collection file, its reading and writing, adding banks and raw access.
#include "phantom/PhantomClass.h"

#include "core/DataStore.h"
#include "phantom/FileH.h"
#include "sysex/NewRejModule.h"
#include "core/ZZZZZ.h"

const QByteArray PhantomClass::EndMarker = QByteArrayLiteral("endofbanks");
const QString PhantomClass::InitialName = QStringLiteral("INITIAL PROGRAMS");

namespace {

constexpr int kRecord = QVL_PROGRAM::Size;
constexpr int kMinNameBytes = 3;

} // namespace

PhantomClass::~PhantomClass() = default;

void PhantomClass::Constructor()
{
    NEW_LINE = QByteArrayLiteral("\r\n");
    for (QVL_PROGRAM &p : PHAN_P)
        p = QVL_PROGRAM();
    const QString path = Path_PhantomData();
    // Read whatever its size: the collection grows with every bank the user keeps.
    const DataStore::Reading r = DataStore::read(path);
    if (r.outcome == DataStore::Outcome::Read && !r.bytes.isEmpty()) {
        ZUV_FileL_Module::Loaded loaded;
        // The store is known by its name: without its marker it was cut short, not another file.
        if (loadCollection(r.bytes, &loaded, true)) {
            if (loaded.damage.isEmpty())
                return;
            // Its whole banks are in; the file as it was stays beside before the next quit writes
            // (one that cannot be copied is kept unread instead, never written over).
            const QString what = QStringLiteral("The phantom banks store is damaged (%1)").arg(loaded.damage);
            const QString taken =
                ZUV_FileL_Module::wholeRecordsLoaded(loaded.records, QStringLiteral("bank"), QStringLiteral("banks"));
            const QString copy = DataStore::setAside(path, DataStore::SetAside::Copy);
            ZZZZZ::Notice(!copy.isEmpty()
                              ? QStringLiteral("%1. A copy was kept as \"%2\"; %3.").arg(what, copy, taken)
                              : QStringLiteral("%1; %2, and the saved file is left as it is.").arg(what, taken));
            return;
        }
        // Keep a copy of what could not be used: the next quit writes the new collection in its place.
        const QString kept = DataStore::setAside(path, DataStore::SetAside::Copy);
        ZZZZZ::Notice(!kept.isEmpty() ? QStringLiteral("The phantom banks store is not a bank collection. It was kept as "
                                                       "\"%1\" and a new collection was started.").arg(kept)
                                      : QStringLiteral("The phantom banks store is not a bank collection and a new "
                                                       "collection was started."));
    }
    // No store, one set aside, or one that could not be read (told, and kept by the reader so
    // that it is never written over): a new collection of one bank to work with.
    uCount = -1;
    DATA.clear();
    BANK_NAME.clear();
    EXE_AddInitializedBank();
}

QString PhantomClass::Path_PhantomData() const
{
    return NewRejModule::PREFER_FOLDER() + QStringLiteral("rir5phantombanks.dat");
}

bool PhantomClass::parseCollection(const QByteArray &bytes, QList<QByteArray> &banks, QStringList &names,
                                   ZUV_FileL_Module::Loaded *loaded, bool unmarked)
{
    // The writer puts the marker right behind the last bank: the marker counts at a bank
    // boundary, and the last such one, so bank data that happens to hold the ten bytes (a
    // program named "endofbanks", even at the start of a bank) never cuts the collection short.
    ZUV_FileL_Module::Container shape{true, true, {}, -1, 0};
    qint64 marker = -1;
    for (qint64 at = BankSize; at + EndMarker.size() <= bytes.size(); at += BankSize) {
        if (bytes.mid(at, EndMarker.size()) == EndMarker)
            marker = at;
    }
    qint64 n = marker < 0 ? 0 : marker / BankSize;
    if (marker < 0) {
        const qint64 last = bytes.lastIndexOf(EndMarker);
        if (last >= 0) {
            // A piece shorter than a bank before the marker: the whole banks before it count.
            marker = bytes.indexOf(EndMarker, last / BankSize * BankSize);
            n = marker / BankSize;
            shape.dropped = marker - n * BankSize;
        } else if (unmarked) {
            // No marker: the store was cut short, and its whole banks count (named by number).
            n = bytes.size() / BankSize;
            shape.closed = false;
            shape.dropped = bytes.size() - n * BankSize;
        }
    }
    if (n < 1)
        return false;
    banks.clear();
    names.clear();
    for (qint64 k = 0; k < n; ++k) {
        banks << bytes.mid(k * BankSize, BankSize);
        names << QStringLiteral("BANK ") + QString::number(k + 1);
    }
    if (loaded)
        *loaded = {n, ZUV_FileL_Module::damageOf(shape, QStringLiteral("bank"))};
    if (marker < 0)
        return true;
    const QByteArray tail = bytes.mid(marker + EndMarker.size());
    qint64 start = 0;
    qint64 line = 0;
    for (qint64 c = 0; c < tail.size() && line < n; ++c) {
        if (tail.at(c) != '\r')
            continue;
        if (c > start)
            names[line] = cleanName(QString::fromUtf8(tail.mid(start, c - start)));
        if (names[line].trimmed().isEmpty())
            names[line] = QStringLiteral("BANK ") + QString::number(line + 1);
        start = c + 2; // the LF behind the CR
        ++line;
    }
    return true;
}

bool PhantomClass::PreLoad_PHANTOM(const QString &path, ZUV_FileL_Module::Loaded *loaded, bool *unread)
{
    bool failed = false;
    const QByteArray bytes = FileH::Load_Binary_File(path, &failed);
    if (unread)
        *unread = failed;
    return !failed && loadCollection(bytes, loaded);
}

bool PhantomClass::loadCollection(const QByteArray &bytes, ZUV_FileL_Module::Loaded *loaded, bool unmarked)
{
    QList<QByteArray> banks;
    QStringList names;
    if (!parseCollection(bytes, banks, names, loaded, unmarked))
        return false;
    DATA = banks;
    BANK_NAME = names;
    uCount = DATA.size() - 1;
    return true;
}

QByteArray PhantomClass::collectionBytes() const
{
    if (uCount < 0)
        return QByteArray();
    QByteArray bytes;
    bytes.reserve((uCount + 1) * BankSize + EndMarker.size() + 64 * (uCount + 1));
    for (qint64 k = 0; k <= uCount; ++k)
        bytes += DATA.at(k);
    bytes += EndMarker;
    for (qint64 k = 0; k <= uCount; ++k)
        bytes += BANK_NAME.at(k).toUtf8() + QByteArrayLiteral("\r\n");
    return bytes;
}

bool PhantomClass::PreSave_PHANTOM(const QString &path, bool tell)
{
    if (uCount < 0)
        return true; // nothing to write; the file keeps its last content
    // Through the one writer, which never writes over a store that could not be read.
    return ZZZZZ::Save_Settings(path, collectionBytes(), tell ? ZZZZZ::Report::Tell : ZZZZZ::Report::Silent);
}

QString PhantomClass::cleanName(QString name)
{
    // A line break in a name would split the file's name lines.
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

void PhantomClass::add_Bank(const QByteArray &data, const QString &name)
{
    if (data.size() != BankSize)
        return;
    ++uCount;
    DATA.resize(uCount);
    BANK_NAME.resize(uCount);
    DATA << data;
    BANK_NAME << (name.toUtf8().size() >= kMinNameBytes ? cleanName(name) : QString::number(uCount + 1));
    if (!LIST_BANK)
        return;
    addBankRow(int(uCount));
    LIST_BANK->SetListIndex(LIST_BANK->RowCount() - 1);
    if (LIST_PROG && LIST_BANK)
        LIST_PROG->SetListIndex(0);
    rereadSelections();
}

void PhantomClass::addBankRow(int bank)
{
    LIST_BANK->AddRow(QString::number(LIST_BANK->RowCount() + 1) + QLatin1Char('.'));
    LIST_BANK->SetCell(LIST_BANK->RowCount() - 1, 1, BANK_NAME.value(bank));
}

void PhantomClass::EXE_AddInitializedBank()
{
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    add_Bank(blank.Data().repeated(Programs), InitialName);
}

QByteArray PhantomClass::get_prgData(int bank, int program) const
{
    if (bank < 0 || bank >= DATA.size() || program < 0 || program >= Programs)
        return QByteArray();
    return DATA.at(bank).mid(program * kRecord, kRecord);
}

void PhantomClass::set_prgData(int bank, int program, const QByteArray &record)
{
    if (bank < 0 || bank >= DATA.size() || program < 0 || program >= Programs || record.size() < kRecord)
        return;
    QByteArray &block = DATA[bank];
    if (block.size() != BankSize)
        return;
    block.replace(program * kRecord, kRecord, record.left(kRecord));
}

QByteArray PhantomClass::export_Str(int bank) const
{
    return DATA.value(bank);
}

QByteArray &PhantomClass::export_Mem(int bank)
{
    return DATA[bank];
}

QByteArray PhantomClass::collectPhantomBank() const
{
    QByteArray bytes;
    for (const QVL_PROGRAM &p : PHAN_P)
        bytes += p.Data();
    return bytes;
}

QString PhantomClass::FormatPhan(int index)
{
    return QString::number(index + 1);
}

void PhantomClass::unbind(const PhantomList *list)
{
    if (LIST_BANK == list)
        LIST_BANK = nullptr;
    if (LIST_PROG == list)
        LIST_PROG = nullptr;
    if (FAC_LIST == list)
        FAC_LIST = nullptr;
}
