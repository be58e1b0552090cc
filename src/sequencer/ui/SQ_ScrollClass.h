#pragma once
// The sequencer editor's scroll bar: 18-pixel arrow buttons at both ends, a grey strip and a
// 60-pixel thumb; a horizontal bar prints its host's caption on the thumb. A held arrow repeats
// only with the host's help: the bar announces the press (Arrow_Start) and the release
// (Arrow_Stop), and the host runs a Scroll_Timer that steps the bar.
// The bar keeps its whole face in PIC, rebuilt by Paint_Me on every change of position, arrow
// state or length; painting only copies it. A bar with Max <= 0, or one too short for the thumb
// to travel, has nothing to scroll: it draws no thumb or caption, and presses between the
// arrows neither page nor drag.
#include "widgets/ScrollBarCore.h"

#include <QImage>

class SQ_ScrollClass : public ScrollBarCore
{
    Q_OBJECT
public:
    static constexpr int ArrowLength = 18;
    static constexpr int ThumbLength = 60;

    explicit SQ_ScrollClass(QWidget *parent = nullptr);

    int Min = 0;         // for hosts; the bar clamps to 0 itself
    QImage PIC;          // the bar's face
    int Down_DEC = 0;    // 1 while the decrement (top or left) arrow is held
    int Down_INC = 0;    // 1 while the increment (bottom or right) arrow is held
    bool DragON = false; // a press on the thumb; drags move the thumb while it is set
    int gDrag = 0;       // the position last asked for by a thumb drag

    int thumbLength() const override { return ThumbLength; }
    int endLength() const override { return ArrowLength; }

    // False for a bar with nothing to scroll (see above).
    bool hasTravel() const { return scale() != 0.0f; }

    // Moves the thumb to the position clamped to 0..Max; raises Changed (when raise) only when
    // that moves it.
    void SetPosition(int position, bool raise);
    // Without a bound list: stores Max and repaints the face as it is (rebuilt at the next
    // change). With one: the range comes from the list's rows.
    void SetMax(int max);
    // The bar's length (width of a horizontal bar, height of a vertical one); rebuilds on a change.
    void setSize(int length);
    void setBounds(int left, int top, int width, int height);

    void Paint_Me();
    QImage f_Scroll_Ver() const;
    QImage f_Scroll_Hor();
    // Thumbs stretched from the Scroll_Slv_H / Scroll_Slv_V bands; nothing uses them yet.
    static QImage f_Thumb_HOR();
    static QImage f_Thumb_VER();

signals:
    void Changed();
    void Arrow_Start(int direction); // -1 decrement arrow, +1 increment arrow
    void Arrow_Stop();
    void On_mouseDown();
    void On_mouseUp();
    void On_mouseWheel();
    void Pop_up(int x, int y);

protected:
    void positionFromUser(int n) override { SetPosition(n, true); }
    void announceChanged(int) override { emit Changed(); }

    void openEvent() override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseDragEvent(const QPoint &pos) override;
    void mouseUpEvent(const QPoint &pos) override;
    bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY) override;
    void paintEvent(QPaintEvent *event) override;
    // A host's layout may resize the bar directly: the face follows.
    void resizeEvent(QResizeEvent *event) override;

private:
    bool pressArrow(int &downFlag, int direction);
};
