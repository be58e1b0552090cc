// The instrument's global settings known to the editor, in the order they are set up.
// Keep = DontChange: not sent while speech mode is on (the MIDI settings the editor talks through).
#include "params/CatalogueRows.h"

namespace CatalogueRows {

namespace {

// A row's No. is its slot in Global_Module::MprV and its key in MainValDes, so it has to be unique
// and below GlobalSlots; GlobalForNrpn also looks no further than slot 32. Numbers 7, 15 and 23
// have no row while the NRPNs run on without a gap from 4096 to 4122, so an NRPN can't be computed
// from a number: 6 has 4102, but 8 has 4103. Max has to agree with the texts: setting 3 ends at 5
// because ClockMode holds six entries, 0 to 5.
const GlobalRow GlobalRows[] = {
    //No. Caption                   Grp     L     T     W    H  Min  Max  Kind   NRPN   Keep
    {  0, "Coarse",                 77,   30,   20,   64,  66,   0,  24,    3,  4096,  false},
    {  1, "Fine",                   77,  100,   20,   64,  66,   0, 100,    3,  4097,  false},
    {  2, "MIDI Channel:",          77,  330,   18,  100,  22,   0,  16,    0,  4098,  false},
    { 17, "Local Control",          77,  330,   46,  100,  20,   0,   2,    0,  4111,  false},
    { 19, "Pot Mode:",              77,  330,   78,  100,  32,   0,   2,    0,  4113,  false},
    { 24, "Alt. Tunings",           77,  580,   18,  140,  28,   0,  64,    0,  4117,  false},
    { 18, "Mono/Stereo",            77,  580,   46,  100,  28,   0,   1,    0,  4112,  false},
    { 28, "ScreenSaver",            77,  480,   73,  170,  24,   0,   1,    1,  4121,  false},
    {  3, "MIDI Clock Mode",        77,  120,  120,  100,  28,   0,   5,    0,  4099,  false},
    {  4, "Clock Cable In",         77,  120,  152,  100,  28,   0,   1,    0,  4100,  false},
    {  5, "Clock Cable Out",        77,  120,  184,  100,  28,   0,   3,    0,  4101,  false},
    {  6, "MIDI Param Send",        77,  120,  216,  100,  28,   0,   2,    0,  4102,  false},
    {  8, "MIDI Param Recv",        77,  120,  248,  100,  28,   0,   2,    0,  4103,   true},
    { 10, "MIDI SysEx On",          77,  250,  115,  170,  28,   0,   1,    1,  4105,   true},
    { 11, "MIDI SysEx Cable",       77,  350,  152,  100,  28,   0,   1,    0,  4106,   true},
    { 12, "MIDI Out Select",        77,  350,  184,  100,  28,   0,   3,    0,  4107,  false},
    {  9, "MIDI Control",           77,  250,  211,  170,  24,   0,   1,    1,  4104,   true},
    { 13, "MIDI Program Send",      77,  250,  243,  150,  24,   0,   1,    1,  4108,  false},
    { 14, "MIDI Program Receive",   77,  410,  243,  170,  24,   0,   1,    1,  4109,  false},
    { 22, "Foot Sw. Function:",     77,  580,  152,  100,  28,   0,   3,    0,  4116,  false},
    { 21, "Pedal Polarity",         77,  580,  184,  100,  28,   0,   1,    0,  4115,  false},
    { 20, "Pedal Function:",        77,  580,  216,  100,  28,   0,   4,    0,  4114,  false},
    { 16, "MIDI Arp Notes",         77,  710,  115,  170,  24,   0,   1,    1,  4110,  false},
    { 29, "Arp Beat Sync:",         77,  810,  152,  100,  28,   0,   1,    0,  4122,  false},
    { 25, "Aftertouch On",          77,  710,  179,  170,  24,   0,   1,    1,  4118,  false},
    { 26, "Aftertouch Curve",       77,  810,  216,  100,  28,   0,   7,    0,  4119,  false},
    { 27, "Velocity Curve",         77,  810,  248,  100,  28,   0,   6,    0,  4120,  false},};

} // namespace

// The span carries the row count with it, so a new row is picked up by both loops in ConstructMain
// without a count to maintain. It only points at GlobalRows, which stays private to this file and
// lives as long as the process.
const std::span<const GlobalRow> Globals(GlobalRows);

} // namespace CatalogueRows
