#pragma once
// The patch maker: a tool window in which the edit program is assembled from a whole program
// (picker 0) and from parameter groups (pickers 1..22) of the bank memory. 200 ms after the last
// pick the edit program is shown and sent as one dump, then the locked volume, arpeggiator and
// tempo are put back. "WRITE" hands the result to the write dialog, "ADD TO LIBRARY" keeps it.
// At most one window exists (PatchMaker::PatchMaker()); closing discards it.
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

class GroupPrgClass;
class PM_lock_Class;
class OLEDClass;
class QLabel;
class QvLBut;
class Single_Class;

class PatchMaker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Pickers = 23;

    // The window, built (and shown) when none exists.
    static PatchMaker &window();
    static PatchMaker *instance();
    // Shows the window and brings it to the front.
    void ShowMe();

    // ---- accessors --------------------------------------------------------------------------
    QLabel *STL(int index) const { return index == 0 ? m_voiceLabel : nullptr; }
    GroupPrgClass *GroupPrgA(int index) const;
    QLabel *LayerLab(int index) const;
    QTimer &TimerSend() { return m_timer; }
    QLabel *StatH() const { return m_statH; }
    QvLBut *ButF(int index) const;
    OLEDClass *OLED() const { return m_oled; }
    Single_Class *VOLX() const { return m_volx; }
    Single_Class *BPMX() const { return m_bpmx; }
    Single_Class *ARPX() const { return m_arpx; }
    Single_Class *SEQX() const { return m_seqx; }
    PM_lock_Class *VOLX_L() const { return m_volxL; }
    PM_lock_Class *BPMX_L() const { return m_bpmxL; }
    PM_lock_Class *ARPX_L() const { return m_arpxL; }
    PM_lock_Class *SEQX_L() const { return m_seqxL; }

    QString Stat_Caption;
    QImage StatPic;

    // Shows a text on the status line (the empty text clears it).
    void Stat(const QString &text);
    // The send: the assembled edit program as one dump, then the locked values.
    void TimerSend_Action();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    PatchMaker();
    ~PatchMaker() override;
    void createControls();
    void Event_Open();
    void Event_Activate();
    void GroupPrgA_Changed(GroupPrgClass *picker);
    void GroupPrgA_MouseEnter(GroupPrgClass *picker);
    void ButF_Changed(QvLBut *button);
    void flushPendingSend();
    void placeMenuBar();

    QWidget *m_face = nullptr;
    QLabel *m_voiceLabel = nullptr;
    std::array<GroupPrgClass *, Pickers> m_pickers{};
    std::array<QLabel *, Pickers> m_labels{};
    std::array<QvLBut *, 3> m_buttons{};
    QLabel *m_statH = nullptr;
    OLEDClass *m_oled = nullptr;
    Single_Class *m_volx = nullptr;
    Single_Class *m_bpmx = nullptr;
    Single_Class *m_arpx = nullptr;
    Single_Class *m_seqx = nullptr;
    PM_lock_Class *m_volxL = nullptr;
    PM_lock_Class *m_bpmxL = nullptr;
    PM_lock_Class *m_arpxL = nullptr;
    PM_lock_Class *m_seqxL = nullptr;
    QTimer m_timer;
};
