#pragma once
// The core the three picture-drawn scroll bars share: position, range, orientation, the bound
// list box, the pixel scale in single precision, the press zones, the thumb drag, stepping and
// the wheel, SetPosition and SetMax, and the drawing of the tracks and ends. The classes differ
// in their thumb length, in when SetPosition raises Changed (ChangedOrder), and in their
// pictures; the two silver-thumb bars share SilverScrollBar.
//
// The pixel scale is (length - thumb - both ends) / Max, divided in double precision and stored
// as a 32-bit float; every later step uses that float with its rounding. A bar with Max <= 0, or
// a track shorter than its thumb, has scale 0: its thumb stands at the start and a drag gives 0.
// The ends are 16 pixels long unless a bar says otherwise (endLength); the track is as thick as
// an end is long. A bar shorter than its two ends gives each end half its length: the first
// half steps back, the second on, and each end picture is drawn over its half. A vertical
// thumb picture is drawn over the thumb's length, so the thumb a click meets is the one drawn.
#include "widgets/DrawnControl.h"

#include <QAbstractItemView>
#include <QPointer>
#include <functional>

class QAbstractItemView;

class ScrollBarCore : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int EndLength = 16;  // each end of the bar
    static constexpr int TrackThickness = 16;  // of the 16-pixel bars
    static constexpr unsigned TrackGrey = 0x808080;  // the track's fill (RGB)

    explicit ScrollBarCore(QWidget *parent = nullptr);

    int Value = 0;       // the position (mValue of the wide-thumb bar)
    int Max = 100;
    int Orient = 0;      // 0 vertical, any other value horizontal
    QPointer<QAbstractItemView> LSB;
    int LargeChange = 10;

    // GetCaption: the text on a horizontal bar's thumb, asked at every paint; unset = no text.
    std::function<QString()> GetCaption;

    bool isHorizontal() const { return Orient != 0; }
    // Length along the bar and thickness across it.
    int barLength() const { return isHorizontal() ? width() : height(); }
    int barThickness() const { return isHorizontal() ? height() : width(); }

    virtual int thumbLength() const = 0;
    // Length of each end along the bar (and thickness of the track).
    virtual int endLength() const { return EndLength; }
    // Where the pointer holds the thumb during a drag, from the bar's start: the first end plus
    // half the thumb.
    virtual double dragCentre() const { return thumbLength() / 2.0 + endLength(); }
    // Pixels per position for a bar of the given length (the thumb and both ends taken off).
    float scaleFor(int length) const;
    float scale() const { return scaleFor(barLength()); }
    // The thumb's leading edge in control coordinates.
    int CalculateTop() const;

    // Stores a position unchanged (no clamping, no event); repaints when it differs.
    void SetValue(int n);

    // The end a point p along the bar lies on: -1 the first, 1 the last, 0 neither (each end is
    // as long as the bar is thick, or half the bar where it is shorter than two ends).
    int endAt(int p) const;
    // The zone logic of a press; true only on the thumb (which starts a drag).
    bool Mouse_Down(int x, int y);
    void Mouse_Drag(int x, int y);
    // The position a thumb drag to p (along the bar) asks for, before truncation and clamping.
    float dragPosition(int p) const;
    bool Mouse_Wheel(int deltaX, int deltaY);
    void Increase(int delta);

    // Rows of the bound list, whole rows in its view, and scrolling it to a top row.
    static int listRowCount(const QAbstractItemView *list);
    static int listRowHeight(const QAbstractItemView *list);
    static void scrollListTo(QAbstractItemView *list, int topRow);

protected:
    // When a bar raises Changed for a new position.
    enum class ChangedOrder {
        BeforeStore,   // before the position is stored: the handler still reads the old one
        AfterStore,    // after storing, before the bound list follows and the repaint is asked
        AfterRepaint,  // after storing and asking for the repaint, before the bound list follows
    };

    // Position change from the user's mouse or wheel (notifying).
    virtual void positionFromUser(int n) = 0;
    // Raises the bar's own Changed signal for the new position n.
    virtual void announceChanged(int n) = 0;
    // What SetPosition does: clamps n to the range and, when that moves the bar, stores it,
    // raises Changed (when notify) in the bar's order and lets a bound list follow.
    void movePosition(int n, ChangedOrder order, bool notify);
    // What SetMax does: a bound bar takes its range from the list, an unbound one stores m.
    void applyMax(int m);
    // Refreshes Max from the bound list (what SetMax does for a bound bar).
    void rangeFromList();
    // Clamps a requested position to 0 .. Max (0 when Max <= 0).
    int clampPosition(int n) const;
    // The track's single-precision ratio for a track picture of length trackLength.
    float trackScale(int trackLength) const;
    // The ButtSlvL column stretched over a rectangle (background and thumb body).
    static void drawSilverColumn(QPainter &g, const QRect &target);
    // A caption centred on the thumb at offset thumbStart, baseline 12, in the given colour.
    void drawThumbCaption(QPainter &g, int thumbStart, const QColor &color);
    void drawThumbCaption(QPainter &g, int thumbStart, const QColor &color, const QString &text, bool bold);

    // The gray vertical track between the ends with the thumb picture at the position; a bar
    // too short to have a track gets one of shortLength pixels.
    QImage verticalTrack(const QImage &thumb, int shortLength) const;
    // The framed horizontal track between the ends with the thumb picture at the position and
    // the caption on it in captionColor.
    QImage horizontalTrack(const QImage &thumb, const QColor &captionColor);
    // The two end pictures and the track between them, along the bar.
    void paintEndsAndTrack(QPainter &g, const QImage &first, const QImage &last, const QImage &track) const;

    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseDragEvent(const QPoint &pos) override;
    bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY) override;
};
