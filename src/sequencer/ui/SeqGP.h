#pragma once
// The step-sequencer window "Dadu Zuredezar ": the sequencer editor filling it, the sequencer
// window's menu bar, and the edit-buffer request 100 ms after every activation, so that the
// editor shows what the instrument holds. Ctrl+Z and Ctrl+Y undo and redo edits of the program. It exists at most once; its frame is kept in memory
// between a close and the next opening of the same run.
#include <QMainWindow>
#include <QTimer>

class SeqEditCon;

namespace SeqGP {

class Window : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 920;
    static constexpr int DesignHeight = 700;
    static constexpr int MaximumWidth = 3200;
    static constexpr int MinimumSide = 64;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    qint64 Layer_ID = 0;

    SeqEditCon *SeqPE() const { return m_editor; }
    QTimer *TimerPrgReq() { return &m_request; }

    void ShowMe(qint64 layer);
    void ResizeMe();
    void Sequencer_SetValue_All();
    // Seq window flag on, then the editor refreshed (once, at creation).
    void Event_Open();

    // Menu commands (each answers true: handled).
    bool _MIDIGlobalSettings_Action();
    bool _MIDIMIDISetup_Action();
    bool _MIDIReceiveCurrentProgram_Action();
    bool _MIDITransmitCurrentProgram_Action();
    bool _MIDIWriteProgram_Action();
    bool selectTrack(int track);
    bool _SequencerScrollDown_Action();
    bool _SequencerScrollUp_Action();
    bool _SequencerScrollLeft_Action();
    bool _SequencerScrollRight_Action();
    // Ctrl+Z / Ctrl+Y: the edit program back to its last snapshot, or forward again, shown in
    // the editor.
    void undo();
    void redo();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddMenuHandlers();
    void TimerPrgReq_Action();

    SeqEditCon *m_editor = nullptr;
    QTimer m_request;
    quint64 m_requestsBefore = 0; // edit-buffer requests sent when m_request was started
};

// The one window, made (and opened and shown) on first use.
Window *instance();
// The window when it is open, else null (nothing is created).
Window *existing();
// The main window's "Show Sequencer" (F9): the window for a layer, on screen and in front.
void showSequencer(int layer);

} // namespace SeqGP
