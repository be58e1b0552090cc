#pragma once
// Byte layout of the 4096-byte program record. Byte n holds parameter n; the name, category and
// sequencer areas sit at fixed offsets. Every reader and writer of a record uses these names.
//
//   0..158    voice parameters (34/35 cutoff low/high, 38/39 filter state low/high)
//   159..178  name, 20 printable ASCII bytes padded with blanks
//   179       category 0..15
//   180..182  key split LEDs and split note
//   183..187  arpeggiator on, mode, octave, repeat, relatch
//   188       sequencer on
//   189       sequence length in steps (1..64)
//   190..229  rest flags   (5 tracks x 8 bytes, one bit per step)
//   230..269  tie flags    (5 tracks x 8 bytes)
//   270..589  step notes   (5 tracks x 64)
//   590..909  step velocities (5 tracks x 64)
//   910..4095 carried unchanged

namespace ProgramLayout {

inline constexpr int RecordSize = 4096;

inline constexpr int CutOffLow = 34;
inline constexpr int CutOffHigh = 35;
inline constexpr int CutOffMax = 1023;
inline constexpr int FilterStateLow = 38;
inline constexpr int FilterStateHigh = 39;
inline constexpr int FilterStateMax = 511;
inline constexpr int EffectType = 43;
inline constexpr int EffectSync = 47;
inline constexpr int EffectOn = 42;
inline constexpr int ReverbOn = 50;
inline constexpr int UnisonOn = 97;
inline constexpr int Tempo = 157;
inline constexpr int TempoMin = 30;
inline constexpr int TempoMax = 250;
inline constexpr int ClockDivide = 158;

inline constexpr int NameStart = 159;
inline constexpr int NameLength = 20;
inline constexpr int NameEnd = NameStart + NameLength - 1; // 178
inline constexpr int NameCharMin = 32;
inline constexpr int NameCharMax = 126;
inline constexpr int Category = 179;
inline constexpr int CategoryMax = 15;

inline constexpr int SplitLed1 = 180;
inline constexpr int SplitLed2 = 181;
inline constexpr int SplitNote = 182;
inline constexpr int ArpOn = 183;
inline constexpr int ArpMode = 184;
inline constexpr int ArpOctave = 185;
inline constexpr int ArpRepeat = 186;
inline constexpr int ArpRelatch = 187;
inline constexpr int SeqOn = 188;
inline constexpr int SeqLength = 189;

inline constexpr int SeqRestFlags = 190;
inline constexpr int SeqTieFlags = 230;
inline constexpr int SeqStepNotes = 270;
inline constexpr int SeqStepVels = 590;
inline constexpr int SeqEnd = 909;          // last byte of the sequencer block
inline constexpr int SeqTracks = 5;
inline constexpr int SeqSteps = 64;
inline constexpr int SeqFlagBytesPerTrack = 8;

inline constexpr int VoiceInitEnd = 187;    // Initialize_Voice copies 0..187
inline constexpr int SeqCopyStart = 189;    // sequencer copy, paste and Initialize_Seq: 189..4095
inline constexpr int VoiceParamCount = 189; // parameters 0..188 go through the voice change path

// Envelope parameters: 79..88, even/odd pairs for envelope 1 (odd) and 2 (even).
inline constexpr int EnvAFirst = 79;
inline constexpr int EnvBFirst = 80;
inline constexpr int EnvLast = 88;

} // namespace ProgramLayout
