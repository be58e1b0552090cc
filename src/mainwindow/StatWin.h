#pragma once
// The small floating status strip: one line of text (octave and note velocity of the
// computer-keyboard notes) that closes itself 1000 ms after its last text. Keys typed into it
// still reach the note player. StatWin::open() returns the open strip or makes a new one.
#include <QTimer>
#include <QWidget>

class QLabel;

class StatWin : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 275;
    static constexpr int kHeight = 20;
    static constexpr int kCloseMs = 1000;

    // The open window, else a new one (centred on the main screen, shown, its timer running).
    static StatWin &open();
    // The open window, else null.
    static StatWin *instance();
    // What the note player does: the text, the countdown restarted, the window shown.
    static void showText(const QString &text);

    QLabel *Stat() const { return m_stat; }
    QTimer *Timer1() { return &m_timer1; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    StatWin();
    void Timer1_Action();

    QLabel *m_stat = nullptr;
    QTimer m_timer1;
};
