#pragma once
// Design geometry of the speech bank view's controls, in the container's coordinates, as
// created (its open then moves the arrows, the first 16 category boxes, the library list and
// its label). A negative left or top lies outside the visible area.
#include <QRect>

namespace VBANKFormTable {

//                                          left   top  width height
inline constexpr QRect kBankSel_List       {    6,   62,  332,  57 };
inline constexpr QRect kPrgGrid            {    6,  140,  332, 382 };
inline constexpr QRect kPushEdit           {    6,   28,   80,  22 };
inline constexpr QRect kCatSel_List        {  370,   90,   79, 337 };
inline constexpr QRect kLibGrid            {  686,   70,  341, 291 };
inline constexpr QRect kStat               {   27,  600,  320,  13 };
inline constexpr QRect kArrowLibToCat      {  711,  -48,   30,  14 };
inline constexpr QRect kArrowToLib         {  -40,   24,   34, 141 };
inline constexpr QRect kArrowToBank        {  -40,  177,   34, 141 };
inline constexpr QRect kCurCLab            {  714,   44,  354,  20 };
inline constexpr QRect kNotifyT            {  485,   24,  172,  14 };
inline constexpr QRect kCatText            {  479,  -66,   80,  22 };
inline constexpr QRect kAutoLAA            {   48,  -28,  116,  16 };
inline constexpr QRect kAutoBLD            {  194,  -28,  130,  16 };

// Row heights as created; the program lists take the shared row height when they open.
inline constexpr int kPrgGridRowHeight = 60;
inline constexpr int kLibGridRowHeight = 30;

// Category boxes as created: left, top; 206 wide for box 0 (hidden and disabled above the
// view), 100 for the others; boxes 1..15 shown, 16..29 hidden.
struct CatBoxDesign
{
    int left, top;
};
inline constexpr int kCatBoxHeight = 20;
inline constexpr int kCatBox0Width = 206;
inline constexpr int kCatBoxWidth = 100;
inline constexpr int kShownCatBoxes = 16;
inline constexpr CatBoxDesign kCatBoxDesigns[] = {
    {506, -32}, {485,  87}, {485, 109}, {485, 131}, {485, 151}, {498, 177}, {498, 198}, {498, 220},
    {498, 242}, {485, 274}, {472, 296}, {472, 317}, {472, 339}, {485, 359}, {485, 379}, {485, 407},
    {485, 428}, {485, 460}, {485, 482}, {485, 502}, {485, 534}, {485, 555}, {485, 577}, {485, 599},
    {485, 619}, {485, 645}, {485, 666}, {485, 688}, {485, 710}, {485, 730},
};

} // namespace VBANKFormTable
