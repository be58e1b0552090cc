#pragma once
// Status bytes, controller numbers and NRPN numbers of the MIDI layer.
namespace MidiBytes {

inline constexpr int NoteOff = 0x80;
inline constexpr int NoteOn = 0x90;
inline constexpr int PolyPressure = 0xA0;
inline constexpr int ControlChange = 0xB0;
inline constexpr int ProgramChange = 0xC0;
inline constexpr int ChannelPressure = 0xD0;
inline constexpr int PitchBend = 0xE0;
inline constexpr int SysexStart = 0xF0;
inline constexpr int FirstSystemCommon = 0xF1;
inline constexpr int SysexEnd = 0xF7;
inline constexpr int Clock = 0xF8;
inline constexpr int Start = 0xFA;
inline constexpr int Stop = 0xFC;
inline constexpr int FirstRealTime = 0xF8;
inline constexpr int StatusMask = 0xF0;
inline constexpr int ChannelMask = 0x0F;
inline constexpr int DataMask = 0x7F;
inline constexpr int StatusBit = 0x80;

inline constexpr int CcDataEntryMsb = 6;
inline constexpr int CcVolume = 7;
inline constexpr int CcBankSelectLsb = 32;
inline constexpr int CcDataEntryLsb = 38;
inline constexpr int CcNrpnLsb = 98;
inline constexpr int CcNrpnMsb = 99;
inline constexpr int CcAllNotesOff = 123;

inline constexpr int NrpnMax = 16383;          // 14 bits
inline constexpr int NrpnRegisterUnset = 255;  // "no number received yet"
inline constexpr int NrpnFirstGlobal = 4096;
inline constexpr int NrpnSeqPlay = 4198;
inline constexpr int NrpnSeqRecord = 4199;
inline constexpr int NrpnGlobalMidiChannel = 4098;
inline constexpr int LastVoiceSlot = 188;      // slots above are sequencer bytes

inline constexpr int MaxBank = 31;
inline constexpr int MaxProgram = 15;
inline constexpr int MaxChannel = 15;
// The longest SysEx message taken in: one that grows past it is dropped up to the next status
// byte. The longest the instrument sends is a program dump (4695 bytes): this leaves room for
// about fourteen of them.
inline constexpr int MaxSysexSize = 64 * 1024;

} // namespace MidiBytes
