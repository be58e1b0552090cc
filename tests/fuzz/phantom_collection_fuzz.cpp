// The phantom bank collection: a collection file (Load Bank Collection) and the store read at
// start ("rir5phantombanks.dat"). Whatever the bytes, a collection is taken whole or not at all,
// and one that was taken saves into bytes that read back as the same banks under the same names;
// a store that is not a whole collection is kept aside byte for byte, never silently dropped, and
// one cut short is read as the whole banks it holds.
//
// Input: one byte choosing the road (0: the file's parse, 1: the store at start, then written
// at quit and read at the next start), then the file in the compact form.
#include "fuzz/support/FuzzSupport.h"

#include "phantom/FileH.h"
#include "phantom/PhantomClass.h"

#include <QFile>

namespace {

const QString kStore = QStringLiteral("rir5phantombanks.dat");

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
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 320 * 1024);
    if (data[0] & 1)
        loadAsStore(bytes);
    else
        loadAsFile(bytes);
    return 0;
}
