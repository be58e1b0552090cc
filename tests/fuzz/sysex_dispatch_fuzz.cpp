// Feeds arbitrary bytes to the incoming SysEx dispatcher as one joined message (F0 … F7, as the
// parser delivers it) and as the raw bytes themselves; also through the file splitters and the
// single-program loader. Nothing may read past a message, crash, or leave the guard raised.
//
// Every message handed over lives in a heap block of exactly its own length (QByteArray's own
// storage keeps a spare terminating byte), so AddressSanitizer reports a read one byte past it.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "sysex/BankReceiveRun.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_FileL_Module.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"
#include "core/QVL_PROGRAM.h"
#include "fuzz/support/Seeds.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

BankReceiveRun *g_run = nullptr;
ScriptedQuestionBox *g_box = nullptr;

void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static int argc = 1;
    static char name[] = "sysex_dispatch_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static ScriptedQuestionBox box(QuestionBox::Cancel);
    g_box = &box;
    ZZZZZ::setQuestionBox(&box);
    Services::sendSysex = [](const QByteArray &) { return true; };
    // The editor builds the catalogue before any MIDI arrives; the panel redisplay needs it.
    ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    Ror_2_Module::Load_P12_Parameters();
    Declarations::QHEAD = Declarations::defaultHeader();
    Declaration_Module::InitBankMemory();
    Declaration_Module::EVL_EDIT.INITIALIZE();
    // A bank receive of all banks, so that dumps received during a run drive its chain.
    static BankReceiveRun run;
    g_run = &run;
}

// A copy of `bytes` in a block of exactly its length, wrapped without a copy.
class ExactMessage
{
public:
    explicit ExactMessage(const QByteArray &bytes)
        : m_block(static_cast<char *>(std::malloc(size_t(bytes.size()) + (bytes.isEmpty() ? 1 : 0))))
    {
        if (!bytes.isEmpty())
            std::memcpy(m_block.get(), bytes.constData(), size_t(bytes.size()));
        m_view = QByteArray::fromRawData(m_block.get(), bytes.size());
    }
    const QByteArray &bytes() const { return m_view; }

private:
    struct Free
    {
        void operator()(char *p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> m_block;
    QByteArray m_view;
};

void dispatch(const QByteArray &message)
{
    const ExactMessage exact(message);
    Program_Module::MIDIExclRec(exact.bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUpOnce();
    if (size > 16384)
        return 0;
    // libFuzzer's own buffer is exactly `size` bytes long.
    const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte steers a few choices so the dump paths are reached often.
    const int mode = size > 0 ? data[0] % 4 : 0;
    if (mode == 3 && size > 1) {
        // A run of the type named by the second byte (one bank, user, factory, all, or none).
        static const qint64 kTypes[] = {0, 15, 16, 31, BankReceiveRun::AllUserBanks, BankReceiveRun::AllFactoryBanks,
                                        BankReceiveRun::AllBanks, 40};
        g_run->ShowREC(kTypes[data[1] % 8]);
    }

    Program_Module::MIDIExclRec(raw);
    dispatch(QByteArray(1, char(0xF0)) + raw + QByteArray(1, char(0xF7)));
    if ((mode == 1 || mode == 3) && size >= 4) {
        // Stretch the input to a dump's exact length so the unpacking and slot checks run.
        QByteArray dump = Declarations::defaultHeader() + raw;
        dump[3] = char(raw.at(1) & 1 ? 0x02 : 0x03);
        dump.resize(dump.at(3) == 0x02 ? ZUV_Zip::kProgramDumpSize : ZUV_Zip::kEditDumpSize, char(raw.at(2)));
        dump[dump.size() - 1] = char(0xF7);
        dispatch(dump);
    }
    if (mode == 2) {
        ZUV_FileL_Module::SortSysexFile(raw);
        ZUV_FileL_Module::Load_Program_Single_File(raw);
        ZUV_FileL_Module::containerPayload(ZUV_FileL_Module::TagLibrary, raw);
        for (const QByteArray &m : ZUV_FileL_Module::SysexCol)
            dispatch(m);
    }
    if (mode == 3)
        g_run->Event_Close();
    ZUV_MIDI_Module::clearFollowUps();
    g_box->clear(); // the box records what it was told: keep the run's memory flat
    if (Declarations::GONOT || Program_Module::Receive_ON)
        std::abort();
    if (Declaration_Module::EVL_EDIT.Data().size() != ZUV_Zip::kProgramSize)
        std::abort();
    for (int b = 0; b < 32; ++b) {
        for (int p = 0; p < 16; ++p) {
            if (Declaration_Module::RA5_PROG(b, p).Data().size() != ZUV_Zip::kProgramSize)
                std::abort();
        }
    }
    return 0;
}

namespace {

QList<Fuzz::Seed> seeds()
{
    setUpOnce();
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.SetNameA(QStringLiteral("Seed program"));
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM_Data(p.GetData(), 3, 7);
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit_Data(p.GetData());
    // The first byte steers (see above): 0 the message alone, 1 also stretched into a dump,
    // 2 also split as a file, 3 also during a bank receive of the type the second byte names.
    return {
        {QStringLiteral("program-dump"), dump},
        {QStringLiteral("edit-dump"), edit},
        {QStringLiteral("file-of-dumps"), QByteArray(1, '\x02') + dump + edit + QByteArray::fromHex("f07e000602f7")},
        {QStringLiteral("bank-receive"), QByteArray::fromHex("0306") + dump},
        {QStringLiteral("global-dump"), QByteArray::fromHex("f0105a0f") + QByteArray(101, '\x01') + char(0xF7)},
        {QStringLiteral("playlist-dump"), QByteArray::fromHex("f0105a5c") + QByteArray(320, '\x02') + char(0xF7)},
        {QStringLiteral("stretched"), QByteArray::fromHex("0103050700")},
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return Fuzz::writeSeedsWhenAsked(*argc, *argv, &seeds) ? 0 : 1;
}
