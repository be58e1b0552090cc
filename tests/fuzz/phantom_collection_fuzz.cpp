// The phantom bank collection: a collection file (Load Bank Collection) and the store read at
// start ("rir5phantombanks.dat"). Whatever the bytes, a collection is taken whole or not at all,
// and one that was taken saves into bytes that read back as the same banks under the same names;
// a store that is not a whole collection is kept aside byte for byte, never silently dropped, and
// one cut short is read as the whole banks it holds.
//
// Besides, a collection the editor could hold (banks of arbitrary bytes, names a user can type,
// the end marker and line breaks among both) is written by the editor and read back, as a file
// and as the store: the bytes written and the banks and names read are compared with the layout
// stated below, not with what the reader makes of them.
//
// Input: one byte choosing the road (0: the file's parse, 1: the store at start, then written
// at quit and read at the next start, 2: a collection made from the rest of the input), then the
// file in the compact form, or the choices of the collection made.
#include "fuzz/support/FuzzSupport.h"

#include "phantom/FileH.h"
#include "phantom/PhantomClass.h"

#include <QFile>

namespace {

const QString kStore = QStringLiteral("rir5phantombanks.dat");

// ---- the collection, as this test states it ---------------------------------------------------
//   the banks, 65,536 bytes each, in their order
//   "endofbanks"
//   a name line per bank: the name in UTF-8, then CR LF
// A bank added with a name of fewer than three UTF-8 bytes is named by its number (1, 2, …); a
// line break in a name is written as a space. The reader takes the marker that stands last at a
// bank boundary, so a bank that holds the marker's text, even at its start, stays whole; a name
// line that is blank reads as "BANK " and the bank's number.
constexpr qsizetype kBank = 65536;
const QByteArray kEnd = QByteArrayLiteral("endofbanks");

struct Collection
{
    QList<QByteArray> banks;
    QStringList names;       // as added
    QStringList namesRead;   // as the reader gives them back
};

Collection makeCollection(Fuzz::Draw &draw)
{
    const QList<QByteArray> texts = {kEnd, QByteArrayLiteral("\r\n"), kEnd + QByteArrayLiteral("\r\n")};
    Collection made;
    for (int n = draw.below(3) + 1; n > 0; --n) {
        made.banks << draw.record(kBank, texts);
        QString name = draw.name(0, 24, {kEnd});
        // Now and then a name pasted with a line break in it.
        if (draw.chance(1))
            name.insert(draw.below(int(name.size()) + 1), draw.chance(4) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        made.names << name;
        QString stored = name.toUtf8().size() >= 3 ? name : QString::number(made.banks.size());
        stored.replace(u'\r', u' ').replace(u'\n', u' ');
        made.namesRead << (stored.trimmed().isEmpty() ? QStringLiteral("BANK %1").arg(made.banks.size()) : stored);
    }
    return made;
}

QByteArray layoutOf(const Collection &made)
{
    QByteArray file = made.banks.join() + kEnd;
    for (qsizetype k = 0; k < made.banks.size(); ++k) {
        QString stored = made.names[k].toUtf8().size() >= 3 ? made.names[k] : QString::number(k + 1);
        stored.replace(u'\r', u' ').replace(u'\n', u' ');
        file += stored.toUtf8() + "\r\n";
    }
    return file;
}

QString describeDifference(const QList<QByteArray> &banksA, const QStringList &namesA, const QList<QByteArray> &banksB,
                           const QStringList &namesB)
{
    if (banksA.size() != banksB.size() || namesA.size() != namesB.size())
        return QStringLiteral("%1 banks before, %2 after").arg(banksA.size()).arg(banksB.size());
    for (qsizetype k = 0; k < banksA.size(); ++k) {
        if (banksA[k] != banksB[k])
            return QStringLiteral("bank %1's programs").arg(k + 1);
        if (namesA[k] != namesB[k])
            return QStringLiteral("bank %1's name: \"%2\" before, \"%3\" after").arg(k + 1).arg(namesA[k], namesB[k]);
    }
    return {};
}

void loadAsFile(const QByteArray &bytes)
{
    QList<QByteArray> banks;
    QStringList names;
    if (!PhantomClass::parseCollection(bytes, banks, names))
        return;
    Fuzz::check(!banks.isEmpty() && banks.size() == names.size(), "a collection without banks, or without a name per bank");
    for (const QByteArray &b : banks)
        Fuzz::check(b.size() == PhantomClass::BankSize, "a collection bank that is not 65,536 bytes");
    for (const QString &n : names)
        Fuzz::check(!n.trimmed().isEmpty() && !n.contains(u'\r') && !n.contains(u'\n'), "a bank name that cannot be saved", n);
    PhantomClass collection;
    collection.DATA = banks;
    collection.BANK_NAME = names;
    collection.uCount = banks.size() - 1;
    const QByteArray saved = collection.collectionBytes();
    QList<QByteArray> banksAgain;
    QStringList namesAgain;
    Fuzz::check(PhantomClass::parseCollection(saved, banksAgain, namesAgain), "the collection's own bytes were refused");
    const QString difference = describeDifference(banks, names, banksAgain, namesAgain);
    Fuzz::check(difference.isEmpty(), "collection save and load differ", difference);
}

void loadAsStore(const QByteArray &bytes)
{
    const QString path = Fuzz::dataFolder() + kStore;
    Fuzz::removeDataFile(kStore + QStringLiteral(".bad"));
    Fuzz::putDataFile(kStore, bytes);
    Fuzz::clearNotices();
    FileH::makePhC();
    PhantomClass &first = FileH::PhC();
    QList<QByteArray> banks;
    QStringList names;
    const bool isCollection = PhantomClass::parseCollection(bytes, banks, names);
    if (!isCollection) {
        if (bytes.isEmpty())
            return;
        QFile kept(path + QStringLiteral(".bad"));
        Fuzz::check(kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes, "a store that is no whole collection was not kept aside as it was");
        // The store without its marker ("endofbanks") was cut short: its whole banks of 65,536
        // bytes are taken as they stand, named "BANK 1", "BANK 2", …
        if (bytes.contains("endofbanks") || bytes.size() < PhantomClass::BankSize)
            return;
        QList<QByteArray> whole;
        QStringList numbered;
        for (qsizetype at = 0; at + PhantomClass::BankSize <= bytes.size(); at += PhantomClass::BankSize) {
            whole << bytes.mid(at, PhantomClass::BankSize);
            numbered << QStringLiteral("BANK %1").arg(whole.size());
        }
        const QString difference = describeDifference(whole, numbered, first.DATA, first.BANK_NAME);
        Fuzz::check(difference.isEmpty(), "a cut-short store was not read as its whole banks", difference);
        return;
    }
    const QString difference = describeDifference(banks, names, first.DATA, first.BANK_NAME);
    Fuzz::check(difference.isEmpty(), "the store read at start is not the collection its bytes hold", difference);
    Fuzz::check(first.PreSave_PHANTOM(path), "the phantom store could not be written");
    Fuzz::clearNotices();
    FileH::makePhC();
    const QString again = describeDifference(banks, names, FileH::PhC().DATA, FileH::PhC().BANK_NAME);
    Fuzz::check(again.isEmpty(), "the phantom store differs after a quit and a start", again);
    Fuzz::check(Fuzz::notices().isEmpty(), "the collection's own store was told as damaged", Fuzz::notices().join('|'));
}

void madeCollection(const uint8_t *data, size_t size)
{
    Fuzz::Draw draw(data, size);
    const Collection made = makeCollection(draw);
    PhantomClass written;
    written.uCount = -1;
    for (qsizetype k = 0; k < made.banks.size(); ++k)
        written.add_Bank(made.banks[k], made.names[k]);
    const QByteArray file = layoutOf(made);
    Fuzz::check(written.collectionBytes() == file, "the collection written is not the layout of its banks and names");
    QList<QByteArray> banks;
    QStringList names;
    Fuzz::check(PhantomClass::parseCollection(file, banks, names), "a collection of the layout was refused");
    QString difference = describeDifference(made.banks, made.namesRead, banks, names);
    Fuzz::check(difference.isEmpty(), "the collection read is not the collection written", difference);

    // The quit writes the store, the next start reads it.
    const QString path = Fuzz::dataFolder() + kStore;
    Fuzz::removeDataFile(kStore + QStringLiteral(".bad"));
    Fuzz::check(written.PreSave_PHANTOM(path), "the phantom store could not be written");
    QFile stored(path);
    Fuzz::check(stored.open(QIODevice::ReadOnly) && stored.readAll() == file, "the phantom store is not the layout of its banks and names");
    Fuzz::clearNotices();
    FileH::makePhC();
    difference = describeDifference(made.banks, made.namesRead, FileH::PhC().DATA, FileH::PhC().BANK_NAME);
    Fuzz::check(difference.isEmpty(), "the collection read at start is not the collection stored", difference);
    Fuzz::check(Fuzz::notices().isEmpty(), "the collection's own store was told as damaged", Fuzz::notices().join('|'));
}

} // namespace

void Fuzz::targetSetUp() {}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    PhantomClass two;
    two.uCount = -1;
    QByteArray bank;
    for (int p = 0; p < PhantomClass::Programs; ++p)
        bank += Fuzz::program(QStringLiteral("Phantom %1").arg(p), p);
    two.add_Bank(bank, QStringLiteral("Strings and pads"));
    two.add_Bank(bank, QStringLiteral("B\u00e4sse"));
    const QByteArray file = two.collectionBytes();
    return {
        {QStringLiteral("two-banks-file"), '\0' + Fuzz::fold(file)},
        {QStringLiteral("two-banks-store"), '\1' + Fuzz::fold(file)},
        {QStringLiteral("no-names"), '\0' + Fuzz::fold(file.left(2 * PhantomClass::BankSize + 10))},
        {QStringLiteral("cut-short-store"), '\1' + Fuzz::fold(file.left(PhantomClass::BankSize + 4096))},
        // Made collections: two banks, the second starting with the end marker, under a name
        // that holds it; three banks, one name with a line break.
        {QStringLiteral("made-marker"), QByteArray::fromHex("02" "0001" "03" "41424344" "00" "0004" "30414453" "01"
                                                             "00" "45" "01" "0000" "00" "0002" "f0" "00" "0005" "00")},
        {QStringLiteral("made-three"), QByteArray::fromHex("02" "0002" "00" "61" "00" "0002" "2122" "01" "00" "62" "00" "0003"
                                                            "000000" "01" "01" "6364" "02" "1000" "02" "fffe" "04" "0006"
                                                            "2d2e2f303132" "00" "0003" "07")},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        PhantomClass &p = FileH::PhC();
        p.uCount = -1;
        p.DATA.clear();
        p.BANK_NAME.clear();
    });
    if (size < 1)
        return 0;
    if (data[0] % 3 == 2) {
        madeCollection(data + 1, size - 1);
        return 0;
    }
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 320 * 1024);
    if (data[0] % 3 == 1)
        loadAsStore(bytes);
    else
        loadAsFile(bytes);
    return 0;
}
