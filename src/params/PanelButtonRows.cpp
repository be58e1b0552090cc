// The panel function controls that are not program parameters, and the blocks of sequencer
// descriptors.
#include "params/CatalogueRows.h"

namespace CatalogueRows {

//                        code  caption      sect     L    T   W   H  Min Max Kind Disp
const ButtonRow Volume   {9998, "VOLUME",       5,   40,  46, 82, 64,  0, 127,   3,   0};
const ButtonRow Record   {8888, "RECORD",      18,   28,  64, 49, 29,  0,   1, 102,  12};
const ButtonRow Play     {7777, "PLAY",        18,   28, 178, 49, 29,  0,   1, 102,  12};
const ButtonRow TapTempo {7776, "TAP TEMPO",   14,   76, 178, 49, 29,  0,   1, 102,  12};
const ButtonRow Hold     {7775, "HOLD",        20,  610,   7, 49, 29,  0,   1, 102,  12};
const ButtonRow Factory  {5555, "FACTORY",     20,  680,   7, 49, 29,  0,   1, 102,  12};
const ButtonRow Bank     {9999, "BANK",        20,  750,   7, 49, 29,  0,   1, 102,  12};
const ButtonRow Program0 {10000, "PROGRAM",    20,  910,   4, 34, 34,  0,   1, 101,  12};
const ButtonRow Manual   {7774, "MANUAL",      20, 1930,   7, 49, 29,  0,   1, 102,  12};

namespace {

// Rest and tie flags: eight bytes a track; notes and velocities: 64 steps a track.
const SeqRow SeqRows[] = {
    // first count  caption prefix           Min  Max
    {  190,   8,  "eM_Seq 1 RestFlags ",     0,  255},
    {  198,   8,  "eM_Seq 2 RestFlags ",     0,  255},
    {  206,   8,  "eM_Seq 3 RestFlags ",     0,  255},
    {  214,   8,  "eM_Seq 4 RestFlags ",     0,  255},
    {  222,   8,  "eM_Seq 5 RestFlags ",     0,  255},
    {  230,   8,  "eM_Seq 1 TieFlags ",      0,  255},
    {  238,   8,  "eM_Seq 2 TieFlags ",      0,  255},
    {  246,   8,  "eM_Seq 3 TieFlags ",      0,  255},
    {  254,   8,  "eM_Seq 4 TieFlags ",      0,  255},
    {  262,   8,  "eM_Seq 5 TieFlags ",      0,  255},
    {  270,  64,  "eM_Step 1 Note ",         0,  255},
    {  334,  64,  "eM_Step 2 Note ",         0,  255},
    {  398,  64,  "eM_Step 3 Note ",         0,  255},
    {  462,  64,  "eM_Step 4 Note ",         0,  255},
    {  526,  64,  "eM_Step 5 Note ",         0,  255},
    {  590,  64,  "eM_Step 1 Vel ",          0,  127},
    {  654,  64,  "eM_Step 2 Vel ",          0,  127},
    {  718,  64,  "eM_Step 3 Vel ",          0,  127},
    {  782,  64,  "eM_Step 4 Vel ",          0,  127},
    {  846,  64,  "eM_Step 5 Vel ",          0,  127},
};

} // namespace

const std::span<const SeqRow> Sequencer(SeqRows);

} // namespace CatalogueRows
