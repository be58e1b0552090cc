// Value texts of every display kind at the edges of their rules, the named lists and the note
// names.
#include "params/CaptionModule.h"
#include "params/Ror_2_Module.h"

#include <gtest/gtest.h>

namespace {

// Pins down the text shown for a value: one table covers each display kind at its limits, a second
// test walks the named lists, and a third covers note names with octaves. A value outside a list
// gives an empty text, not an error, and the list test relies on that to find where a list ends.
struct TextCase {
    qint64 kind;
    qint64 value;
    const char *text;
};

// Several kinds compute their text. Kind 21 shows the value minus 127. Kind 223 has two zeros, 31
// and 32, so 30 gives 30 - 31 = -1 and 33 gives 33 - 32 = +1. Kind 572 counts down to its middle
// and up after it: 255 gives 256 - 255 = LP 1, and 256 gives 256 - 255 = HP 1. Kind 13 adds the
// octave only from 12 on, so 25 = 2 * 12 + 1 reads C# +2.
const TextCase kTexts[] = {
    // kind  value  text
    {0, 0, "0"},            {0, 1023, "1023"},        {0, -5, "-5"},
    {2, 0, "UP"},           {2, 2, "UP+DOWN"},        {2, 4, "ASSIGN"},       {2, 5, ""},
    {3, 0, "1 Octave"},     {3, 1, "2 Octaves"},      {3, 2, "3 Octaves"},    {3, 3, ""},   {3, -1, ""},
    {4, 0, "0"},            {4, 3, "3"},              {4, 4, ""},
    {5, 0, "Half Note"},    {5, 1, "Quarter Note"},   {5, 3, "8 Triplet"},    {5, 7, "64th"}, {5, 8, ""},
    {6, 120, "120 bpm"},    {6, 0, "0 bpm"},
    {7, 0, "OFF"},          {7, 4, "OSC1 DETUNE"},    {7, 34, "ENV 1 DELAY"}, {7, 40, "ENV1 SUSTAIN"},
    {7, 48, "UNI DETUNE"},  {7, 49, "MOD 1 AMT"},     {7, 64, "MOD 16 AMT"},  {7, 65, ""},   {7, -1, ""},
    {9, 0, "FIXED RATE"},   {9, 3, "FIXED TIME A"},   {9, 4, ""},
    {10, 0, "32 STEPS"},    {10, 7, "1.5 STEPS"},     {10, 15, "1/16 STEP"},  {10, 16, ""},
    {11, 0, "TRIANGLE"},    {11, 2, "REV. SAW"},      {11, 4, "RANDOM"},      {11, 5, ""},
    {12, 0, "OFF"},         {12, 1, "ON"},            {12, 255, "ON"},        {12, -1, "OFF"},
    {13, 0, "C"},           {13, 11, "B"},            {13, 12, "C +1"},       {13, 25, "C# +2"},
    {13, 60, "C +5"},       {13, 127, "G +10"},       {13, -1, ""},
    {17, 0, "OFF"},         {17, 7, "VOICE SPREAD"},  {17, 19, "AUDIO OUT"},  {17, 20, ""},
    {19, 0, "LOW NOTE"},    {19, 2, "LAST NOTE"},     {19, 3, ""},
    {21, 0, "-127"},        {21, 127, "0"},           {21, 254, "127"},       {21, 255, "128"},
    {191, 0, "1 Voice"},    {191, 1, "2 Voices"},     {191, 4, "5 Voices"},   {191, 5, "Chord"}, {191, 6, ""},
    {223, 0, "-31"},        {223, 30, "-1"},          {223, 31, "0"},         {223, 32, "0"},
    {223, 33, "+1"},        {223, 63, "+31"},
    {400, 0, "OFF"},        {400, 9, "DISTORTION"},   {400, 11, "ROTAR SPKR"}, {400, 12, "LO-FI"}, {400, 13, ""},
    {444, 0, "DURO 5"},     {444, 1, "RIR-5"},        {444, 2, ""},
    {484, 0, "OFF"},        {484, 3, "ENV 1 + 2"},    {484, 4, ""},
    {555, 0, "WHITE"},      {555, 1, "PINK"},         {555, 2, ""},
    {556, 0, "0"},          {556, 12, "12"},          {556, 13, ""},
    {557, 24, "24"},        {557, 25, ""},
    {572, 0, "LP 256"},     {572, 255, "LP 1"},       {572, 256, "HP 1"},     {572, 257, "HP 2"}, {572, 511, "HP 256"},
    // Kinds without a rule have no text.
    {1, 5, ""},             {8, 0, ""},               {31, 1, ""},            {77, 0, ""},  {-1, 0, ""},
};

TEST(ValueTexts, EveryKindAtItsEdges)
{
    // EXPECT keeps going after a mismatch, so one run reports every wrong pair, each with its kind
    // and value.
    for (const TextCase &c : kTexts)
        EXPECT_EQ(Ror_2_Module::SndValDes(c.kind, c.value), QString::fromLatin1(c.text))
            << "kind " << c.kind << " value " << c.value;
}

TEST(ValueTexts, NamedListsEndAtTheirFirstEmptyText)
{
    struct ListCase {
        QString (*list)(qint64);
        // A count, so the last valid value is entries - 1 and entries itself must already read
        // empty.
        qint64 entries;
        const char *last;
    };
    using namespace Ror_2_Module;
    const ListCase lists[] = {
        {ValDes_GlideMode, 4, "FIXED TIME A"}, {ValDes_LfoShape, 5, "RANDOM"},
        {ValDes_LfoFrqSync, 16, "1/16 STEP"},  {ValDes_Destination, 65, "MOD 16 AMT"},
        {ValDes_Sources, 20, "AUDIO OUT"},     {ValDes_uKeyAss, 3, "LAST NOTE"},
        {ValDes_arpmode, 5, "ASSIGN"},         {ValDes_arpTimeSig, 8, "64th"},
        {ValDes_FX_type1, 13, "LO-FI"},
    };
    for (const ListCase &l : lists) {
        SCOPED_TRACE(l.last);
        for (qint64 v = 0; v < l.entries; ++v)
            EXPECT_FALSE(l.list(v).isEmpty()) << v;
        EXPECT_EQ(l.list(l.entries - 1), QString::fromLatin1(l.last));
        EXPECT_TRUE(l.list(l.entries).isEmpty());
        EXPECT_TRUE(l.list(-1).isEmpty());
        // The low 32 bits of this number are zero. A list that narrowed its argument to 32 bits
        // would return the text of entry 0 here.
        EXPECT_TRUE(l.list(qint64(1) << 40).isEmpty());
    }
}

TEST(NoteNames, WithOctave)
{
    // Here the octave is written even when it is 0, and without a plus sign: 60 / 12 = 5 gives C5,
    // where kind 13 shows C +5. The -12 is there because its remainder by 12 is 0, so a lookup by
    // remainder alone would wrongly find C.
    const std::pair<qint64, const char *> cases[] = {
        {0, "C0"}, {1, "C#0"}, {11, "B0"}, {12, "C1"}, {60, "C5"}, {61, "C#5"}, {127, "G10"}, {-1, ""}, {-12, ""},
    };
    for (const auto &[note, name] : cases)
        EXPECT_EQ(CaptionModule::KeyListCol(note), QString::fromLatin1(name)) << note;
    EXPECT_EQ(CaptionModule::KeyListCol_osc(-7), QString());
}

} // namespace
