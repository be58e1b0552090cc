/*
 * Ties each resource file name to a pixel size, a drawing style and a choice of background, all as
 * constant data fixed at compile time. IndicatorPictures::draw switches on the Look and takes a
 * width and height beside it; it answers false for a look outside its own group, such as Splash or
 * ArrowUp. Several files may share one look at different sizes, so the look alone does not
 * identify a picture. Some drawing code also relies on exact sizes, so a row and the constants of
 * its drawing code have to change together.
 */
#pragma once
// Size and look of every picture of the resource folder. The sizes are those the editor's
// painters draw from: strips and frames at the pitch they read (seven-segment cells 35 pixels
// apart down a 24-pixel strip, LED pairs and arrow pairs side by side, icons 48 pixels apart),
// and the pictures drawn whole at their own size sized to sit around the controls they mark.
// "clear" pictures keep a transparent background so that they lie on the section canvases
// without a box of their own (only PNG files carry it; BMP files are always opaque).
#include <array>

namespace PictureTable {

// Names a way of drawing, not a file: ThumbH serves pictures 42, 60 and 640 pixels wide. A new
// value needs a case in a drawing switch, because IndicatorPictures::draw falls through to
// drawKeyboardLook and returns false for whatever neither of them knows.
enum class Look {
    Splash, LedOff, LedOn, CheckOff, CheckOn, ButtonLeft, ButtonRight, Morph,
    LabelPlate, ThumbH, ThumbV, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Groove, SeqKeys,
    // SevenSeg needs its full height: 17 cells at a pitch of 35 after a top margin of 1 make 1 +
    // 17 * 35 = 596, the last cell starting at y 561. WhiteKeyDown and WhiteKeyUp carry no key
    // letter, so seven files share each of them; draw gives a plain key without notches, and
    // IndicatorPictures::whiteKey takes the letter that selects the cut-outs.
    Lcd, LcdSmall, ListRow, Panel, Wood, Envelope, SevenSeg, WhiteKeyDown, WhiteKeyUp,
    // The black keys are 11 by 63, matching the 63 rows that whiteKey clears beside them; changing
    // that height here without BlackBand would leave the cut-outs too long or too short.
    BlackKeyDown, BlackKeyUp, WheelSlot, WheelThumb, RectOff, RectOn, SquareOff, SquareOn,
    // KnobFilm78 takes its frame size from the picture's height: 101 square frames of 78 make the
    // width 7878. CutoffWheel, LpHp and MinPlus draw at fixed coordinates, so another size in
    // their rows would move the picture's edges but not the marks.
    KnobFilm78, CutoffWheel, LpHp, MinPlus, OscShapes, LfoShapes, Logo, Border,
    // LedPair draws two squares as wide as the picture is high, off on the left and on on the
    // right, so its width must be twice its height: 24 by 12.
    LedPair, LockPair, SendButton, ArrowUpPair, ArrowDownPair, ArrowLeftPair, ArrowRightPair,
};

// One picture to generate, in the order the initialisers of Rows give the fields. The array's
// length is written out by hand: a row too many does not compile, but a row too few leaves a last
// entry with a null file, zero size and the look Splash, so the number must change with the rows.
struct Row
{
    // Points to a string literal, which lives as long as the program, so nobody frees it. The
    // extension matters to clear below.
    const char *file;
    // Width of the whole picture with all its frames or icons, not of a single one.
    int width;
    // Also the frame width for KnobFilm78 and LedPair, whose drawing code steps sideways by the
    // height.
    int height;
    Look look;
    // True only in rows with a PNG file, and it must stay so. The white keys need it as well:
    // whiteKey erases the areas under the black keys to transparent, which an opaque picture could
    // not keep.
    bool clear;
};

//                       file                        width  height look                   clear
inline constexpr std::array<Row, 81> Rows{{
    {"rir_5_Splash.png",            520,   440, Look::Splash,          false},
    {"Ledpro3_off.png",              21,    19, Look::LedOff,          true },
    {"Ledpro3_on.png",               21,    19, Look::LedOn,           true },
    {"LED_Ch0.bmp",                  20,    12, Look::CheckOff,        false},
    {"LED_Ch1.bmp",                  20,    12, Look::CheckOn,         false},
    {"ButtSlvL.png",                640,    15, Look::ButtonLeft,      false},
    {"ButtSlvR.png",                 10,    15, Look::ButtonRight,     false},
    {"ButtSlvL18.png",              640,    18, Look::ButtonLeft,      false},
    {"ButtSlvR18.png",               10,    18, Look::ButtonRight,     false},
    {"msButtSlvL.png",              640,    16, Look::ButtonLeft,      false},
    {"msButtSlvR.png",               10,    16, Look::ButtonRight,     false},
    {"msButtSlvL18.png",            640,    18, Look::ButtonLeft,      false},
    {"msButtSlvR18.png",             10,    18, Look::ButtonRight,     false},
    {"SendPh_up.png",                43,    15, Look::SendButton,      false},
    {"morphpic.png",                607,   170, Look::Morph,           false},
    {"lockBut.png",                  24,    12, Look::LockPair,        false},
    {"LabelRor2.bmp",               240,    18, Look::LabelPlate,      false},
    {"Thumb_Hor.bmp",                42,    16, Look::ThumbH,          false},
    {"Thumb_Ver.bmp",                16,    42, Look::ThumbV,          false},
    {"Top_Ver.png",                  16,    16, Look::ArrowUp,         false},
    {"Bottom_Ver.png",               16,    16, Look::ArrowDown,       false},
    {"Left_Hor.png",                 16,    16, Look::ArrowLeft,       false},
    {"right_Hor.png",                16,    16, Look::ArrowRight,      false},
    {"Scroll_Slv_H.png",            640,    18, Look::ThumbH,          false},
    {"Scroll_Slv_HL.png",            36,    18, Look::ArrowLeftPair,   false},
    {"Scroll_Slv_HR.png",            36,    18, Look::ArrowRightPair,  false},
    {"Scroll_Slv_V.png",             18,   640, Look::ThumbV,          false},
    {"Scroll_Slv_VB.png",            36,    18, Look::ArrowDownPair,   false},
    {"Scroll_Slv_VT.png",            36,    18, Look::ArrowUpPair,     false},
    {"Thumb_Hor_60.png",             60,    18, Look::ThumbH,          false},
    {"Thumb_Ver_60.png",             18,    60, Look::ThumbV,          false},
    {"ButtSver.png",                 16,    50, Look::ThumbV,          false},
    {"ButtSver_B.png",               16,    16, Look::ArrowDown,       false},
    {"ButtSver_T.png",               16,    16, Look::ArrowUp,         false},
    {"SeqKeyImg.bmp",                27,   120, Look::SeqKeys,         false},
    {"MoLCD.bmp",                   240,    48, Look::Lcd,             false},
    {"MoLCD_sm.bmp",                240,    20, Look::LcdSmall,        false},
    {"Plistrow.bmp",                240,    48, Look::ListRow,         false},
    {"ParGBack.bmp",                960,   630, Look::Panel,           false},
    {"m_wood_L.bmp",                 22,   740, Look::Wood,            false},
    {"m_wood_R.bmp",                 22,   740, Look::Wood,            false},
    {"EnvBkNew.png",                256,    58, Look::Envelope,        false},
    {"Seg_7_21x30.png",              24,   596, Look::SevenSeg,        false},
    {"Arrowleft.png",                28,    31, Look::ArrowLeft,       false},
    {"Arrowright.png",               28,    31, Look::ArrowRight,      false},
    {"key_Cd.png",                   18,    92, Look::WhiteKeyDown,    true },
    {"key_Dd.png",                   18,    92, Look::WhiteKeyDown,    true },
    {"key_Ed.png",                   18,    92, Look::WhiteKeyDown,    true },
    {"key_Fd.png",                   18,    92, Look::WhiteKeyDown,    true },
    {"key_Gd.png",                   18,    92, Look::WhiteKeyDown,    true },
    {"key_Ad.png",                   18,    92, Look::WhiteKeyDown,    true },
    {"key_Bd.png",                   18,    92, Look::WhiteKeyDown,    true },
    {"key_Sd.bmp",                   11,    63, Look::BlackKeyDown,    false},
    {"key_Cu.png",                   18,    92, Look::WhiteKeyUp,      true },
    {"key_Du.png",                   18,    92, Look::WhiteKeyUp,      true },
    {"key_Eu.png",                   18,    92, Look::WhiteKeyUp,      true },
    {"key_Fu.png",                   18,    92, Look::WhiteKeyUp,      true },
    {"key_Gu.png",                   18,    92, Look::WhiteKeyUp,      true },
    {"key_Au.png",                   18,    92, Look::WhiteKeyUp,      true },
    {"key_Bu.png",                   18,    92, Look::WhiteKeyUp,      true },
    {"key_Su.bmp",                   11,    63, Look::BlackKeyUp,      false},
    {"SliderVBlue.bmp",              18,    90, Look::WheelSlot,       false},
    {"ThumbBlue.bmp",                10,    20, Look::WheelThumb,      false},
    {"vev_but_rect.png",             49,    29, Look::RectOff,         true },
    {"vev_but_rect_on.png",          49,    29, Look::RectOn,          true },
    {"vev_but_square.png",           34,    34, Look::SquareOff,       true },
    {"vev_but_square_on.png",        34,    34, Look::SquareOn,        true },
    {"octaveLed.png",                24,    12, Look::LedPair,         true },
    {"VevLabel.bmp",                200,    15, Look::LabelPlate,      false},
    {"Label_LCD.png",               240,    64, Look::Lcd,             false},
    {"DIZ8 Knobfilm 26 prc.png",   7878,    78, Look::KnobFilm78,      true },
    {"cutoff_wheel.png",            154,   154, Look::CutoffWheel,     true },
    {"indi_LPHP.png",               106,    44, Look::LpHp,            true },
    {"indi_min_plus.png",           100,    48, Look::MinPlus,         true },
    {"indi_oscsh.png",              128,    16, Look::OscShapes,       true },
    {"indi_shapes.png",             220,    12, Look::LfoShapes,       true },
    {"vev6_logo_115.png",           115,    30, Look::Logo,            false},
    {"vev6_logo_230.png",           230,    60, Look::Logo,            false},
    {"vev6_logo_460.png",           460,   120, Look::Logo,            false},
    {"border1.png",                 960,     6, Look::Border,          false},
    {"Display_Lcd.png",             480,   124, Look::Lcd,             false},
}};

} // namespace PictureTable
