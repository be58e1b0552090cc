// Feeds arbitrary bytes to the incoming SysEx dispatcher as one joined message (F0 … F7, as the
// parser delivers it) and as the raw bytes themselves; also through the file splitters and the
// single-program loader. Nothing may read past a message, crash, or leave the guard raised.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_FileL_Module.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "sysex/ZUV_Zip.h"
#include "sysex/ZZZZZ.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

namespace {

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
    ZZZZZ::setQuestionBox(&box);
    // The editor builds the catalogue before any MIDI arrives; the panel redisplay needs it.
    ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    Ror_2_Module::Load_P12_Parameters();
    Declarations::QHEAD = Declarations::defaultHeader();
    Declaration_Module::InitBankMemory();
    Declaration_Module::EVL_EDIT.INITIALIZE();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUpOnce();
    if (size > 16384)
        return 0;
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte steers a few choices so the dump paths are reached often.
    const int mode = size > 0 ? data[0] % 4 : 0;
    Program_Module::Receive_ON = mode == 3;

    Program_Module::MIDIExclRec(raw);
    QByteArray joined = QByteArray(1, char(0xF0)) + raw + QByteArray(1, char(0xF7));
    Program_Module::MIDIExclRec(joined);
    if (mode == 1 && size >= 4) {
        // Stretch the input to a dump's exact length so the unpacking and slot checks run.
        QByteArray dump = Declarations::defaultHeader() + raw;
        dump[3] = char(raw.at(1) & 1 ? 0x02 : 0x03);
        dump.resize(dump.at(3) == 0x02 ? ZUV_Zip::kProgramDumpSize : ZUV_Zip::kEditDumpSize, char(raw.at(2)));
        dump[dump.size() - 1] = char(0xF7);
        Program_Module::MIDIExclRec(dump);
    }
    if (mode == 2) {
        ZUV_FileL_Module::SortSysexFile(raw);
        ZUV_FileL_Module::Load_Program_Single_File(raw);
        ZUV_FileL_Module::containerPayload(ZUV_FileL_Module::TagLibrary, raw);
    }
    ZUV_MIDI_Module::clearFollowUps();
    if (Declarations::GONOT)
        std::abort();
    if (Declaration_Module::EVL_EDIT.Data().size() != ZUV_Zip::kProgramSize)
        std::abort();
    return 0;
}
