#pragma once
// Design geometry of the bank manager's controls, in content coordinates, as created (the open
// event then moves the arrows, the first 16 category boxes, the add button, the library list
// and its label). A control with a negative top lies above the visible area.
#include <QRect>

namespace P_BANKFormTable {

//                                          left   top  width height
inline constexpr QRect kStat               {   27,  600,  320,  13 };
inline constexpr QRect kLibGrid            {  686,   70,  341, 291 };
inline constexpr QRect kPrgGrid            {    6,  139,  332, 382 };
inline constexpr QRect kArrowLibToCat      {  711,  -48,   30,  14 };
inline constexpr QRect kBankLoad           {    6,    3,   60,  18 };
inline constexpr QRect kBankSave           {   70,    3,   60,  18 };
inline constexpr QRect kBankRec            {  134,    3,   60,  18 };
inline constexpr QRect kBankTran           {  198,    3,   60,  18 };
inline constexpr QRect kLibLoad            {  738,    3,   56,  18 };
inline constexpr QRect kLibAddCur          {  515,    3,  140,  18 };
inline constexpr QRect kLibNew             {  677,    3,   56,  18 };
inline constexpr QRect kPushEdL            {  919,    3,   56,  18 };
inline constexpr QRect kPushEdB            {  326,    3,   60,  18 };
inline constexpr QRect kLibSave            {  799,    3,   56,  18 };
inline constexpr QRect kLibImport          {  859,    3,   56,  18 };
inline constexpr QRect kAutoBLD            {  122,   24,  130,  16 };
inline constexpr QRect kAutoLAA            {  689,   26,  116,  16 };
inline constexpr QRect kArrowToLib         {  405,   87,   34, 141 };
inline constexpr QRect kArrowToBank        {  405,  245,   34, 141 };
inline constexpr QRect kCurCLab            {  714,   44,  354,  20 };
inline constexpr QRect kNotifyT            {  485,   24,  172,  14 };
inline constexpr QRect kCatText            {  479,  -66,   80,  22 };

// Bank-select button i: row i / 8, column i % 8; the row tops are not evenly spaced.
inline constexpr int kButBLeft = 6;
inline constexpr int kButBStep = 42;
inline constexpr int kButBWidth = 38;
inline constexpr int kButBHeight = 18;
inline constexpr int kButBPerRow = 8;
inline constexpr int kButBTops[] = {42, 67, 89, 112};

// Category boxes as created: left, top; width 206 for box 0 and 100 for the others (a box
// makes itself 210 wide when it opens); boxes 16..29 are created hidden.
struct CatBoxDesign
{
    int left, top;
};
inline constexpr int kCatBoxHeight = 20;
inline constexpr int kCatBox0Width = 206;
inline constexpr int kCatBoxWidth = 100;
inline constexpr CatBoxDesign kCatBoxDesigns[] = {
    {454,  42}, {485,  87}, {485, 109}, {485, 131}, {485, 151}, {498, 177}, {498, 198}, {498, 220},
    {498, 242}, {485, 274}, {472, 296}, {472, 317}, {472, 339}, {485, 359}, {485, 379}, {485, 407},
    {485, 428}, {485, 460}, {485, 482}, {485, 502}, {485, 534}, {485, 555}, {485, 577}, {485, 599},
    {485, 619}, {485, 645}, {485, 666}, {485, 688}, {485, 710}, {485, 730},
};

} // namespace P_BANKFormTable
