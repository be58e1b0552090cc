#pragma once
// Geometry of the MIDI setup window: where each control is built, and where the two views put
// the port controls. Pixels of the content area.
#include <QRect>

namespace MIDI_IO_Layout {

enum Control {
    CB_IN, CB_OUT, CB_KB, Welcl, Gtt, butRST, StatC, StatVIP, StaticText2, StaticText4, MChannel, mSChanCap,
    MSButton1, MSButton2, MSButton3, cbi_LB, cbo_LB, cbk_LB, ChKbd_LB, MIDIClock1_LB, ChKbd, MIDIClock1,
    ControlCount
};

struct Built {
    Control control;
    int left;
    int top;
    int width;
    int height;
};

//  control          left  top  width  height
inline constexpr Built kBuilt[] = {
    {CB_IN,             8, 423,    97,    39},
    {CB_OUT,          117, 423,    86,    39},
    {CB_KB,           225, 423,   117,    39},
    {Welcl,           496, 364,    69,    20},
    {Gtt,             407, 364,    69,    20},
    {butRST,           91, 364,    69,    20},
    {StatC,             5,   8,   579,    17},
    {StatVIP,          18, 224,   501,    19},
    {StaticText2,      27, 255,   212,   105},
    {StaticText4,     266, 267,   318,    85},
    {MChannel,        179, 189,   100,    16},
    {mSChanCap,        55, 187,   122,    20},
    {MSButton1,         5,  50,   198,    16},
    {MSButton2,       206,  50,   198,    16},
    {MSButton3,       407,  50,   198,    16},
    {cbi_LB,           25,  76,   170,    20},
    {cbo_LB,          172,  76,   170,    20},
    {cbk_LB,          349,  76,   170,    20},
    {ChKbd_LB,        685, 227,   213,    20},
    {MIDIClock1_LB,   685, 259,   213,    20},
    {ChKbd,           651, 224,    22,    16},
    {MIDIClock1,      651, 267,    22,    16},
};

inline QRect builtRect(Control c)
{
    for (const Built &b : kBuilt) {
        if (b.control == c)
            return {b.left, b.top, b.width, b.height};
    }
    return {};
}

// Both views: the tab row, the status line, the channel selector and the advice text move up.
struct Moved {
    Control control;
    int left;   // -1 keeps the left edge
    int top;
};

//  control      left  top
inline constexpr Moved kCommon[] = {
    {MSButton1,    -1,  24},
    {MSButton2,    -1,  24},
    {MSButton3,    -1,  24},
    {StatC,        -1,   3},
    {mSChanCap,    27, 180},
    {MChannel,    152, 180},
    {StatVIP,      27, 214},
};
inline constexpr int StatusHeight = 18;
inline constexpr int ListWidth = 270;
inline constexpr int ListHeight = 100;
inline constexpr int CaptionWidth = 270;
inline constexpr int CaptionHeight = 20;

// The port controls each view shows, placed in this order.
struct Shown {
    int view;
    Control control;
    int left;
    int top;
};

//  view  control          left  top
inline constexpr Shown kViews[] = {
    {0,   cbi_LB,           20,  44},
    {0,   cbo_LB,          302,  44},
    {0,   CB_IN,            20,  70},
    {0,   CB_OUT,          302,  70},
    {1,   CB_KB,            20,  70},
    {1,   cbk_LB,           20,  44},
    {1,   ChKbd,           350,  90},
    {1,   MIDIClock1,      350, 128},
    {1,   ChKbd_LB,        380,  90},
    {1,   MIDIClock1_LB,   380, 128},
};

} // namespace MIDI_IO_Layout
