#pragma once
// The write-program window: writes the edit program, under a name and a category the user may
// change, into a slot of the instrument (device pane) or of a phantom bank (phantom pane).
// BANKS and PHANTOM choose the pane; the choice is kept in the collection (WRITE_TYPE) for the
// next opening. Each activation fills both panes anew from the edit program, the instrument's
// current bank and program and the collection. OK hands the write to the pane shown and closes
// when it was done. Application-modal, shown without waiting; closing disposes of it.
#include <QTimer>
#include <QWidget>

class QPushButton;
class WritePhantomContainer;
class WriteProgContainer;

namespace writesnd {

class Window : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 500;
    static constexpr int DesignHeight = 554;
    static constexpr int MinHeight = 290;
    static constexpr int PaneTop = 30;
    static constexpr int HiddenLeft = -2000;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    QPushButton *oks;
    QPushButton *scl;
    QPushButton *But_BANKS;
    QPushButton *But_PHANTOM;
    WritePhantomContainer *WritePhan;
    WriteProgContainer *WriteProg;
    QTimer TimerResize;

    void set_Type(bool phantom);
    // Fits both panes to the face's height.
    void ResizeMe();
    // The face below the menu bar (the window's area as laid out).
    QWidget *face() const { return m_face; }
    // Gives the face this height (the window grows by the menu bar).
    void setFaceHeight(int height);
    void oks_Action();
    // Fills both panes (each activation of the window).
    void Event_Activate();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int barHeight() const;

    QWidget *m_face;
};

// The one window, made and shown on first use.
Window &writesnd();
Window *instance();
// Shows the window (the edit-buffer answer and its time-out).
void showWindow();
// A category chosen in either pane's pop-up: both panes take it.
void setCategory(int category);

} // namespace writesnd
