#pragma once
// One section canvas of the drawn front panel. It knows its section number and the parameter
// numbers of its controls, sizes itself and its controls from the section geometry at the
// editor's zoom, paints its face and controls, finds the control under the mouse and routes the
// press, drags, release and wheel to it in the control's own coordinates, and repaints one
// control or the whole section when a parameter changes. The controls are not widgets.
#include "widgets/WheelAccumulator.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <vector>

class QvLOtherCont;
class QvLVirCont;

class Section_Class : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLastSection = 21;
    static constexpr qint64 kNothing = -1;

    // A canvas for section `groupType` (1..20). The newest canvas of each section number is the
    // one the program model and the arrangement reach through section().
    explicit Section_Class(int groupType, QWidget *parent = nullptr);
    ~Section_Class() override;
    static Section_Class *section(qint64 groupType);

    // ---- state (names as the panel's code uses them)
    std::vector<qint64> CntNo{0}; // parameter numbers in hit-test order
    qint64 CurControl = 0;        // the control captured at the last press that hit
    qint64 ParEnd = 0;            // last index of CntNo; -1 when empty
    qint64 GroupType = 0;         // section number
    qint64 mLeft = 0;
    qint64 mTop = 0;
    qint64 mWidth = 0;
    qint64 mHeight = 0;
    bool isVisible = false;
    qint64 msX = 0;               // last mouse-move point; the wheel is routed by it
    qint64 msY = 0;

    // ---- list, hit test and routing
    void InitializeMe();
    qint64 FindControl(qint64 x, qint64 y) const;
    bool Event_MouseDown(qint64 x, qint64 y, bool contextual);
    void Event_MouseDrag(qint64 x, qint64 y);
    void Event_MouseUp(qint64 x, qint64 y);
    bool Event_MouseWheel(qint64 x, qint64 y, qint64 deltaX, qint64 deltaY);
    void Event_MouseMove(qint64 x, qint64 y);

    // ---- size, place, show and repaint
    void setSize();
    void Scale_Me(float scale);
    void setPosition(int left, int top);
    void ShowMe();
    void HideMe();
    void Param_SetValue(qint64 param, qint64 value);
    void Param_SetGroup();
    void reDraw(bool eraseBackground);
    void reDrawRect(qint64 left, qint64 top, qint64 width, qint64 height, bool eraseBackground);
    void reDrawPar(qint64 param);
    void reDrawOther(const QvLOtherCont &control);
    void Par_Set_Volume(qint64 value);
    void Par_SetSeqRec(qint64 value);
    void Par_Set_SeqPlay(qint64 value);

    // ---- painting (the section's painters draw with these primitives)
    void Paint_Me(QPainter &g);
    void print_Lines(QPainter &g, float x, float y, float width, float count);
    void print_Lines_gray(QPainter &g, float x, float y, float width, float ignored);
    void print_Caption(qint64 n, QPainter &g, float dx, float dy, qint64 size, const QString &text);
    void print_Caption_seq(qint64 n, QPainter &g, float dx, float dy, qint64 size, const QString &text);
    void print_Caption_other(QPainter &g, qint64 left, qint64 top, qint64 width, float dx, float dy,
                             qint64 size, const QString &text);
    void print_Label(QPainter &g, qint64 dx, float y, float width, float size, const QString &text);
    void print_Picture(QPainter &g, const QImage &picture, float x, float y);
    void print_Picture_FT(QPainter &g, const QImage &picture, float x, float y, qint64 sourceX,
                          qint64 frameWidth);
    // Paints every control of the section's list that lies in the region being painted.
    void paintControls(QPainter &g);
    // Paints one control unless it lies outside the region being painted.
    void paintControl(QvLVirCont &c, QPainter &g);
    // True when `r` (section pixels) meets the region being painted; always true outside a
    // paint event (renderImage paints everything).
    bool touches(const QRectF &r) const;
    // How many controls the last paint drew (a small region draws few).
    int paintedControls() const { return m_painted; }

    // ---- the Copy / Paste / Reset menu of the section's parameter group
    void PopParMenu(int xOffset, int unused);
    // What a chosen menu tag does (1 copy, 2 paste, 4 reset); exposed for keyboard use and tests.
    void runMenuChoice(int tag);

    // The canvas rendered into an image (tests and screenshots use the screen's own code).
    QImage renderImage();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool touchesTextLine(float baseline, float pixelSize) const;
    float captionTop(qint64 n) const;
    QvLOtherCont *otherControl(qint64 code) const;
    QvLVirCont *listedControl(qint64 number) const;
    void scaleOtherControls(float scale);

    bool m_captured = false;
    WheelAccumulator m_wheel;
    // The paint event's region while it is painted; empty while everything is painted.
    QRegion m_dirty;
    int m_painted = 0;
};
