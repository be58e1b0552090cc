#pragma once
// The rows of the parameter catalogue, one per descriptor, grouped by the builder that sets them
// up. The tables themselves are in CatalogueRows.cpp, GlobalSettingRows.cpp and PanelButtonRows.cpp.
#include <QtGlobal>
#include <span>

namespace CatalogueRows {

constexpr qint64 NoGroup = -1;   // the builder writes no group (it stays 0)

enum RowFlag : unsigned {
    Hidden = 1u,   // Visible is written False after the set-up
    HasLab = 2u,   // the knob carries a clickable value label
};

// One descriptor row: arguments of QvLVirCont::InitializeMe, then long name, group and flags.
struct ParRow {
    qint64 no;
    const char *label;
    const char *longName;   // nullptr: none is written
    qint64 section;
    qint64 group;           // NoGroup: none is written
    qint64 left, top, width, height;
    qint64 min, max;
    qint64 kind;
    qint64 disp;
    unsigned flags;
};

extern const std::span<const ParRow> Osc, Glide, XMod, Filter, Overdrive, LfoKeyboard, LfoModule,
    Arp, Effect, Reverb, Clock, Modulation, Envelope, Unison, Lcd, Misc;

// A block of sequencer descriptors: numbers first..first+count-1, caption prefix followed by
// 1..count, all group 22, no section and no control.
struct SeqRow {
    qint64 first;
    qint64 count;
    const char *captionPrefix;
    qint64 min, max;
};
extern const std::span<const SeqRow> Sequencer;

// A panel function control: arguments of QvLOtherCont::InitializeMe.
struct ButtonRow {
    qint64 code;
    const char *caption;
    qint64 section;
    qint64 left, top, width, height;
    qint64 min, max;
    qint64 kind;
    qint64 disp;
};
extern const ButtonRow Volume, Record, Play, TapTempo, Hold, Factory, Bank, Manual;
// The sixteen PROGRAM buttons: the row of button 0; button i stands at
// ProgramFirstLeft + ProgramStep * i + ProgramGroupGap * (i / 4).
extern const ButtonRow Program0;
constexpr qint64 ProgramFirstLeft = 910;
constexpr qint64 ProgramStep = 60;
constexpr qint64 ProgramGroupGap = 10;
constexpr qint64 ProgramsPerGroup = 4;

// A global setting: arguments of VirMainCont::InitializeMe.
struct GlobalRow {
    qint64 no;
    const char *caption;
    qint64 group;
    qint64 left, top, width, height;
    qint64 min, max;
    qint64 kind;
    qint64 nrpn;
    bool dontChange;
};
// In the order they are set up.
extern const std::span<const GlobalRow> Globals;

} // namespace CatalogueRows
