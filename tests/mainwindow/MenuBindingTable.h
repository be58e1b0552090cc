#pragma once
// Every item name the main window binds, by the bar that carries it, with the answer its handler
// gives (false passes the choice on) and, for an item array, the member chosen.
#include <array>
#include <string_view>

namespace MenuBindingTable {

enum class Bar { Edit, SpeechBank, Globals };

struct Row
{
    Bar bar;
    const char *name;
    bool handled;
    int index = -1; // the member chosen in an item array; -1: a single item
};

inline constexpr bool T = true, F = false;

inline constexpr std::array<Row, 115> kRows{{
    // The editor's bar: File.
    {Bar::Edit, "FileLoadAllRIR5Data", T}, {Bar::Edit, "FileSaveAllRIR5Data", T},
    {Bar::Edit, "FileLoadSysexFile", T}, {Bar::Edit, "FileSaveAllDataasSysexfile", T},
    {Bar::Edit, "FileSaveAppendedBanksasSysExFile", T}, {Bar::Edit, "ProgramLoadSingleProgram", F},
    {Bar::Edit, "ProgramSaveSingleProgram", F}, {Bar::Edit, "LoadProgramBankTo", T, 6},
    {Bar::Edit, "SaveProgramBankFrom", T, 15}, {Bar::Edit, "FileProgramBanks", F},
    {Bar::Edit, "FileRIR5BankManagerLibrarian", T}, {Bar::Edit, "FilePhantomBanks", T},
    {Bar::Edit, "FileProgramBankNames", T}, {Bar::Edit, "FilePreferences", T}, {Bar::Edit, "FileQuit", F},
    // Edit.
    {Bar::Edit, "EditPasteProgram", F}, {Bar::Edit, "EditCopyProgram", T}, {Bar::Edit, "EditWriteProgram", T},
    {Bar::Edit, "EditCopyArp", T}, {Bar::Edit, "EditPasteArp", T}, {Bar::Edit, "EditRenameProgram", T},
    {Bar::Edit, "EditInitializeProgram", T}, {Bar::Edit, "EditSearch", T},
    // MIDI.
    {Bar::Edit, "meuMIDISet", F}, {Bar::Edit, "mueMainSet", F}, {Bar::Edit, "MIDIReceiveCurrentProgram", F},
    {Bar::Edit, "MIDITransmitCurrentProgram", F}, {Bar::Edit, "ReceiveBankProgramUserBanks", T},
    {Bar::Edit, "ReceiveBankProgramFactoryBanks", T}, {Bar::Edit, "ReceiveBankAllRIR5Banks", T},
    {Bar::Edit, "ReceiveBankProgramBank", T, 9}, {Bar::Edit, "TransmitBankUserProgramBanks", T},
    {Bar::Edit, "TransmitBankFactoryProgramBanks", T}, {Bar::Edit, "TransmitBankAllRIR5Banks", T},
    {Bar::Edit, "TransmitBankProgramBank", T, 4},
    // Parameter Groups.
    {Bar::Edit, "ParametersGLIDE", T}, {Bar::Edit, "ParametersOscillators", T},
    {Bar::Edit, "ParametersEnvelopes", T}, {Bar::Edit, "ParametersMODULATION", T},
    // Voice.
    {Bar::Edit, "VoiceEffect", T}, {Bar::Edit, "VoiceReverb", T}, {Bar::Edit, "VoiceOSC1", T},
    {Bar::Edit, "VoiceOSC2", T}, {Bar::Edit, "VoiceSUB", T}, {Bar::Edit, "VoiceNoise", T},
    {Bar::Edit, "VoiceBANDPASS", T}, {Bar::Edit, "VoiceUnison", T}, {Bar::Edit, "VoicePortamento", T},
    // Sequencer.
    {Bar::Edit, "SequencerShowSequencer", T}, {Bar::Edit, "SequencerSequencerPlay", T},
    {Bar::Edit, "SequencerSequencerRecord", T}, {Bar::Edit, "SequencerClockDivide", T, 1},
    {Bar::Edit, "EditCopySequencer", T}, {Bar::Edit, "EditPasteSequencer", T}, {Bar::Edit, "SequencerArpOnOff", T},
    {Bar::Edit, "SequencerArpRelatch", T}, {Bar::Edit, "SequencerArpOctave", T},
    {Bar::Edit, "SequencerArpRepeat", T}, {Bar::Edit, "SequencerArpMode", T},
    // Snap Shots, Sound Generators.
    {Bar::Edit, "SnapShotAddSnapshot", F}, {Bar::Edit, "SnapShotViewSnapShots", F},
    {Bar::Edit, "OptionsProgramGenetics", F}, {Bar::Edit, "OptionsMorpher", F},
    {Bar::Edit, "SoundGeneratorsPatchMaker", T},
    // View.
    {Bar::Edit, "View50", T}, {Bar::Edit, "View75", T}, {Bar::Edit, "View100", T}, {Bar::Edit, "View125", T},
    {Bar::Edit, "View150", T}, {Bar::Edit, "ViewZoomIn", T}, {Bar::Edit, "ViewZoomOut", T},
    // Templates, Options, Help.
    {Bar::Edit, "FileSequencerTemplates", T}, {Bar::Edit, "FileFilterTemplates", T},
    {Bar::Edit, "OptionsSpeechEnable", T}, {Bar::Edit, "DisplayFullScreen", T}, {Bar::Edit, "OptionsVPiano", F},
    {Bar::Edit, "OptionsXYPad", T}, {Bar::Edit, "AppleAbout", T}, {Bar::Edit, "HelpHelpOnLine", F},
    {Bar::Edit, "HelpEditorHomePage", T},
    // The speech bank view's bar: File.
    {Bar::SpeechBank, "File_LoadAll", T}, {Bar::SpeechBank, "File_SaveAll", T},
    {Bar::SpeechBank, "File_LoadSysexFile", T}, {Bar::SpeechBank, "File_SaveAllBanksasSysexFile", T},
    {Bar::SpeechBank, "File_PhantomProgramBanks", F}, {Bar::SpeechBank, "File_Quit", F},
    // Bank.
    {Bar::SpeechBank, "Bank_Copy", F}, {Bar::SpeechBank, "Bank_Paste", T}, {Bar::SpeechBank, "Bank_Rename", T},
    {Bar::SpeechBank, "Bank_Initialize", F}, {Bar::SpeechBank, "Bank_EditProgramFromBank", F},
    {Bar::SpeechBank, "Bank_NewBank", F}, {Bar::SpeechBank, "Bank_LoadUserBank", T},
    {Bar::SpeechBank, "Bank_SaveUserBank", F}, {Bar::SpeechBank, "Bank_Search", T},
    // Librarian.
    {Bar::SpeechBank, "Librarian_Copy", F}, {Bar::SpeechBank, "Librarian_Paste", T},
    {Bar::SpeechBank, "Librarian_Cut", F}, {Bar::SpeechBank, "Librarian_Delete", T},
    {Bar::SpeechBank, "Librarian_Rename", F}, {Bar::SpeechBank, "Librarian_New", F},
    {Bar::SpeechBank, "Librarian_ClearCategory", F}, {Bar::SpeechBank, "Librarian_LoadFile", T},
    {Bar::SpeechBank, "Librarian_Save", T}, {Bar::SpeechBank, "Librarian_LoadSingleProgram", T},
    {Bar::SpeechBank, "Librarian_LoadFromUserBank", T}, {Bar::SpeechBank, "Librarian_AddTopOffspring", F},
    // MIDI, Sound Generators, Help.
    {Bar::SpeechBank, "MIDI_MidiSetup", F}, {Bar::SpeechBank, "MIDI_GlobalSettings", T},
    {Bar::SpeechBank, "MIDI_ReceiveUserBank", F}, {Bar::SpeechBank, "MIDI_TransmitUserBank", F},
    {Bar::SpeechBank, "Generator_Genetics", T}, {Bar::SpeechBank, "Help_About", T},
    {Bar::SpeechBank, "Help_OSUpdate", F},
    // The speech globals view's bar.
    {Bar::Globals, "FileExitGlobals", T},
}};

// Items that run no handler of the window: submenu titles and separators. (The speech bank bar's
// own user-guide item is bound by its view, which lives inside the window.)
inline constexpr const char *kUnbound[] = {"FileLoadProgramBankTo", "FileSaveProgramBank", "MIDIReceiveBank",
                                           "MIDITransmitBank", "UntitledSeparator"};

} // namespace MenuBindingTable
