#pragma once
// The parameter catalogue: one descriptor per program byte (ParV), the map from NRPN number to
// parameter (PAMP), the panel function controls, and the value texts of every display kind.
#include "params/QvLOtherCont.h"
#include "params/QvLVirCont.h"

#include <QString>
#include <array>
#include <memory>

namespace Ror_2_Module {

constexpr qint64 ParameterCount = 4096;   // places 0..4095 hold a descriptor, 4096 stays empty
constexpr qint64 PampSize = 5001;         // NRPN numbers 0..5000
constexpr qint64 NrpnNameFallback = 0;    // the NRPN that maps to a name character
constexpr qint64 NameFallbackParameter = 173;
constexpr qint64 ProgramButtonCount = 16;

// Descriptor n of parameter n (= byte n of the program). Filled by Load_P12_Parameters;
// never replaced afterwards. Place 4096 is empty.
extern std::array<std::unique_ptr<QvLVirCont>, ParameterCount + 1> ParV;
// NRPN number -> parameter number; -1 where no parameter answers.
extern std::array<qint64, PampSize> PAMP;

// Builds ParV and PAMP (runs RIR_5_Module::ConstructPar in between). Called once at start;
// a second call resets and rebuilds the same descriptor objects.
void Load_P12_Parameters();

// Safe look-ups: nullptr / -1 outside the tables.
QvLVirCont *Par(qint64 n);
qint64 ParameterForNrpn(qint64 nrpn);
// A received value for parameter n, clamped to the descriptor's range (a name character to
// 32..126). n outside 0..4095 gives the value unchanged.
qint64 ClampReceived(qint64 n, qint64 value);

// Panel function controls, created by the catalogue's builders.
extern std::unique_ptr<QvLOtherCont> VolCntr;
extern std::unique_ptr<QvLOtherCont> SeqPlayCntr;
extern std::unique_ptr<QvLOtherCont> SeqRecCntr;
extern std::unique_ptr<QvLOtherCont> TapCntr;
extern std::unique_ptr<QvLOtherCont> HoldCntr;
extern std::unique_ptr<QvLOtherCont> FactCntr;
extern std::unique_ptr<QvLOtherCont> BankCntr;
extern std::unique_ptr<QvLOtherCont> ManCntr;
extern std::array<std::unique_ptr<QvLOtherCont>, ProgramButtonCount> ProgCntr;

// The editor arrangement last shown (written by Group_Module::ArrangeEdit).
extern qint64 DispIndex;

// --- Value texts (pure functions; the empty text means "no text for this value")
QString SndValDes(qint64 kind, qint64 value);
QString ValDes_GlideMode(qint64 v);
QString ValDes_LfoShape(qint64 v);
QString ValDes_LfoFrqSync(qint64 v);
QString ValDes_Destination(qint64 v);
QString ValDes_Sources(qint64 v);
QString ValDes_uKeyAss(qint64 v);
QString ValDes_arpmode(qint64 v);
QString ValDes_arpTimeSig(qint64 v);
QString ValDes_FX_type1(qint64 v);

// Value-display kinds (Param).
namespace Disp {
constexpr qint64 Number = 0;
constexpr qint64 ArpMode = 2;
constexpr qint64 ArpOctave = 3;
constexpr qint64 ArpRepeat = 4;
constexpr qint64 ClockDivide = 5;
constexpr qint64 Tempo = 6;
constexpr qint64 Destination = 7;
constexpr qint64 GlideMode = 9;
constexpr qint64 LfoSync = 10;
constexpr qint64 LfoShape = 11;
constexpr qint64 OnOff = 12;
constexpr qint64 OscNote = 13;
constexpr qint64 Source = 17;
constexpr qint64 KeyAssign = 19;
constexpr qint64 Minus127 = 21;
constexpr qint64 UnisonVoices = 191;
constexpr qint64 Detune = 223;
constexpr qint64 EffectType = 400;
constexpr qint64 OverdriveMix = 444;
constexpr qint64 EnvRepeat = 484;
constexpr qint64 NoiseType = 555;
constexpr qint64 UpTo12 = 556;
constexpr qint64 UpTo24 = 557;
constexpr qint64 FilterState = 572;
} // namespace Disp

} // namespace Ror_2_Module
