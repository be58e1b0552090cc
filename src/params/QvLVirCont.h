#pragma once
// The descriptor of one program parameter: number, NRPN, range, captions, value-display kind,
// group, panel section, control kind and rectangle, and the value the panel shows.
// Pure data and model helpers; the editor draws and operates it with its own code.
#include "params/ControlRect.h"

#include <QString>
#include <QtGlobal>

class QvLVirCont : public ControlRect
{
public:
    // Control kinds (CntType) the catalogue uses.
    static constexpr qint64 KindNone = -1;
    static constexpr qint64 KindLabel = 0;
    static constexpr qint64 KindKnob = 3;
    static constexpr qint64 KindSlider = 4;
    static constexpr qint64 KindArpKnob = 33;
    static constexpr qint64 KindLedStrip = 40;
    static constexpr qint64 KindRouting = 51;
    static constexpr qint64 KindOctave = 64;
    static constexpr qint64 KindLedButton = 101;
    static constexpr qint64 KindWideButton = 102;

    // --- Set-up (the catalogue calls these once at start, the LFO rows again on a model switch)
    // Describes a parameter with a control on a panel section. The twelfth argument is not kept.
    void InitializeMe(qint64 number, qint64 section, const QString &label, qint64 left, qint64 top,
                      qint64 width, qint64 height, qint64 min, qint64 max, qint64 kind,
                      qint64 displayKind, qint64 twelfth = 0);
    // A parameter with no control that is never sent (name characters, category).
    void Reserved(qint64 number, qint64 section, const QString &label, qint64 min, qint64 max);
    // A sequencer byte: no control, sent under its own number.
    void InitializeSeq(qint64 number, qint64 group, const QString &label, qint64 min, qint64 max);

    // --- Value
    // clampToRange (ControlRect): v lowered to Max, then raised to Min. Use it for every
    // received value.
    // Clamps and stores; with send true and NRPN >= 0 hands the change to the dispatch hook
    // (ParamHooks::sendParamChange, call type 1).
    void setValue(qint64 value, bool send);
    // Flips between Min and Max, with sending.
    void ToggleValue();
    // Steps the value by one, wrapping from Max to Min, with sending.
    void Increment();
    // New range and value-display kind; the value is lowered/clamped into it without sending.
    void changeMinMax(qint64 min, qint64 max, qint64 displayKind);

    // --- Texts
    // The long name when there is one, else the caption.
    QString get_Label() const;
    // The text of the current value (SndValDes of Param and xValue).
    QString get_Caption() const;
    // The text of any value under this descriptor's kind, the value clamped into the range first,
    // so a raw stored value above Max never reads past a table.
    QString captionFor(qint64 value) const;
    void setCaption(const QString &label) { Label = label; }
    void setVisible(bool flag) { Visible = flag; }

    // --- Geometry
    // Left/Top/Width/Height = the zoom-1 rectangle times factor, in single precision, truncated.
    void ScaleMe(float factor);
    // is_Me (ControlRect): strict hit test in section coordinates.
    // True when the panel draws this control (a kind and visible).
    bool isDrawn() const { return CntType >= 0 && Visible; }

    // --- Fields (names as the whole team uses them; Integer = qint64, Single = float)
    qint64 KnobIndex = 0;      // knob-film frame last drawn (kinds 3 and 33)
    qint64 Y_onMouseDown = 0;  // pointer of the last press (editor gestures)
    qint64 X_onMouseDown = 0;
    qint64 ThumbPosition = 0;  // slider kind 4 (no descriptor uses it)
    qint64 LedType = 0;
    bool DragOn = false;       // a drag is under way (editor gestures)
    bool DownOn = false;       // a press landed on a label (editor gestures)
    qint64 CntType = KindNone; // control kind; -1 = no drawn control
    QString x_Caption;         // value text as last drawn
    QString Label;             // short caption as printed on the panel
    qint64 Param = 0;          // value-display kind for Ror_2_Module::SndValDes
    qint64 CallType = 0;       // last interaction (1 sent, 2 entered, 3 left, 99 pop-up)
    qint64 chValue = 0;        // candidate value of a gesture
    // xIndex (parameter number = byte offset in the program), xValue, Visible, Range (knob span:
    // Max - Min for kind 3, 127 - Min for kind 33), SliderZone, THUMBSize, Min, Max, Left, Top,
    // Width, Height, mLeft, mTop, mWidth, mHeight: see ControlRect.
    qint64 bValue = 0;         // xValue when a drag started
    qint64 NRPN = -1;          // number the value travels under; negative = never sent
    qint64 Section = 0;        // panel section 1..20; 100 name characters, 101 category, 0 none
    bool NoCap = true;
    QString altLabel;          // long name
    qint64 Group = 0;          // parameter group (RIR_5_Module::ParGroupName); 0 none
    qint64 CaptionTop = 60;    // 70 for knobs
    bool hasLab = false;       // knob with a clickable value label under it
    float ScaleP = 1.0f;       // zoom last applied by ScaleMe
    qint64 ParentLeft = 0;     // where the control hosting this descriptor stands in its window
    qint64 ParentTop = 0;      // (0 unless the host records it)
};
