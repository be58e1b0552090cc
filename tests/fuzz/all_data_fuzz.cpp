// The all-banks data: a ".rir5" file opened with Load All Data (a raw image of 32 banks, or a
// "rir-5   Data" container of 32 or 16 banks) and the bank memory's store read at start
// ("RIR5_all_data.dat"). Whatever the bytes, the bank loader gets whole banks, each the bytes of
// the file, or nothing; the store fills the bank memory with whole programs and keeps a store it
// cannot take aside; the bank memory saved (Save All Data, the quit) reads back the same. A store
// of the wrong size gives the bank memory as stated below.
//
// Input: one byte choosing the road (even: the file, odd: the store), then the bytes in the
// compact form.
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StagingBanks.h"

#include "core/App.h"
#include "core/Declaration_Module.h"
#include "sysex/File_Manager.h"
#include "sysex/ZUV_FileL_Module.h"
#include "transfer/Transmit_Support.h"

#include <QFile>

namespace {

constexpr qsizetype kBank = ZUV_FileL_Module::BankBytes;
constexpr qsizetype kImage = ZUV_FileL_Module::ImageBytes;
constexpr qsizetype kProgram = 4096;

// The factory banks (the bank memory when the store gives nothing).
QByteArray &factoryImage()
{
    static QByteArray image;
    return image;
}

// ---- the bank memory a store gives, as this test states it -------------------------------------
// A store of the image's size is the bank memory byte for byte. A shorter one gives its whole
// programs (4096 bytes each) into the first slots, the factory banks the rest; a longer one, or
// one without a whole program, leaves the factory banks.
QByteArray memoryOfStore(const QByteArray &store)
{
    if (store.size() == kImage)
        return store;
    QByteArray memory = factoryImage();
    if (store.size() < kImage) {
        const qsizetype whole = store.size() / kProgram * kProgram;
        memory.replace(0, whole, store.left(whole));
    }
    return memory;
}

// The banks the loader staged, back to back (empty when nothing reached it).
QByteArray openFile(const QString &path)
{
    Fuzz::openIntoStaging(path, &File_Manager::App_Load_ALL_UserData);
    if (Fuzz::bankLoad().calls == 0)
        return {};
    QByteArray banks;
    banks.reserve(kImage);
    for (int b = 0; b < 32 && Fuzz::stagedBank(b); ++b)
        banks += Fuzz::stagedBankBytes(b);
    return banks;
}

// ---- the banks an all-data file gives, as this test states it -------------------------------
// A file of the image's size is the 32 banks as they stand. Otherwise the banks follow the
// file's first "rir-5   Data>" and end at the first "<rir-5   Data" that stands at a program
// boundary after it (a program that starts with the close marker's text cannot be told from the
// marker): 16 or 32 banks are taken, any other number nothing.
QByteArray banksOfFile(const QByteArray &file)
{
    if (file.size() == kImage)
        return file;
    const qsizetype open = file.indexOf("rir-5   Data>");
    if (open < 0)
        return {};
    const qsizetype start = open + 13;
    for (qsizetype at = start; at + 13 <= file.size() && at - start <= kImage; at += 4096) {
        if (file.mid(at, 13) == "<rir-5   Data")
            return at - start == kImage || at - start == kImage / 2 ? file.mid(start, at - start) : QByteArray();
    }
    return {};
}

void throughFile(const QByteArray &bytes)
{
    Fuzz::putDataFile(QStringLiteral("opened.rir5"), bytes);
    const QByteArray banks = openFile(Fuzz::dataFolder() + QStringLiteral("opened.rir5"));
    const QByteArray wanted = banksOfFile(bytes);
    Fuzz::check(banks == wanted, wanted.isEmpty() ? "a file that is no all-data file reached the bank loader"
                                                  : "the staged banks are not the banks the file holds",
                QStringLiteral("%1 bytes of banks wanted, %2 staged").arg(wanted.size()).arg(banks.size()));
    if (banks.isEmpty())
        return;
    Fuzz::check(Fuzz::bankLoad().calls == 1, "one file reached the bank loader more than once");
    if (banks.size() != kImage)
        return;
    // Save All Data writes the bank memory; that file opens as the same banks.
    Declaration_Module::FillFromAllData(banks);
    const QString saved = Fuzz::dataFolder() + QStringLiteral("saved.rir5");
    Fuzz::answerDialogWith(saved);
    File_Manager::App_Save_ALL_UserData();
    Fuzz::check(openFile(saved) == banks, "all-data save and open differ");
}

void throughStore(const QByteArray &bytes)
{
    const QString name = Declaration_Module::Data_All_File_Name();
    Fuzz::removeDataFile(name + QStringLiteral(".bad"));
    Fuzz::putDataFile(name, bytes);
    Fuzz::clearNotices();
    App::Load_Bank_Memory();
    const QByteArray memory = Declaration_Module::AllBankBytes();
    Fuzz::check(memory.size() == kImage, "the bank memory is not whole after the start");
    if (!bytes.isEmpty())
        Fuzz::check(memory == memoryOfStore(bytes), bytes.size() == kImage ? "a whole store was not taken byte for byte"
                                                                           : "a store of the wrong size did not give its whole programs and the factory banks");
    if (bytes.size() == kImage) {
        Fuzz::check(Fuzz::notices().isEmpty(), "a whole store was told as damaged", Fuzz::notices().join('|'));
    } else if (!bytes.isEmpty()) {
        Fuzz::check(!Fuzz::notices().isEmpty(), "a store of the wrong size was taken without a word");
        QFile left(Fuzz::dataFolder() + name);
        Fuzz::check(QFile::exists(Fuzz::dataFolder() + name + QStringLiteral(".bad"))
                        || (left.open(QIODevice::ReadOnly) && left.readAll() == bytes),
                    "a store of the wrong size was neither kept aside nor left as it was");
    }
    // The quit writes the bank memory; the next start reads the same.
    Fuzz::check(ZUV_FileL_Module::PreSave_ALL(false), "the bank memory could not be written");
    Fuzz::clearNotices();
    Declaration_Module::InitBankMemory();
    App::Load_Bank_Memory();
    Fuzz::check(Declaration_Module::AllBankBytes() == memory, "the bank memory differs after a quit and a start");
    Fuzz::check(Fuzz::notices().isEmpty(), "the bank memory's own store was told as damaged", Fuzz::notices().join('|'));
}

} // namespace

void Fuzz::targetSetUp()
{
    Fuzz::wireBankLoader();
    Declaration_Module::FillBankMemory(QByteArray());
    factoryImage() = Declaration_Module::AllBankBytes();
    Declaration_Module::InitBankMemory();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    Declaration_Module::InitBankMemory();
    for (int b = 0; b < 32; b += 5)
        Declaration_Module::RA5_PROG(b, b % 16).SetData(Fuzz::program(QStringLiteral("All data %1").arg(b), b % 16));
    const QByteArray image = Declaration_Module::AllBankBytes();
    Declaration_Module::RA5_PROG(3, 7).SetData(Fuzz::program(QStringLiteral("<rir-5   Data"), 2));
    const QByteArray named = Declaration_Module::AllBankBytes();
    using namespace ZUV_FileL_Module;
    return {
        {QStringLiteral("raw-image"), '\0' + Fuzz::fold(image)},
        {QStringLiteral("container-32"), '\0' + Fuzz::fold(makeContainer(TagData, image))},
        {QStringLiteral("container-16"), '\0' + Fuzz::fold(makeContainer(TagData, image.left(kImage / 2)))},
        // A program named with the close marker's text, inside a container of 16 banks.
        {QStringLiteral("container-marker-name"), '\0' + Fuzz::fold(makeContainer(TagData, named.left(kImage / 2)))},
        {QStringLiteral("store"), '\1' + Fuzz::fold(image)},
        {QStringLiteral("store-cut-short"), '\1' + Fuzz::fold(image.left(5 * 4096 + 100))},
        {QStringLiteral("store-cut-at-a-program"), '\1' + Fuzz::fold(image.left(5 * 4096))},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        Transmit_Support::clearAll();
    });
    if (size < 1)
        return 0;
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, ZUV_FileL_Module::ImageBytes + 64 * 1024);
    if (data[0] & 1)
        throughStore(bytes);
    else
        throughFile(bytes);
    return 0;
}
