// The main window's File, Edit and MIDI commands whose work is done by the program model, the
// SysEx layer and the MIDI layer. Commands of windows that do not exist yet (library, phantom
// banks, bank transfer, write dialog) are not offered.
#include "mainwindow/EditX.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "midi/MIDI_Module.h"
#include "midi/ui/DebugWin.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "sysex/ui/M_REC.h"

#include <QMenu>

namespace EditX {

namespace {

// Receive types of the bank-receive window: 0..15 one user bank, 33 the user banks,
// 44 the factory banks, 55 all banks.
constexpr int ReceiveUserBanks = 33;
constexpr int ReceiveFactoryBanks = 44;
constexpr int ReceiveAllBanks = 55;
constexpr int UserBanks = 16;
constexpr int GroupArp = 15;

QString userBankText(int bank)
{
    return QStringLiteral("Program Bank ") + Declaration_Module::FormatBankSmall(bank);
}

} // namespace

void Window::addFileCommands(QMenu *file)
{
    file->addAction(QStringLiteral("Load Single Program"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                    &Window::_ProgramLoadSingleProgram_Action);
    file->addAction(QStringLiteral("Save Single Program"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                    &Window::_ProgramSaveSingleProgram_Action);
    file->addSeparator();
    file->addAction(QStringLiteral("Save All Data as SysEx File"), this,
                    &Window::_FileSaveAllDataasSysexfile_Action);
    QMenu *saveBank = file->addMenu(QStringLiteral("Save Program Bank"));
    for (int bank = 0; bank < UserBanks; ++bank)
        saveBank->addAction(userBankText(bank), this, [this, bank] { _SaveProgramBankFrom_Action(bank); });
    file->addSeparator();
}

void Window::addEditMenu(QMenu *edit)
{
    edit->addAction(QStringLiteral("Copy Arp"), this, &Window::_EditCopyArp_Action);
    edit->addAction(QStringLiteral("Paste Arp"), this, &Window::_EditPasteArp_Action);
    edit->addSeparator();
    edit->addAction(QStringLiteral("Initialize Program"), QKeySequence(Qt::CTRL | Qt::Key_I), this,
                    &Window::_EditInitializeProgram_Action);
}

void Window::addMidiMenu(QMenu *midi)
{
    midi->addAction(QStringLiteral("MIDI Setup"), QKeySequence(Qt::CTRL | Qt::Key_M), this,
                    &Window::_meuMIDISet_Action);
    midi->addSeparator();
    midi->addAction(QStringLiteral("Receive Current Program"), QKeySequence(Qt::CTRL | Qt::Key_R), this,
                    &Window::_MIDIReceiveCurrentProgram_Action);
    midi->addAction(QStringLiteral("Transmit Current Program"), QKeySequence(Qt::CTRL | Qt::Key_T), this,
                    &Window::_MIDITransmitCurrentProgram_Action);
    midi->addSeparator();
    QMenu *receive = midi->addMenu(QStringLiteral("Receive Bank"));
    receive->addAction(QStringLiteral("User Program Banks"), this, [this] { _ReceiveBank_Action(ReceiveUserBanks); });
    receive->addAction(QStringLiteral("Factory Program Banks"), this,
                       [this] { _ReceiveBank_Action(ReceiveFactoryBanks); });
    receive->addAction(QStringLiteral("All RIR-5 Banks"), this, [this] { _ReceiveBank_Action(ReceiveAllBanks); });
    receive->addSeparator();
    for (int bank = 0; bank < UserBanks; ++bank)
        receive->addAction(userBankText(bank), this, [this, bank] { _ReceiveBank_Action(bank); });
    midi->addSeparator();
    midi->addAction(QStringLiteral("Debug Window"), this, &Window::_Debug_Window_Action);
}

void Window::addVoiceMenu(QMenu *voice)
{
    // Each item flips one on/off switch of the edit program through its panel control, which
    // sends the change as any panel change does.
    const std::pair<const char *, void (*)()> switches[] = {
        {"EFFECT", MIDI_Module::Toggle_V_FX},     {"REVERB", MIDI_Module::Toggle_V_Reverb},
        {nullptr, nullptr},
        {"OSC 1", MIDI_Module::Toggle_V_Osc1},    {"OSC 2", MIDI_Module::Toggle_V_Osc2},
        {"SUB", MIDI_Module::Toggle_V_Sub},       {"NOISE", MIDI_Module::Toggle_V_Noise},
        {nullptr, nullptr},
        {"BANDPASS", MIDI_Module::Toggle_V_BP},
        {nullptr, nullptr},
        {"UNISON", MIDI_Module::Toggle_V_Unison}, {"PORTAMENTO", MIDI_Module::Toggle_V_Portam},
    };
    int key = 1;
    for (const auto &[text, toggle] : switches) {
        if (!text) {
            voice->addSeparator();
            continue;
        }
        voice->addAction(QString::fromLatin1(text), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + key++)), this, toggle);
    }
}

void Window::addSequencerCommands(QMenu *seq)
{
    seq->addSeparator();
    seq->addAction(QStringLiteral("Sequencer Play"), QKeySequence(Qt::Key_F3), this, MIDI_Module::Toggle_SeqPlay);
    seq->addAction(QStringLiteral("Sequencer Record"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3), this,
                   MIDI_Module::Toggle_Record);
    seq->addSeparator();
    seq->addAction(QStringLiteral("Clock Divide"), QKeySequence(Qt::CTRL | Qt::Key_F5), this,
                   MIDI_Module::Toggle_V_ClockDivide);
    seq->addSeparator();
    seq->addAction(QStringLiteral("Copy Sequencer"), this, &Window::_EditCopySequencer_Action);
    seq->addAction(QStringLiteral("Paste Sequencer"), this, &Window::_EditPasteSequencer_Action);
    seq->addSeparator();
    seq->addAction(QStringLiteral("Arp On/Off"), QKeySequence(Qt::Key_F4), this, MIDI_Module::Toggle_Arp);
    seq->addAction(QStringLiteral("Arp Relatch"), QKeySequence(Qt::CTRL | Qt::Key_F6), this,
                   MIDI_Module::Toggle_Relatch_Arp);
    seq->addAction(QStringLiteral("Arp Octave"), QKeySequence(Qt::CTRL | Qt::Key_F7), this,
                   MIDI_Module::Toggle_V_Arp_Octave);
    seq->addAction(QStringLiteral("Arp Repeat"), QKeySequence(Qt::CTRL | Qt::Key_F8), this,
                   MIDI_Module::Toggle_V_Arp_repeat);
    seq->addAction(QStringLiteral("Arp Mode"), QKeySequence(Qt::CTRL | Qt::Key_F9), this,
                   MIDI_Module::Toggle_V_Arp_mode);
}

void Window::_EditCopySequencer_Action()
{
    Declaration_Module::EVL_EDIT.Copy_Sequencer_Data();
}

void Window::_EditPasteSequencer_Action()
{
    // Before any copy the clipboard is empty and nothing happens.
    if (Declaration_Module::SEQ_COPY.OK())
        Declaration_Module::EVL_EDIT.Paste_Sequencer(Declaration_Module::SEQ_COPY, false, true, true);
}

void Window::_ProgramLoadSingleProgram_Action()
{
    File_Manager::Load_RAM_Program_As();
}

void Window::_ProgramSaveSingleProgram_Action()
{
    // The program is saved as the instrument holds it: the edit-buffer answer is written to the
    // file the user chooses.
    ZUV_MIDI_Module::req_DUMP_toSAVE();
}

void Window::_FileSaveAllDataasSysexfile_Action()
{
    Files_Module::Save_Sysex_As(QStringLiteral("RIR-5 All Banks.syx"), ZUV_FileL_Module::SaveAllBanksasSysexFile());
}

void Window::_SaveProgramBankFrom_Action(int bank)
{
    File_Manager::Save_Single_Bank_As(bank, QStringLiteral("RIR-5 Bank ") + Declaration_Module::FormatBankSmall(bank));
}

void Window::_EditCopyArp_Action()
{
    Declaration_Module::EVL_EDIT.Copy_Fun_Group(GroupArp);
}

void Window::_EditPasteArp_Action()
{
    Declaration_Module::EVL_EDIT.Paste_Arp(true, true);
}

void Window::_EditInitializeProgram_Action()
{
    // No question: the new program becomes the edit program, is shown and goes out at once.
    QVL_PROGRAM fresh;
    fresh.INITIALIZE();
    QVL_PROGRAM::Send_Edit_Program(fresh, true);
}

void Window::_meuMIDISet_Action()
{
    MIDI_Module::Show_MIDI_Setup();
}

void Window::_MIDIReceiveCurrentProgram_Action()
{
    ZUV_MIDI_Module::Dump_Request(kRequestEditBuffer, 0, 0);
}

void Window::_MIDITransmitCurrentProgram_Action()
{
    QVL_PROGRAM::Send_Edit_Program(Declaration_Module::EVL_EDIT, false);
}

void Window::_ReceiveBank_Action(int receiveType)
{
    M_REC::ShowREC(receiveType);
}

void Window::_Debug_Window_Action()
{
    if (DebugWin *window = DebugWin::instance()) {
        window->show();
        window->raise();
    }
}

} // namespace EditX
