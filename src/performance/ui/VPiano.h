#pragma once
// The "V-Piano" tool window: a piano keyboard, a modulation and a pitch wheel, three labels that
// show and (through one shared slider) edit the MIDI channel, the velocity and the octave, and a
// status line. It plays the instrument with note on/off, CC 1 and pitch bend on the editor's
// channel, and shows the notes that arrive from the instrument, the master keyboard and the
// computer keyboard. Closing hides it; there is one window for the run.
#include <QWidget>
#include <array>

class GrandPiano_Class;
class ParameterP;
class QLabel;
class QSlider;

class VPiano : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 976;
    static constexpr int FixedHeight = 120;
    static constexpr int MinWidth = 200;
    static constexpr int MaxWidth = 1480;
    static constexpr int KeyboardLeft = 70;
    static constexpr int KeyboardMargin = 146; // window width less the keyboard's width
    static constexpr int LabelsFromRight = 70;
    static constexpr qint64 StartTransp = 36;

    // The window, made on first use.
    static VPiano *instance();
    static bool exists();
    // The "Piano" command: the first time the window is shown centred on the screen, later it
    // comes back where it was.
    static void openFromCommand();

    qint64 Transp = 0;
    qint64 Adj = 0;  // what the shared slider edits: 0 nothing, 1 channel, 2 velocity, 3 octave

    void FirePiano(qint64 note, qint64 velocity);
    void ResizeMe();
    void NoteON(qint64 note);
    void NoteOFF(qint64 note);
    void NoteON_R(qint64 note) { NoteON(note); }
    void NoteOFF_R(qint64 note) { NoteOFF(note); }

    GrandPiano_Class *GrandP() const { return m_piano; }
    ParameterP *ModC11() const { return m_mod; }
    ParameterP *WheelC11() const { return m_pitch; }
    QLabel *MIDIbox() const { return m_channel; }
    QLabel *LabVol() const { return m_velocity; }
    QLabel *LabOct() const { return m_octave; }
    QSlider *Slid() const { return m_slider; }
    QLabel *Stat() const { return m_stat; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit VPiano(QWidget *parent = nullptr);
    void build();
    void GrandP_Key_ON(qint64 key);
    void GrandP_Key_OFF(qint64 key);
    void ModC11_ValueChanged();
    void WheelC11_ValueChanged();
    void WheelC11_MouseUp();
    void openSlider(qint64 mode);
    void Slid_ValueChanged(int v);
    void showOctave();
    void refreshLabels();

    GrandPiano_Class *m_piano = nullptr;
    ParameterP *m_mod = nullptr;
    ParameterP *m_pitch = nullptr;
    QLabel *m_channel = nullptr;
    QLabel *m_velocity = nullptr;
    QLabel *m_octave = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_stat = nullptr;
    // Per key of the canvas: the channel its mouse-played note went out on, -1 when the mouse
    // holds no note there (keys lit by incoming notes are not the mouse's to release).
    std::array<int, 128> m_playedOn{};
};
