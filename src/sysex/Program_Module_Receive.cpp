#include "sysex/Program_Module_Receive.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "params/Global_Module.h"
#include "sysex/BankReceiveRun.h"
#include "sysex/File_Manager.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

namespace Program_Module {

bool Receive_ON = false;

namespace {

BankReceiveRun *g_run = nullptr;

constexpr int kMinMessage = 5;            // F0, two header bytes, type, F7
constexpr int kShortReportMax = 15;       // dumps this short are shown to the user
constexpr int kManufacturerAt = 1;
constexpr int kDeviceAt = 2;
constexpr int kTypeAt = 3;
constexpr int kBankAt = 4;
constexpr int kSlotAt = 5;
constexpr unsigned char kSysexStart = 0xF0;
constexpr unsigned char kSysexEnd = 0xF7;
constexpr unsigned char kManufacturer = 0x10;
constexpr unsigned char kDevice = 0x5A;
constexpr unsigned char kUniversalNonRealtime = 0x7E;
constexpr unsigned char kTypeProgramDump = 0x02;
constexpr unsigned char kTypeEditDump = 0x03;
constexpr unsigned char kTypeIdentity = 0x06;
constexpr unsigned char kTypeGlobalDump = 0x0F;
constexpr unsigned char kTypePlayListDump = 0x5C;
constexpr int kGlobalsAt = 5;             // global setting 0 is message byte 5
constexpr int kReceiveLastBank = 31;
constexpr int kReceiveLastSlot = 15;

unsigned char byteAt(const QByteArray &m, int i)
{
    return static_cast<unsigned char>(m.at(i));
}

bool isOurHeader(const QByteArray &m)
{
    return byteAt(m, kManufacturerAt) == kManufacturer && byteAt(m, kDeviceAt) == kDevice;
}

void reportShortDump(const QByteArray &message)
{
    ZZZZZ::Notice(QStringLiteral("PROGRAM EDIT BUFFER DUMP len:( ") + QString::number(message.size())
                  + QStringLiteral(") ") + ZUV_MIDI_Module::Display_Excl(message));
}

void globalDump(const QByteArray &message)
{
    if (!isOurHeader(message))
        return;
    SysexHooks::setOnline();
    SysexHooks::midiSetupSetOnLine();
    // Byte 5 on are globals 0, 1, …: never hand on more than the table of globals holds.
    SysexHooks::globalDump(message.left(kGlobalsAt + int(Global_Module::GlobalSlots)));
    Services::talkNow(QStringLiteral("Global Settings received"));
}

// The answer to an edit-buffer request was made before the instrument took what the editor sent
// after the request. The parameters the panel sent since are put back over it (the instrument
// holds them), and sent again, which changes nothing there but makes sure the two agree; a whole
// program sent since leaves the answer's values out altogether (the screen holds that program
// and the steps after it). Before the follow-ups, so a program written, saved or copied from the
// answer holds them too.
void takeAnswer(QVL_PROGRAM &edit, const QByteArray &record)
{
    const ZUV_MIDI_Module::EditBufferAnswer answer = ZUV_MIDI_Module::editBufferAnswered();
    if (answer.overtaken)
        return;
    edit.SetData(record);
    for (const ZUV_MIDI_Module::KeptStep &step : answer.kept) {
        edit.SetParamChange(step.number, step.value);
        if (step.nrpn >= 0)
            Services::sendNRPN(step.nrpn, step.value);
    }
}

} // namespace

void setBankReceiveRun(BankReceiveRun *run)
{
    g_run = run;
}

BankReceiveRun *bankReceiveRun()
{
    return g_run;
}

void MIDIExclRec(const QByteArray &message)
{
    if (message.size() < kMinMessage)
        return;
    const Declarations::GonotGuard guard;
    const unsigned char type = byteAt(message, kTypeAt);
    if (type == kTypeIdentity && byteAt(message, kManufacturerAt) == kUniversalNonRealtime) {
        ZUV_MIDI_Module::DeviceInq(message);
        return;
    }
    switch (type) {
    case kTypeProgramDump:
        Sound_Dump(message);
        break;
    case kTypeEditDump:
        Panel_Dump(message);
        SysexHooks::setOnline();
        break;
    case kTypeGlobalDump:
        globalDump(message);
        break;
    case kTypePlayListDump:
        if (isOurHeader(message))
            ZUV_MIDI_Module::PlyList_Dump(message);
        break;
    default:
        break;
    }
}

bool isInstrumentDump(const QByteArray &message)
{
    if (message.size() < kMinMessage || byteAt(message, 0) != kSysexStart
        || byteAt(message, int(message.size()) - 1) != kSysexEnd || !isOurHeader(message))
        return false;
    switch (byteAt(message, kTypeAt)) {
    case kTypeProgramDump:
    case kTypeEditDump:
    case kTypeGlobalDump:
    case kTypePlayListDump:
        return true;
    default:
        return false;
    }
}

void Sound_Dump(const QByteArray &message)
{
    if (message.size() <= kShortReportMax) {
        reportShortDump(message);
        return;
    }
    if (message.size() != ZUV_Zip::kProgramDumpSize)
        return;
    const int bank = byteAt(message, kBankAt);
    const int prog = byteAt(message, kSlotAt);
    if (bank > kReceiveLastBank || prog > kReceiveLastSlot)
        return; // addressed outside the banks: nothing changes
    const QByteArray record = ZUV_Zip::UnPackData(message);
    if (record.size() != ZUV_Zip::kProgramSize)
        return;
    QVL_PROGRAM &slot = Declaration_Module::RA5_PROG(bank, prog);
    if (!Receive_ON) {
        Cur_SBn = bank;
        Cur_SPr = prog;
        Declaration_Module::EVL_EDIT.SetData(record);
        slot.SetData(record);
        Services::updateProgramBanks(bank);
        Declaration_Module::EVL_EDIT.Display_Sound();
        return;
    }
    slot.SetData(record);
    if (g_run)
        g_run->programStored(bank, prog, slot.trimName());
}

void Panel_Dump(const QByteArray &message)
{
    if (message.size() != ZUV_Zip::kEditDumpSize) {
        if (message.size() <= kShortReportMax)
            reportShortDump(message);
        return;
    }
    const QByteArray record = ZUV_Zip::UnPackData(message);
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    if (record.size() != QVL_PROGRAM::Size)
        return; // a damaged dump answers nothing
    takeAnswer(edit, record);
    Services::talkNow(QStringLiteral("Received ") + edit.nameText() + QStringLiteral(" program"));

    using namespace ZUV_MIDI_Module;
    if (WRITE_ADD_toLIB) {
        WRITE_ADD_toLIB = false;
        const int category = edit.Cat(); // repairs a category above 15 to 0 first
        SysexHooks::addToLibrary(edit.Data(), category);
    }
    if (WRITE_ADD_toPHAN) {
        WRITE_ADD_toPHAN = false;
        const int category = edit.Cat();
        SysexHooks::addToPhantom(edit.nameText(), category);
    }
    if (WRITE_ADD_toWRITE) {
        WRITE_ADD_toWRITE = false;
        SysexHooks::showWriteDialog();
    }
    if (WRITE_ADD_toCOPY) {
        WRITE_ADD_toCOPY = false;
        SysexHooks::copyToLibraryBuffer(edit.Data());
    }
    if (WRITE_ADD_toSAVE) {
        WRITE_ADD_toSAVE = false;
        File_Manager::Save_Single_Program_As(ZZZZZ::Format_T5_PROGRAM_Edit(edit), edit.trimName());
    }
    edit.Display_Sound();
}

} // namespace Program_Module
