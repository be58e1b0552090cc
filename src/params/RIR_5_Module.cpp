/*
 * Turns the row tables of CatalogueRows into live descriptors: program parameters in
 * Ror_2_Module::ParV, function controls in their own holders and global settings in
 * Global_Module::MprV. ConstructPar runs the whole build and needs the ParV objects to exist
 * already, while buttons and globals are allocated here. Afterwards two functions change
 * descriptors in place: Reset_Model rebuilds the LFO rows for another model, and
 * AdaptEffectSection fits the effect controls to the effect type, also when QvLVirCont::setValue
 * stores a new type or sync value.
 */
#include "params/RIR_5_Module.h"

#include "params/CatalogueRows.h"
#include "params/Global_Module.h"
#include "params/ModelSelect.h"
#include "params/ParamHooks.h"
#include "params/Ror_2_Module.h"

#include <array>

namespace RIR_5_Module {

namespace {

using CatalogueRows::ButtonRow;
using CatalogueRows::ParRow;

// Program bytes described outside the section builders.
constexpr qint64 FirstNameChar = 159;
// Twenty name bytes, 159 to 178, directly followed by the category byte at 179.
constexpr qint64 LastNameChar = 178;
constexpr qint64 NameSection = 100;
// 32 to 126 is the printable ASCII range, so clamping a name byte keeps control characters out.
constexpr qint64 NameCharMin = 32;
constexpr qint64 NameCharMax = 126;
constexpr qint64 CategoryParameter = 179;
constexpr qint64 CategorySection = 101;
constexpr qint64 CategoryMax = 127;
constexpr qint64 SequencerGroup = 22;
constexpr qint64 SeqOnParameter = 188;
// The sequencer switch travels under this number instead of its parameter number 188.
constexpr qint64 SeqOnNrpn = 4198;
constexpr qint64 SeqLengthParameter = 189;
constexpr qint64 SeqLengthMax = 64;
constexpr qint64 FirstLfoParameter = 58;
constexpr qint64 LastLfoParameter = 73;

// Dereferences without a check, so the number has to be a valid index whose object exists.
// AdaptEffectSection tests with Par first because it can run before the build.
QvLVirCont &slot(qint64 n)
{
    return *Ror_2_Module::ParV[size_t(n)];
}

// Fills an existing slot rather than replacing it, so pointers to the descriptor survive a
// rebuild. Long name, group and label flag are written only when the row has them; a second build
// over the same slot keeps what an earlier row set there.
void buildRow(const ParRow &r)
{
    QvLVirCont &d = slot(r.no);
    d.InitializeMe(r.no, r.section, QString::fromLatin1(r.label), r.left, r.top, r.width, r.height,
                   r.min, r.max, r.kind, r.disp);
    if (r.longName)
        d.altLabel = QString::fromLatin1(r.longName);
    if (r.group != CatalogueRows::NoGroup)
        d.Group = r.group;
    if (r.flags & CatalogueRows::HasLab)
        d.hasLab = true;
    if (r.flags & CatalogueRows::Hidden)
        d.Visible = false;
}

void buildRows(std::span<const ParRow> rows)
{
    for (const ParRow &r : rows)
        buildRow(r);
}

// Code and left edge are passed apart from the row so that all PROGRAM buttons can share one row.
// Unlike buildRow this makes a new object and destroys the holder's old one, so no pointer to that
// may be kept across a build.
void buildButton(std::unique_ptr<QvLOtherCont> &holder, const ButtonRow &r, qint64 code, qint64 left)
{
    holder = std::make_unique<QvLOtherCont>();
    holder->InitializeMe(code, r.section, QString::fromLatin1(r.caption), left, r.top, r.width,
                         r.height, r.min, r.max, r.kind, r.disp);
}

void buildButton(std::unique_ptr<QvLOtherCont> &holder, const ButtonRow &r)
{
    buildButton(holder, r, r.code, r.left);
}

// Effect section: parameters whose captions, ranges and visibility follow the effect type.
constexpr qint64 FxMiddleKnob = 44;
constexpr qint64 FxLeftKnob = 45;
constexpr qint64 FxRightKnob = 46;
constexpr qint64 FxSyncSwitch = 47;
constexpr qint64 FxSyncRate = 48;
constexpr qint64 FxKnobMax = 255;
constexpr qint64 LastEffectType = 12;
// Types 1 to 4, the two delays and two tapes, are the ones that offer the sync switch.
constexpr qint64 FirstSyncType = 1;
constexpr qint64 LastSyncType = 4;

// The fields follow the panel from left to right, which is 45, 44, 46 and not the order of the
// parameter numbers.
struct EffectCaptions {
    const char *left;   // 45
    const char *middle; // 44
    const char *right;  // 46
};

// By effect type 0..12.
constexpr std::array<EffectCaptions, LastEffectType + 1> EffectKnobCaptions = {{
    //  left (45)      middle (44)    right (46)
    {"TIME",        "DEPTH/MIX",  "FBACK/MISC"}, //  0 OFF
    {"DELAY TIME",  "MIX",        "FEEDBACK"},   //  1 DELAY
    {"DELAY TIME",  "MIX",        "FEEDBACK"},   //  2 BBD DELAY
    {"TIME",        "MIX",        "FEEDBACK"},   //  3 TAPE 1
    {"TIME",        "MIX",        "FEEDBACK"},   //  4 TAPE 2
    {"DEPTH",       "RATE",       "LPF CUTOFF"}, //  5 CHORUS
    {"DEPTH",       "RATE",       "FEEDBACK"},   //  6 FLANGER
    {"DEPTH",       "RATE",       "FEEDBACK"},   //  7 PHASER
    {"MIX",         "FREQUENCY",  "RESONANCE"},  //  8 HP FILTER
    {"LEVEL",       "GAIN",       "TONE"},       //  9 DISTORTION
    {"MIX",         "FREQUENCY",  "TRACK"},      // 10 RING MOD
    {"DRIVE",       "SPEED",      "MIC DISTAN"}, // 11 ROTAR SPKR
    {"WOW AMT",     "WOW FREQ",   "TAPE DRIVE"}, // 12 LO-FI
}};

} // namespace

void prep_OSC() { buildRows(CatalogueRows::Osc); }
void prep_GLIDE() { buildRows(CatalogueRows::Glide); }
void prep_xMOD() { buildRows(CatalogueRows::XMod); }
void prep_FILTER() { buildRows(CatalogueRows::Filter); }

void prep_OVERD()
{
    buildButton(Ror_2_Module::VolCntr, CatalogueRows::Volume);
    buildRows(CatalogueRows::Overdrive);
}

void prep_LFO()
{
    // Only 90 selects the keyboard rows; any other number, including the initial 0, gets the
    // module rows.
    if (ModelSelect::MODEL_ID == ModelSelect::ModelKeyboard)
        prep_LFO_K();
    else
        prep_LFO_M();
}

void prep_LFO_K() { buildRows(CatalogueRows::LfoKeyboard); }
void prep_LFO_M() { buildRows(CatalogueRows::LfoModule); }
void prep_ARP() { buildRows(CatalogueRows::Arp); }
void prep_FX() { buildRows(CatalogueRows::Effect); }
void prep_REV() { buildRows(CatalogueRows::Reverb); }

void prep_CLOCK()
{
    buildRows(CatalogueRows::Clock);
    buildButton(Ror_2_Module::TapCntr, CatalogueRows::TapTempo);
}

void prep_MOD() { buildRows(CatalogueRows::Modulation); }
void prep_ENV() { buildRows(CatalogueRows::Envelope); }
void prep_UNISON() { buildRows(CatalogueRows::Unison); }

void prep_SQS()
{
    buildButton(Ror_2_Module::SeqRecCntr, CatalogueRows::Record);
    buildButton(Ror_2_Module::SeqPlayCntr, CatalogueRows::Play);
}

void prep_LCD() { buildRows(CatalogueRows::Lcd); }

void prep_MISC()
{
    using namespace CatalogueRows;
    buildRows(Misc);
    buildButton(Ror_2_Module::HoldCntr, Hold);
    buildButton(Ror_2_Module::FactCntr, Factory);
    buildButton(Ror_2_Module::BankCntr, Bank);
    for (qint64 i = 0; i < Ror_2_Module::ProgramButtonCount; ++i) {
        // The integer division adds one extra gap for each full group before the button: none in
        // the first group, one in the second. The left edge in the Program0 row is not used; its
        // code counts up with i, so the sixteenth button gets 10015.
        const qint64 left = ProgramFirstLeft + ProgramStep * i + ProgramGroupGap * (i / ProgramsPerGroup);
        buildButton(Ror_2_Module::ProgCntr[size_t(i)], Program0, Program0.code + i, left);
    }
    buildButton(Ror_2_Module::ManCntr, Manual);
}

void ConstructSeq()
{
    QvLVirCont &on = slot(SeqOnParameter);
    on.InitializeSeq(SeqOnParameter, SequencerGroup, QStringLiteral("Sequencer ON"), 0, 1);
    // Has to follow InitializeSeq, which sets NRPN to the parameter number.
    on.NRPN = SeqOnNrpn;
    slot(SeqLengthParameter)
        .InitializeSeq(SeqLengthParameter, SequencerGroup, QStringLiteral("Sequencer Length"), 1,
                       SeqLengthMax);
    // Each block expands to consecutive parameters with captions counted from 1: first 270 and
    // count 64 give 270 "eM_Step 1 Note 1" up to 333 "eM_Step 1 Note 64", and the next block
    // starts at 334. A wrong first or count would overwrite a neighbouring block.
    for (const CatalogueRows::SeqRow &b : CatalogueRows::Sequencer) {
        const QString prefix = QString::fromLatin1(b.captionPrefix);
        for (qint64 k = 0; k < b.count; ++k) {
            const qint64 n = b.first + k;
            slot(n).InitializeSeq(n, SequencerGroup, prefix + QString::number(k + 1), b.min, b.max);
        }
    }
}

void ConstructMain()
{
    // Numbers without a row get a default object too, so code that walks the slots finds no null
    // after this.
    for (auto &g : Global_Module::MprV)
        g = std::make_unique<VirMainCont>();
    for (const CatalogueRows::GlobalRow &r : CatalogueRows::Globals) {
        VirMainCont &g = *Global_Module::MprV[size_t(r.no)];
        g.InitializeMe(r.no, r.group, QString::fromLatin1(r.caption), r.left, r.top, r.width,
                       r.height, r.min, r.max, r.kind, r.nrpn);
    }
    // Marks the four settings 8 to 11 once all rows are set up.
    for (const CatalogueRows::GlobalRow &r : CatalogueRows::Globals) {
        if (r.dontChange)
            Global_Module::MprV[size_t(r.no)]->DontChange = true;
    }
}

void ConstructPar()
{
    // Clears a half-received parameter number before the descriptors change; 255 can't be mistaken
    // for a received byte, since MIDI data bytes end at 127.
    ParamHooks::resetNrpnReceiver();
    prep_OSC();
    prep_GLIDE();
    prep_xMOD();
    prep_FILTER();
    prep_OVERD();
    prep_LFO();
    prep_ARP();
    prep_FX();
    prep_REV();
    prep_CLOCK();
    prep_MOD();
    prep_ENV();
    prep_UNISON();
    prep_SQS();
    prep_LCD();
    prep_MISC();
    // Parameter 159 becomes "Name Char 1" and 178 "Name Char 20". Reserved leaves NRPN at its
    // default of -1, which keeps setValue from sending these bytes.
    for (qint64 n = FirstNameChar; n <= LastNameChar; ++n)
        slot(n).Reserved(n, NameSection, QStringLiteral("Name Char ") + QString::number(n - FirstNameChar + 1),
                         NameCharMin, NameCharMax);
    slot(CategoryParameter).Reserved(CategoryParameter, CategorySection, QStringLiteral("Category"), 0, CategoryMax);
    ConstructSeq();
    ConstructMain();
}

QString ParGroupName(qint64 group)
{
    switch (group) {
    case 1: return QStringLiteral("MIXER");
    case 2: return QStringLiteral("OSCILLATOR 1");
    case 3: return QStringLiteral("OSCILLATOR 2");
    case 4: return QStringLiteral("GLIDE");
    case 5: return QStringLiteral("FILTER");
    case 6: return QStringLiteral("ENV ROUTING");
    case 7: return QStringLiteral("ENVELOPE 1");
    case 8: return QStringLiteral("ENVELOPE 2");
    case 9: return QStringLiteral("VINTAGE");
    case 10: return QStringLiteral("OVERDRIVE");
    case 11: return QStringLiteral("EFFECT");
    case 12: return QStringLiteral("REVERB");
    case 13: return QStringLiteral("LFO 1");
    case 14: return QStringLiteral("LFO 2");
    case 15: return QStringLiteral("UNISON");
    case 16: return QStringLiteral("KEY SPLIT");
    case 17: return QStringLiteral("MISCELLANEOUS");
    case 18: return QStringLiteral("CLOCK");
    case 19: return QStringLiteral("ARP");
    case 20: return QStringLiteral("MODULATION");
    case 21: return QStringLiteral("SEQ SETTINGS");
    case 22: return QStringLiteral("SEQUENCER");
    // 100 and 101 equal the section numbers that ConstructPar gives to the name and category
    // bytes; Reserved stores them in Section, not in Group.
    case 100: return QStringLiteral("PROGRAM NAME");
    case 101: return QStringLiteral("CATEGORY");
    default: return {};
    }
}

QByteArray BasicProgram()
{
    return ParamHooks::blankProgramResource();
}

void Reset_Model(qint64 model)
{
    // Has to be stored before prep_LFO, which reads it to choose the rows.
    ModelSelect::MODEL_ID = model;
    prep_LFO();
    // The rebuild zeroes the rows' values; show the edit program's values again, without sending.
    for (qint64 n = FirstLfoParameter; n <= LastLfoParameter; ++n)
        slot(n).setValue(ParamHooks::editProgramValue(n), false);
    // Comes last so that the layout sees the new rectangles and the restored values.
    ParamHooks::relayoutLfoSection();
}

// Returns false, with nothing changed, for a type outside the table or while a descriptor is
// missing. It must not call setValue or changeMinMax on parameters 43 or 47: their setValue calls
// back into this function, and the recursion would not end. Changing 45 and 46 is fine, as
// followEffectType ignores them.
bool AdaptEffectSection(qint64 effectType, qint64 syncValue)
{
    if (effectType < 0 || effectType > LastEffectType)
        return false;
    // A dump can arrive before the catalogue is built: then there is nothing to adapt yet.
    for (qint64 n : {FxLeftKnob, FxRightKnob, FxSyncSwitch, FxSyncRate, FxMiddleKnob}) {
        // All five are checked before the first change, so the section is never left half adapted.
        if (!Ror_2_Module::Par(n))
            return false;
    }
    QvLVirCont &left = slot(FxLeftKnob);
    QvLVirCont &right = slot(FxRightKnob);
    QvLVirCont &sync = slot(FxSyncSwitch);
    QvLVirCont &syncRate = slot(FxSyncRate);
    // Resets range and display kind of the two outer knobs; their values are clamped to 0..255 and
    // not sent.
    left.changeMinMax(0, FxKnobMax, Ror_2_Module::Disp::Number);
    right.changeMinMax(0, FxKnobMax, Ror_2_Module::Disp::Number);
    const EffectCaptions &c = EffectKnobCaptions[size_t(effectType)];
    // The middle knob gets a new caption only and keeps its range.
    slot(FxMiddleKnob).setCaption(QString::fromLatin1(c.middle));
    left.setCaption(QString::fromLatin1(c.left));
    right.setCaption(QString::fromLatin1(c.right));
    const bool syncType = effectType >= FirstSyncType && effectType <= LastSyncType;
    if (syncType) {
        sync.setVisible(true);
        // Delay time and sync rate replace each other: with type 1, sync 0 shows 45 as "DELAY
        // TIME" and hides 48, while any other sync value hides 45 and shows 48 as "RATE".
        if (syncValue == 0) {
            syncRate.setVisible(false);
            left.setVisible(true);
        } else {
            syncRate.setCaption(QStringLiteral("RATE"));
            left.setVisible(false);
            syncRate.setVisible(true);
        }
    } else {
        sync.setVisible(false);
        syncRate.setVisible(false);
        // A synced delay may have hidden the left knob, so it has to be shown again. Going from
        // type 1 with sync on to type 5 brings 45 back as "DEPTH", even though the sync value
        // itself is still set.
        left.setVisible(true);
    }
    return true;
}

} // namespace RIR_5_Module
