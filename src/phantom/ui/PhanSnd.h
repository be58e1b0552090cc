#pragma once
// The "Phantom Banks" window: the collection panel filling it and the phantom bar (File, Edit,
// MIDI), whose commands call the collection's operations; the items that only make sense on the
// phantom banks are hidden in the factory view. Each activation binds the panel's lists to the
// collection again. "Close" hides the window; the close box disposes of it.
#include <QTimer>
#include <QWidget>

class Phantom_control;
class QMenuBar;

namespace PhanSnd {

class Window : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 465;
    static constexpr int Height = 558;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    Phantom_control *PCON;
    QTimer Timer1;

    // The panel takes the window's whole face.
    void ResizeMe();
    // Height of the menu bar standing above the face.
    int barHeight() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddMenuHandlers();
    void PCON_Switch_Panels();
};

// The one window, made (and shown) on first use.
Window &PhanSnd();
// The window when it exists.
Window *instance();
// Shows the window in front (window code 508).
void showWindow();

} // namespace PhanSnd
