#pragma once
// The "X-Y Pad" tool window: one XY pad (PadC) under the tools' shared menu bar. It exists once
// per run and only hides when closed (Exit too); the pad's current assignment is read from
// "soundPadT.prfn" when the window is first made and written back at quit, only when the window
// was made this run. Every key pressed in it goes to the computer-keyboard note player.
#include <QByteArray>
#include <QWidget>

class PadControl;

class MousePad : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 204;
    static constexpr int Height = 368;
    static constexpr int PadLeft = 9;

    // The one window, made (and opened) on first use.
    static MousePad *instance();
    static bool exists();
    // "Pad": shows the window; the first time it is made and centred on the screen.
    static void openFromCommand();
    // The quit's store: writes the pad file when the window exists; true when nothing failed.
    static bool saveIfCreated();
    // Discards the window (the application never does; tests start afresh).
    static void discard();

    PadControl *PadC() const { return m_pad; }
    QByteArray GF_PADSET;

    bool File_Load_Pad();
    bool File_Save_Pad();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MousePad();
    void Event_Open();

    PadControl *m_pad = nullptr;
};
