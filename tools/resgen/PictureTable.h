#pragma once
// Size and look of every picture of the resource folder. One consistent look: a dark front
// panel, silver controls, amber/green LEDs, blue-black LCD fields with light text.
#include <array>

namespace PictureTable {

enum class Look {
    Splash, LedOff, LedOn, CheckOff, CheckOn, ButtonLeft, ButtonRight, ListCell, Morph, Lock,
    LabelPlate, ThumbH, ThumbV, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Groove, SeqKeys,
    Lcd, LcdSmall, ListRow, Panel, Wood, Envelope, SevenSeg, WhiteKeyDown, WhiteKeyUp,
    BlackKeyDown, BlackKeyUp, WheelSlot, WheelThumb, RectOff, RectOn, SquareOff, SquareOn,
    SmallLed, KnobFilm78, CutoffWheel, LpHp, MinPlus, OscShapes, LfoShapes, Logo, Border,
};

struct Row
{
    const char *file;
    int width;
    int height;
    Look look;
};

//                       file                        width  height look
inline constexpr std::array<Row, 80> Rows{{
    {"rir_5_Splash.png",           480,  300, Look::Splash},
    {"Ledpro3_off.png",             12,   12, Look::LedOff},
    {"Ledpro3_on.png",              12,   12, Look::LedOn},
    {"LED_Ch0.bmp",                 20,   12, Look::CheckOff},
    {"LED_Ch1.bmp",                 20,   12, Look::CheckOn},
    {"ButtSlvL.png",               640,   15, Look::ButtonLeft},
    {"ButtSlvR.png",                10,   15, Look::ButtonRight},
    {"ButtSlvL18.png",             640,   18, Look::ButtonLeft},
    {"ButtSlvR18.png",              10,   18, Look::ButtonRight},
    {"msButtSlvL.png",             640,   16, Look::ButtonLeft},
    {"msButtSlvR.png",              10,   16, Look::ButtonRight},
    {"msButtSlvL18.png",           640,   18, Look::ButtonLeft},
    {"msButtSlvR18.png",            10,   18, Look::ButtonRight},
    {"SendPh_up.png",              240,   20, Look::ListCell},
    {"morphpic.png",               200,  200, Look::Morph},
    {"lockBut.png",                 20,   20, Look::Lock},
    {"LabelRor2.bmp",              200,   15, Look::LabelPlate},
    {"Thumb_Hor.bmp",               42,   16, Look::ThumbH},
    {"Thumb_Ver.bmp",               16,   42, Look::ThumbV},
    {"Top_Ver.png",                 16,   16, Look::ArrowUp},
    {"Bottom_Ver.png",              16,   16, Look::ArrowDown},
    {"Left_Hor.png",                16,   16, Look::ArrowLeft},
    {"right_Hor.png",               16,   16, Look::ArrowRight},
    {"Scroll_Slv_H.png",           640,   16, Look::Groove},
    {"Scroll_Slv_HL.png",           16,   16, Look::ArrowLeft},
    {"Scroll_Slv_HR.png",           16,   16, Look::ArrowRight},
    {"Scroll_Slv_V.png",            16,  640, Look::Groove},
    {"Scroll_Slv_VB.png",           16,   16, Look::ArrowDown},
    {"Scroll_Slv_VT.png",           16,   16, Look::ArrowUp},
    {"Thumb_Hor_60.png",            60,   16, Look::ThumbH},
    {"ButtSver.png",                16,   50, Look::ThumbV},
    {"ButtSver_B.png",              16,   16, Look::ArrowDown},
    {"ButtSver_T.png",              16,   16, Look::ArrowUp},
    {"SeqKeyImg.bmp",               40, 1536, Look::SeqKeys},
    {"MoLCD.bmp",                  240,   48, Look::Lcd},
    {"MoLCD_sm.bmp",               240,   20, Look::LcdSmall},
    {"Plistrow.bmp",               240,   24, Look::ListRow},
    {"ParGBack.bmp",               960,  630, Look::Panel},
    {"m_wood_L.bmp",                22,  630, Look::Wood},
    {"m_wood_R.bmp",                22,  630, Look::Wood},
    {"EnvBkNew.png",               300,  120, Look::Envelope},
    {"Seg_7_21x30.png",            252,   30, Look::SevenSeg},
    {"Arrowleft.png",               28,   31, Look::ArrowLeft},
    {"Arrowright.png",              28,   31, Look::ArrowRight},
    {"key_Cd.png",                  24,  120, Look::WhiteKeyDown},
    {"key_Dd.png",                  24,  120, Look::WhiteKeyDown},
    {"key_Ed.png",                  24,  120, Look::WhiteKeyDown},
    {"key_Fd.png",                  24,  120, Look::WhiteKeyDown},
    {"key_Gd.png",                  24,  120, Look::WhiteKeyDown},
    {"key_Ad.png",                  24,  120, Look::WhiteKeyDown},
    {"key_Bd.png",                  24,  120, Look::WhiteKeyDown},
    {"key_Sd.bmp",                  14,   75, Look::BlackKeyDown},
    {"key_Cu.png",                  24,  120, Look::WhiteKeyUp},
    {"key_Du.png",                  24,  120, Look::WhiteKeyUp},
    {"key_Eu.png",                  24,  120, Look::WhiteKeyUp},
    {"key_Fu.png",                  24,  120, Look::WhiteKeyUp},
    {"key_Gu.png",                  24,  120, Look::WhiteKeyUp},
    {"key_Au.png",                  24,  120, Look::WhiteKeyUp},
    {"key_Bu.png",                  24,  120, Look::WhiteKeyUp},
    {"key_Su.bmp",                  14,   75, Look::BlackKeyUp},
    {"SliderVBlue.bmp",             30,  120, Look::WheelSlot},
    {"ThumbBlue.bmp",               30,   16, Look::WheelThumb},
    {"vev_but_rect.png",            49,   29, Look::RectOff},
    {"vev_but_rect_on.png",         49,   29, Look::RectOn},
    {"vev_but_square.png",          33,   33, Look::SquareOff},
    {"vev_but_square_on.png",       33,   33, Look::SquareOn},
    {"octaveLed.png",               12,   12, Look::SmallLed},
    {"VevLabel.bmp",               200,   15, Look::LabelPlate},
    {"Label_LCD.png",              240,   64, Look::Lcd},
    {"DIZ8 Knobfilm 26 prc.png",  7878,   78, Look::KnobFilm78},
    {"cutoff_wheel.png",           120,  120, Look::CutoffWheel},
    {"indi_LPHP.png",               40,   12, Look::LpHp},
    {"indi_min_plus.png",           40,   12, Look::MinPlus},
    {"indi_oscsh.png",              80,   16, Look::OscShapes},
    {"indi_shapes.png",            100,   16, Look::LfoShapes},
    {"vev6_logo_115.png",          115,   30, Look::Logo},
    {"vev6_logo_230.png",          230,   60, Look::Logo},
    {"vev6_logo_460.png",          460,  120, Look::Logo},
    {"border1.png",                960,    6, Look::Border},
    {"Display_Lcd.png",            260,   80, Look::Lcd},
}};

} // namespace PictureTable
