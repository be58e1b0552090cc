#pragma once
// The main editor window: the program's one document window. It holds the top frame, the two
// wood side panels, the editor container and the panes that take its place, the speech-mode
// views and the intro panel; it owns the timers through which other parts defer work, and it
// answers the window's events (open, activation, keys, resize, the quit question, close).
//
// EditX::EditX() is the accessor of the one window, made on first use.
class VBANK_class;

#include "editor/P3_FunctionsModule.h"

#include <QMainWindow>
#include <QRect>
#include <QSet>
#include <QTimer>
#include <functional>

class MorpherCont;
class SndMutCont;
class TopFrame;
class VoicesCont;
class Wood_Class;
class MenuItem;

namespace EditX {

class Window;

// The one main window, made (and opened) on first use.
Window &EditX();
// The window when it exists, else null.
Window *instance();

// What the window asks of other subsystems. The defaults call the owners' code where it exists
// (requests, note player, program model, settings, quit question); the others (intro, speech)
// do nothing, or the least that keeps the window working, until they are wired.
struct Hooks
{
    // ZUV_MIDI_Module.Dump_Request(type, b1, b2).
    std::function<void(int type, int b1, int b2)> dumpRequest = [](int, int, int) {};
    // Splach_Support.ShowSplash: shows the splash in the intro panel; when the splash closes it
    // calls Window::introClosed().
    std::function<void(Window &)> showSplash = [](Window &) {};
    // MIDI_Module.set_CC: shows the received volumes.
    // Module_V_I_M.SpeakNow with the waiting text.
    std::function<void()> speakWaitingText;
    // A message with an OK button (ZZZZZ.MOKBox).
    std::function<void(const QString &)> tell;
    // The computer-keyboard note player: plays the key (Key_Piano_Module.isShortcut).
    std::function<bool(const QString &key)> playKey = [](const QString &) { return false; };
    // The player's key code of a key event's text, or -1 when it is none of its keys.
    std::function<int(const QString &key)> playerKeyCode = [](const QString &) { return -1; };
    // Whether the player holds key code k (Key_Play_Module.NOTE_KEY), and its release.
    std::function<bool(int code)> keyHeld = [](int) { return false; };
    std::function<void(int code)> playNoteOff = [](int) {};
    // Shows the edit program on the panel (EVL_EDIT.Display_Sound).
    std::function<void()> displaySound = [] {};
    // The quit question (Miscellenous.QuitApp): true cancels the close.
    std::function<bool()> quitApp = [] { return false; };
    // Saved window size (ED_WIN_W, ED_WIN_H) and where the close stores the geometry.
    std::function<QSize()> savedSize = [] { return QSize(); };
    std::function<void(const QRect &)> storeGeometry = [](const QRect &) {};
    // Writes the view settings file; an empty text on success, else the message for the user.
    // Called by the quit's stores (writeViewSettingsAtQuit), which name a failure with the others.
    std::function<QString()> writeViewSettings = [] { return QString(); };
    // Speech mode on, and the menu command that switches it.
    std::function<bool()> speechOn = [] { return false; };
    std::function<void()> toggleSpeech;
    // Uses up the one-shot request suppression of a declined quit question when the
    // re-activation sends nothing (bank view).
    std::function<void()> consumeRequestSuppression;
    // Ends the process after the close (default: QCoreApplication::exit(0)).
    std::function<void(int code)> exitApplication;
};
Hooks &hooks();

// The quit's store of the view settings: the window's geometry goes into them and they are
// written; true when written, or when no main window was made (nothing changed).
bool writeViewSettingsAtQuit();

// The width the open handler gives the window in speech mode for an available width.
int speechWidthFor(int availableWidth);
// The saved-geometry rule: the window's new rectangle from its current one, the saved width and
// height, and the first screen's available area.
QRect savedGeometryRule(const QRect &current, int savedW, int savedH, const QRect &available);

class Window : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 670;
    // Timer periods in milliseconds.
    static constexpr int kTimer1Ms = 100;
    static constexpr int kTimerIntrMs = 200;
    static constexpr int kTimerNoteMs = 10;
    static constexpr int kSpeakMs = 10;
    // The edit-buffer request type, and the key codes the note release scans (0..127).
    static constexpr int kRequestEditBuffer = 6;
    static constexpr int kHighestScannedKey = 127;

    Window();
    ~Window() override;

    // Panes.
    // The speech bank view: its lists are what the bank bars' commands work on.
    // It, the speech program view, the generator, the morpher and the global settings are
    // hidden at start and made when first asked for: these accessors make them.
    VBANK_class *V_BANK() const;
    QWidget *V_EDIT() const { return m_vEdit.get(); }
    TopFrame *DSPL() const { return m_dspl; }
    SndMutCont *SndMut() const;
    MorpherCont *Morpher() const;
    Wood_Class *WoodL() const { return m_woodL; }
    Wood_Class *WoodR() const { return m_woodR; }
    QWidget *GlbC() const { return m_glbC.get(); }
    // The speech bank view if it is made, else null: refreshing a view not made yet is needless.
    VBANK_class *madeV_BANK() const;
    VoicesCont *VOC() const { return m_voc; }
    QWidget *IntroPanel() const { return m_intro; }
    QWidget *content() const { return centralWidget(); }

    // Timers.
    QTimer *Timer1() { return &m_timer1; }
    QTimer *TimerIntr() { return &m_timerIntr; }
    QTimer *TimerNote() { return &m_timerNote; }
    // The volume timer lives with the MIDI layer that starts it, as the request time-out lives
    // with the request module.
    QTimer *CCMIDITimer();
    // The time-out of requests with a follow-up: the request module's single-shot timer.
    QTimer *TimerED();
    QTimer *SpeakTmr() { return &m_speakTmr; }

    bool Blocked() const { return m_blocked; }
    bool opened() const { return m_opened; }

    // Events that the platform raises and the rest of the system relies on.
    void Event_Open();
    void Event_Activate();
    // Keys as text: true when consumed.
    bool Event_KeyDown(const QString &key);

    // The intro panel closed: the edit-buffer request follows 100 ms later (or, while the start's
    // MIDI client is still in the making, once it and its saved ports are there).
    void introClosed();
    // The program editor's bar (MenuEdit), at creation, at the open and after speech mode.
    void installEditorMenus();
    // The bar of the speech view of display type 2 (program view) or 6 (globals), until the
    // speech views install their bars themselves.
    void installSpeechMenus(int type);

    void setBounds(int left, int top, int width, int height);
    void setSize(int width, int height);
    // Sizes the window so that its content area is width x height.
    void setContentSize(int width, int height);

    // Menu commands: handlers registered under their items' names (AddMenuHandlers); each
    // answers whether it handled the choice (false passes it on).
    bool _FileQuit_Action();
    bool _FileProgramBanks_Action();
    bool _DisplayFullScreen_Action();
    bool _ProgramLoadSingleProgram_Action();
    bool _ProgramSaveSingleProgram_Action();
    bool _FileSaveAllDataasSysexfile_Action();
    bool _SaveProgramBankFrom_Action(int bank);
    bool _EditCopyArp_Action();
    bool _EditPasteArp_Action();
    bool _EditInitializeProgram_Action();
    bool _meuMIDISet_Action();
    bool _mueMainSet_Action();
    bool _MIDIReceiveCurrentProgram_Action();
    bool _MIDITransmitCurrentProgram_Action();
    bool _ReceiveBank_Action(int receiveType);
    bool _Debug_Window_Action();
    bool _EditCopySequencer_Action();
    bool _EditPasteSequencer_Action();
    bool _OptionsSpeechEnable_Action(int index);
    // The speech item in the bar the window shows now, found by name whatever its Index; null
    // when that bar has none (the caller skips it).
    MenuItem *OptionsSpeechEnable() const;
    void SetMenu_Redo(const QString &) {}
    void SetMenu_Undo(const QString &) {}

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makePanes();
    void makeTimers();
    void registerWorkArea();
    void AddMenuHandlers();
    void addFileHandlers();
    void addEditMidiHandlers();
    void addPanelHandlers();
    void addViewHandlers();
    void addProgramHandlers();
    void addTransferHandlers();
    void addWindowHandlers();
    void addSpeechHandlers();
    void addSpeechBankListHandlers();
    // The editor container shows the bank list: the program commands act on the current slot.
    bool inBankView() const;
    void applyOpeningWidth();
    void applySavedGeometry();
    void syncContentGeometry();
    int menuBarRoom() const;
    QSize contentSize() const;
    void releaseAllHeldKeys();

    void Timer1_Action();
    void startTimer1();
    void TimerIntr_Action();
    void TimerNote_Action();
    void SpeakTmr_Action();
    void WoodR_Open();

    P3_FunctionsModule::LazyPane m_vBank;
    P3_FunctionsModule::LazyPane m_vEdit;
    TopFrame *m_dspl = nullptr;
    P3_FunctionsModule::LazyPane m_sndMut;
    P3_FunctionsModule::LazyPane m_morpher;
    Wood_Class *m_woodL = nullptr;
    Wood_Class *m_woodR = nullptr;
    P3_FunctionsModule::LazyPane m_glbC;
    VoicesCont *m_voc = nullptr;
    QWidget *m_intro = nullptr;
    QTimer m_timer1, m_timerIntr, m_timerNote, m_speakTmr;
    bool m_blocked = true;
    quint64 m_requestsBeforeTimer1 = 0; // edit-buffer requests sent when m_timer1 was started
    bool m_opened = false;
    bool m_closing = false;
    QSet<int> m_keysDown; // the note player's keys that are physically down
};

} // namespace EditX
