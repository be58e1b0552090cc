#pragma once
// The "Sequencer Functions" window: bulk edits of the edit program's five sequencer tracks.
// A function list, a riff list, five track boxes and two range scroll bars; every choice acts
// at once through the sequence model, is recorded for undo and sent. The window exists at most
// once, as a dialog of the window that opens it (the step-sequencer window), and carries the
// tool windows' shared menu bar.
#include <QDialog>
#include <QString>
#include <QTimer>
#include <array>

class FlatListBox;
class GF_CheckClass;
class HorScrollClass;
class QLabel;
class QMenuBar;
class QvLBut;
class SimpleLabel;

namespace SeqPFun {

class Window : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Tracks = 5;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // ---- what the sequencer editor calls ------------------------------------------------
    // Prepares the window each time it is called up: the range becomes the whole sequence.
    void ShowMe(qint64 layer);
    void ActivateMe();
    // Runs a named function of the list on every selected track over the range, as one undo
    // step, and sends the program; unknown names and no selected track show the warning.
    void ApplyFunction(const QString &name);
    // Scroll bars and captions from the model's range.
    void SetFunRange();
    // With ok false: the no-track message on the status line for two seconds.
    void Warning(bool ok);

    // ---- controls (tests reach them here) ----------------------------------------------
    FlatListBox *List2() const { return m_list2; }
    FlatListBox *List11() const { return m_list11; }
    GF_CheckClass *TrE(int index) const { return m_tre.at(std::size_t(index)); }
    QvLBut *QvLOK() const { return m_ok; }
    HorScrollClass *ScrStart() const { return m_scrStart; }
    HorScrollClass *ScrEnd() const { return m_scrEnd; }
    SimpleLabel *StartCap() const { return m_startCap; }
    SimpleLabel *EndCap() const { return m_endCap; }
    SimpleLabel *Stat() const { return m_stat; }
    QTimer &Timer1() { return m_timer1; }
    // The drawn face that holds the controls (below the menu bar, when there is one).
    QWidget *face() const { return m_face; }
    // Puts a menu bar above the face; the window grows by its height.
    void setMenuBar(QMenuBar *bar);

    // The face's painting (the tiled panel and the drawn texts), also for screenshots.
    void paintFace(QPainter &g) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    void List2_CellClick(int row);
    void List11_CellClick(int row);
    void TrE_Clicked(int index);
    void ScrStart_Changed();
    void ScrEnd_Changed();
    void Timer1_Action();
    void unmarkGrid();

    QWidget *m_face = nullptr;
    QMenuBar *m_menuBar = nullptr;
    FlatListBox *m_list2 = nullptr;
    QLabel *m_staticText1 = nullptr;
    FlatListBox *m_list11 = nullptr;
    QLabel *m_chords1 = nullptr;
    std::array<GF_CheckClass *, Tracks> m_tre{};
    QvLBut *m_ok = nullptr;
    HorScrollClass *m_scrStart = nullptr;
    HorScrollClass *m_scrEnd = nullptr;
    SimpleLabel *m_startCap = nullptr;
    QTimer m_timer1;
    SimpleLabel *m_stat = nullptr;
    SimpleLabel *m_endCap = nullptr;
};

// The one window; made (and shown) on first use as a dialog of `parent`.
Window &SeqPFun(QWidget *parent = nullptr);
// The window when it exists, else null.
Window *instance();
// What the sequencer editor's "FUNCTIONS" button does: the window, then ShowMe(layer).
void showFunctions(QWidget *parent, qint64 layer);

} // namespace SeqPFun
