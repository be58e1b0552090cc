#pragma once
// The MIDI setup window: the instrument's input port, the output port and a controller-keyboard
// port chosen from lists, the instrument's global MIDI channel, the clock-thru option, "Poll",
// "Reset" and the connection status. The timers and the status line belong to the MIDI
// controller (Module_MIDI::controller()), which outlives this window; the window only shows and
// drives them. There is one window, reached through instance(), built hidden on first use.
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class MidiListClass;
class MChannelClass;
class MSButton;
class msCheckClass;

class MIDI_IO : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 614;
    static constexpr int Height = 396;

    // The one window; built hidden when there is none.
    static MIDI_IO *instance();
    // True while a window exists.
    static bool exists();
    // Shows the window (not modally).
    static void Show_MIDI_Setup();

    explicit MIDI_IO(QWidget *parent = nullptr);
    ~MIDI_IO() override;

    MidiListClass *CB_IN() const { return m_in; }
    MidiListClass *CB_OUT() const { return m_out; }
    MidiListClass *CB_KB() const { return m_kb; }
    QPushButton *Welcl() const { return m_ok; }
    QPushButton *Gtt() const { return m_poll; }
    QPushButton *butRST() const { return m_reset; }
    QLabel *StatC() const { return m_status; }
    MChannelClass *MChannel() const { return m_channel; }
    MSButton *MSButton1() const { return m_tab1; }
    MSButton *MSButton2() const { return m_tab2; }
    msCheckClass *ChKbd() const { return m_chKbd; }
    msCheckClass *MIDIClock1() const { return m_clock; }
    int view() const { return m_view; }

    void DisplayDevices();
    void SetViews(int view);
    void ActivateMe();
    QString helpText(MidiListClass *list) const;

    // Handlers (public so that tests and the menus can reach the same paths).
    void CB_IN_Action();
    void CB_OUT_Action();
    void CB_KB_Action();
    void ChKbd_Clicked();
    void MIDIClock1_Clicked();
    void MChannel_Changed(int channel);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // Opens the keyboard source at row when its switch is on, else closes the keyboard input.
    void applyKeyboardSwitch(int row);
    void connectControls();
    QWidget *control(int id) const;
    void showStatus();
    // The lists as the last listing has them (MIDI_RT_Module::GetDeviceNames), the chosen rows
    // selected and marked; showPortsSoon does it from the event loop, once for what came together
    // (never from within the click or key that chose).
    void showPorts();
    void showPortsSoon();
    // Each list's chosen port marked when it is not connected (MidiTransport::outputWaiting): its
    // row framed, "… - not connected", or, not listed, the line above the rows "… — awaited, not
    // there".
    void showWaiting();
    // The name the selected row shows, empty for none.
    static QString shownName(const MidiListClass *list);
    void listKey(MidiListClass *list, QKeyEvent *key);
    void listFocused(MidiListClass *list);

    MidiListClass *m_in = nullptr;
    MidiListClass *m_out = nullptr;
    MidiListClass *m_kb = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_poll = nullptr;
    QPushButton *m_reset = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_advice = nullptr;
    QLabel *m_realTime = nullptr;
    QLabel *m_data = nullptr;
    MChannelClass *m_channel = nullptr;
    QLabel *m_channelCaption = nullptr;
    MSButton *m_tab1 = nullptr;
    MSButton *m_tab2 = nullptr;
    MSButton *m_tab3 = nullptr;
    QLabel *m_inCaption = nullptr;
    QLabel *m_outCaption = nullptr;
    QLabel *m_kbCaption = nullptr;
    QLabel *m_kbdLabel = nullptr;
    QLabel *m_clockLabel = nullptr;
    msCheckClass *m_chKbd = nullptr;
    msCheckClass *m_clock = nullptr;
    int m_view = 0;
    // While shown: the ports are listed again now and then, so that the lists follow the service.
    QTimer m_look;
    bool m_showDue = false;
};
