#pragma once
// The XY pad: a 170 × 170 pad whose horizontal position drives the parameters assigned as A-X and
// B-X and whose vertical position (top = high) drives A-Y and B-Y, through their panel descriptors
// (the edit program changes and the NRPN goes out as for a panel knob). Below it the preset
// button, the four assignment buttons and "Timed reset", which applies the pointer every 100 ms
// instead of on every move. Hosts use Set_Preset, LoadPad and SavePad only.
#include "performance/PadPresetClass.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class LedCheckClass;
class QvLBut;

class PadControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PadSide = 170;
    static constexpr int DesignWidth = 184;
    static constexpr int DesignHeight = 373;
    static constexpr int TickMs = 100;

    explicit PadControl(QWidget *parent = nullptr);
    ~PadControl() override;

    // Selects preset n (n < 0 or past the last preset: nothing); sends nothing.
    void Set_Preset(qint64 n);
    // Adds the record as a preset and selects it; a record under 100 bytes changes nothing.
    void LoadPad(const QByteArray &block);
    // The current preset as a pad record.
    QByteArray SavePad() const;
    void SetMousePad(const QByteArray &name, qint64 xa, qint64 xb, qint64 ya, qint64 yb);

    PadPresetClass &PadPC() { return *m_presets; }
    QvLBut *Presets() const { return m_presetsButton; }
    QvLBut *Pad_X_assign_A() const { return m_xa; }
    QvLBut *Pad_X_assign_B() const { return m_xb; }
    QvLBut *Pad_Y_assign_A() const { return m_ya; }
    QvLBut *Pad_Y_assign_B() const { return m_yb; }
    LedCheckClass *ResetB() const { return m_reset; }
    QWidget *P_A_D() const { return m_pad; }
    QTimer &TimePar() { return m_timer; }

    qint64 Pad_X = 0;
    qint64 Pad_Y = 0;
    bool Pad_ON = false;

signals:
    void Pad_Mouse_Up(int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum Slot { AX, BX, AY, BY };
    QvLBut *button(Slot s) const;
    void setSlot(Slot s, qint64 p);
    QString Get_ParDescription(qint64 p) const;
    void assignClicked(Slot s);
    void assignWheel(Slot s, int delta);
    void presetsClicked();
    void presetsWheel(int delta);
    void Pad_Drag(qint64 x, qint64 y);
    void padPress();
    void padMove(const QPoint &p);
    void padRelease(const QPoint &p);
    void paintPad(QPainter &g);
    void TimePar_Action();

    std::unique_ptr<PadPresetClass> m_presets;
    QvLBut *m_xa = nullptr;
    QvLBut *m_yb = nullptr;
    QvLBut *m_xb = nullptr;
    QvLBut *m_ya = nullptr;
    QvLBut *m_presetsButton = nullptr;
    QWidget *m_pad = nullptr;
    LedCheckClass *m_reset = nullptr;
    QTimer m_timer;
    qint64 XXX = 0;
    qint64 YYY = 0;
    qint64 Pad_ValueX = 0;
    qint64 Pad_ValueY = 0;
    qint64 m_Pad_ValueX = 0;
    qint64 m_Pad_ValueY = 0;
};
