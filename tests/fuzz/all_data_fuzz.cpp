// The all-banks data: a ".rir5" file opened with Load All Data (a raw image of 32 banks, or a
// "rir-5   Data" container of 32 or 16 banks) and the bank memory's store read at start
// ("RIR5_all_data.dat"). Whatever the bytes, the bank loader gets whole banks, each the bytes of
// the file, or nothing; the store fills the bank memory with whole programs and keeps a store it
// cannot take aside; the bank memory saved (Save All Data, the quit) reads back the same.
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

void throughFile(const QByteArray &bytes)
{
    Fuzz::putDataFile(QStringLiteral("opened.rir5"), bytes);
    const QByteArray banks = openFile(Fuzz::dataFolder() + QStringLiteral("opened.rir5"));
    if (banks.isEmpty())
        return;
    Fuzz::check(Fuzz::bankLoad().calls == 1, "one file reached the bank loader more than once");
    Fuzz::check(banks.size() == kImage || banks.size() == kImage / 2, "the bank loader did not get 16 or 32 whole banks");
    // A raw image is the 32 banks as they stand; otherwise the banks follow the file's first
    // "rir-5   Data>" and "<rir-5   Data" follows them.
    if (bytes.size() == kImage) {
        Fuzz::check(bytes == banks, "the staged banks are not the image's bytes");
    } else {
        const qsizetype open = bytes.indexOf("rir-5   Data>");
        Fuzz::check(open >= 0 && bytes.mid(open + 13, banks.size()) == banks
                        && bytes.mid(open + 13 + banks.size(), 13) == "<rir-5   Data",
                    "the staged banks are not the container's bytes");
    }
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
    if (bytes.size() == kImage) {
        Fuzz::check(memory == bytes, "a whole store was not taken byte for byte");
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
    Declaration_Module::InitBankMemory();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    Declaration_Module::InitBankMemory();
    for (int b = 0; b < 32; b += 5)
        Declaration_Module::RA5_PROG(b, b % 16).SetData(Fuzz::program(QStringLiteral("All data %1").arg(b), b % 16));
    const QByteArray image = Declaration_Module::AllBankBytes();
    using namespace ZUV_FileL_Module;
    return {
        {QStringLiteral("raw-image"), '\0' + Fuzz::fold(image)},
        {QStringLiteral("container-32"), '\0' + Fuzz::fold(makeContainer(TagData, image))},
        {QStringLiteral("container-16"), '\0' + Fuzz::fold(makeContainer(TagData, image.left(kImage / 2)))},
        {QStringLiteral("store"), '\1' + Fuzz::fold(image)},
        {QStringLiteral("store-cut-short"), '\1' + Fuzz::fold(image.left(5 * 4096 + 100))},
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
