#pragma once
// The lock beside a patch-maker knob: a 12 × 12 padlock that a press flips on or off. It raises
// nothing; the patch maker reads ON when it sends an assembled program.
#include <QWidget>

class PM_lock_Class : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Side = 12;

    explicit PM_lock_Class(QWidget *parent = nullptr);

    bool ON() const { return mON; }
    // Stores the state and repaints, also when it did not change.
    void setON(bool on);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool mON = false;
};
