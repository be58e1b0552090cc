/*
 * Turns mouse play on a drawn keyboard and two wheels into MIDI messages, and lights keys for
 * notes reported from elsewhere. The canvas speaks in key numbers: Transp is added to get a MIDI
 * note on the way out and subtracted on the way in. Channel and velocity live in Key_Piano_Module,
 * while Transp belongs to the window; one hidden slider edits all three, with Adj naming its
 * current target. Child signals are wired up in build(), and clicks on the labels arrive through
 * eventFilter().
 */
#include "performance/ui/VPiano.h"

#include "core/ui/DeclarationWidgets.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "params/CaptionModule.h"
#include "performance/ui/GrandPiano_Class.h"
#include "performance/ui/ParameterP.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSlider>

namespace {

// A QPointer goes back to null when the window is destroyed, so exists() never reports a dead
// window and instance() can make a new one.
QPointer<VPiano> g_pianoWindow;

// Status bytes for channel 0; the zero-based channel is added to the low four bits, so 0x90 + 2 =
// 0x92 is a note on for the channel shown as 3.
constexpr int NoteOn = 0x90;
constexpr int NoteOff = 0x80;
constexpr int ControlChange = 0xB0;
constexpr int PitchBend = 0xE0;
constexpr int ModulationWheel = 1;
constexpr qint64 LastNote = 127;
constexpr int LabelWidth = 60;
constexpr int LabelHeight = 16;
constexpr int SliderWidth = 80;
constexpr int SliderHeight = 36;
constexpr int ModeChannel = 1;
constexpr int ModeVelocity = 2;
constexpr int ModeOctave = 3;
const QColor WindowGrey{0x29, 0x29, 0x29};

QLabel *label(QWidget *parent, const QString &text, const QRect &r, int pixels, const QString &colour)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(r);
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    return l;
}

// The shared slider stands over the labels and ends where they end, inside the window: its
// whole travel, up to the last value, is within the mouse's reach and drawn.
int sliderLeft(int labelsLeft)
{
    // With labels at 906 the slider starts at 906 + 60 - 80 = 886 and ends at 966, inside the 976
    // pixel window.
    return labelsLeft + LabelWidth - SliderWidth;
}

} // namespace

VPiano::VPiano(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    // Zero is a valid channel, so the array's zero default would make every key look played on the
    // first channel.
    m_playedOn.fill(-1);
    setWindowTitle(QStringLiteral("V-Piano"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setMinimumSize(MinWidth, FixedHeight);
    setMaximumSize(MaxWidth, FixedHeight);
    resize(DesignWidth, FixedHeight);
    setFocusPolicy(Qt::StrongFocus);
    build();
    // Open.
    Transp = StartTransp;
    // Needs both the label from build() and the starting Transp: 36 / 12 shows octave 3.
    showOctave();
    Key_Piano_Module::VPiano_Win = true;
}

void VPiano::build()
{
    m_piano = new GrandPiano_Class(this);
    m_piano->setGeometry(KeyboardLeft, 11, DesignWidth - KeyboardMargin, 92);
    m_mod = new ParameterP(ParameterP::KindModulation, 0, 127, this);
    m_mod->move(39, 13);
    m_pitch = new ParameterP(ParameterP::KindPitch, 0, 127, this);
    m_pitch->move(11, 13);
    const int a = DesignWidth - LabelsFromRight;
    const QString blue = QStringLiteral("#A6A6FF");
    m_channel = label(this, QStringLiteral("Ch"), QRect(a, 40, LabelWidth, LabelHeight), 12, blue);
    m_channel->setToolTip(QStringLiteral("MIDI Channel"));
    m_velocity = label(this, QStringLiteral("Ch"), QRect(a, 65, LabelWidth, LabelHeight), 12, blue);
    m_velocity->setToolTip(QStringLiteral("Piano Note Velocity"));
    m_octave = label(this, QStringLiteral("Ch"), QRect(a, 90, LabelWidth, LabelHeight), 12, blue);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setGeometry(sliderLeft(a), 0, SliderWidth, SliderHeight);
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    m_slider->setTracking(true);
    m_slider->hide();
    m_stat = label(this, QStringLiteral("-"), QRect(KeyboardLeft, 106, 297, 12), 10, QStringLiteral("#C0C0C0"));
    // A QLabel has no click signal, so eventFilter() watches its mouse events instead.
    for (QLabel *l : {m_channel, m_velocity, m_octave})
        l->installEventFilter(this);
    // Watched for the pointer leaving, which is what hides the slider again.
    m_slider->installEventFilter(this);

    connect(m_piano, &GrandPiano_Class::Key_ON, this, &VPiano::GrandP_Key_ON);
    connect(m_piano, &GrandPiano_Class::Key_OFF, this, &VPiano::GrandP_Key_OFF);
    connect(m_mod, &ParameterP::ValueChanged, this, &VPiano::ModC11_ValueChanged);
    connect(m_pitch, &ParameterP::ValueChanged, this, &VPiano::WheelC11_ValueChanged);
    // Only the pitch wheel springs back; the modulation wheel has no release handler here and
    // stays where it was dragged.
    connect(m_pitch, &ParameterP::mouseReleased, this, &VPiano::WheelC11_MouseUp);
    connect(m_slider, &QSlider::valueChanged, this, &VPiano::Slid_ValueChanged);
}

VPiano *VPiano::instance()
{
    if (!g_pianoWindow)
        g_pianoWindow = new VPiano(nullptr);
    return g_pianoWindow;
}

bool VPiano::exists()
{
    return !g_pianoWindow.isNull();
}

void VPiano::openFromCommand()
{
    // The constructor sets VPiano_Win, so this branch is for a window already made; otherwise
    // instance() below creates it while the argument is evaluated.
    if (Key_Piano_Module::VPiano_Win && exists()) {
        VPiano *w = instance();
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    Declaration_Module::CenterWithSize(instance());
}

void VPiano::FirePiano(qint64 note, qint64 velocity)
{
    if (note <= LastNote)
        MIDI_Module::Send_CC(NoteOn + Key_Piano_Module::MIDI_CH, int(note), int(velocity));
}

void VPiano::GrandP_Key_ON(qint64 key)
{
    // At the highest octave Transp is 72, so key 55 gives note 127 and key 56 is dropped before
    // anything is sent or recorded.
    const qint64 n = key + Transp;
    if (n > LastNote)
        return;
    FirePiano(n, Key_Piano_Module::MIDIVolume);
    // Remembers the channel for the release: if the slider moves from channel 0 to 4 while the key
    // is held, the note off must still go to 0.
    m_playedOn[size_t(key)] = Key_Piano_Module::MIDI_CH;
    m_stat->setText(QStringLiteral("Play Chn: %1 Key: %2 Vel: %3")
                        .arg(Key_Piano_Module::MIDI_CH + 1)
                        .arg(CaptionModule::KeyListCol(n))
                        .arg(Key_Piano_Module::MIDIVolume));
}

void VPiano::GrandP_Key_OFF(qint64 key)
{
    // Only notes the mouse played are ended, each on the channel it started on.
    const int channel = m_playedOn[size_t(key)];
    // Cleared before the range test, so an early return leaves no stale entry behind.
    m_playedOn[size_t(key)] = -1;
    const qint64 n = key + Transp;
    if (channel < 0 || n > LastNote)
        return;
    MIDI_Module::Send_CC(NoteOff + channel, int(n), 0);
}

void VPiano::ModC11_ValueChanged()
{
    const qint64 v = m_mod->Value;
    m_stat->setText(QStringLiteral("Modul: %1").arg(v));
    MIDI_Module::Send_CC(ControlChange + Key_Piano_Module::MIDI_CH, ModulationWheel, int(v));
}

void VPiano::WheelC11_ValueChanged()
{
    const qint64 v = m_pitch->Value;
    m_stat->setText(QStringLiteral("Pitch: %1").arg(v));
    // Pitch bend carries its low seven bits first. They stay 0 and the wheel gives the high seven,
    // so 64 means 64 * 128 = 8192, the centre of the 14-bit range.
    MIDI_Module::Send_CC(PitchBend + Key_Piano_Module::MIDI_CH, 0, int(v));
}

void VPiano::WheelC11_MouseUp()
{
    m_pitch->SetValue(ParameterP::PitchCentre);
    MIDI_Module::Send_CC(PitchBend + Key_Piano_Module::MIDI_CH, 0, int(ParameterP::PitchCentre));
}

void VPiano::openSlider(qint64 mode)
{
    // Changing the range or value below can emit valueChanged. With Adj at 0 Slid_ValueChanged()
    // ignores it; otherwise, going from velocity 100 to channel, the new maximum of 15 would clamp
    // the slider and store 15 as the velocity.
    Adj = 0;
    m_slider->setMinimum(mode == ModeVelocity ? 1 : 0); // a note needs a velocity of at least 1
    if (mode == ModeChannel) {
        m_slider->setMaximum(15);
        m_slider->setValue(Key_Piano_Module::MIDI_CH);
    } else if (mode == ModeVelocity) {
        m_slider->setMaximum(127);
        m_slider->setValue(Key_Piano_Module::MIDIVolume);
    } else {
        m_slider->setMaximum(6);
        m_slider->setValue(int(Transp / 12));
    }
    // From here on, slider movements count as edits of the chosen setting.
    Adj = mode;
    m_slider->show();
    m_slider->raise();
}

void VPiano::Slid_ValueChanged(int v)
{
    switch (Adj) {
    case ModeChannel:
        Key_Piano_Module::MIDI_CH = v;
        m_channel->setText(QStringLiteral("Chn. %1").arg(v + 1));
        break;
    case ModeVelocity:
        Key_Piano_Module::MIDIVolume = v;
        m_velocity->setText(QStringLiteral("Vel.%1").arg(v));
        break;
    case ModeOctave:
        // Whole octaves only, which keeps the division by 12 in openSlider() and showOctave()
        // exact.
        Transp = qint64(v) * 12;
        showOctave();
        break;
    default:
        break;
    }
}

void VPiano::showOctave()
{
    m_octave->setText(QStringLiteral(" Oct + %1").arg(Transp / 12));
}

void VPiano::refreshLabels()
{
    // Channel and velocity are shared module state that can change outside this window, so the
    // labels are read afresh at each activation. This also replaces the "Ch" they are built with.
    m_velocity->setText(QStringLiteral("Vel.%1").arg(Key_Piano_Module::MIDIVolume));
    m_channel->setText(QStringLiteral("Chn. %1").arg(Key_Piano_Module::MIDI_CH + 1));
}

void VPiano::NoteON(qint64 note)
{
    // With Transp at 36, note 60 lights key 24, and notes below 36 give a negative key and are
    // skipped. m_playedOn is left alone, so a key lit this way is not taken for one the mouse
    // holds.
    const qint64 key = note - Transp;
    if (key >= 0 && key <= LastNote)
        m_piano->PaintKeyDN(key, true);
}

void VPiano::NoteOFF(qint64 note)
{
    const qint64 key = note - Transp;
    if (key >= 0 && key <= LastNote)
        m_piano->PaintKeyUP(key, true);
}

void VPiano::ResizeMe()
{
    // A resize can arrive before build() has made the children.
    if (!m_piano)
        return;
    const int w = width();
    m_piano->resize(w - KeyboardMargin, m_piano->height());
    // Gives the same place as build(): at width 976 the keyboard is 830 wide, and 70 + 830 + 6 =
    // 906.
    const int a = m_piano->x() + m_piano->width() + 6;
    for (QLabel *l : {m_channel, m_octave, m_velocity})
        l->move(a, l->y());
    // The slider stands over the labels, where a click on one of them shows it.
    m_slider->move(sliderLeft(a), m_slider->y());
}

bool VPiano::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider && event->type() == QEvent::Leave) {
        m_slider->hide();
        // Takes the keyboard focus back from the slider so that key presses reach keyPressEvent()
        // again.
        setFocus();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == m_channel || watched == m_velocity || watched == m_octave))
        return true; // the label takes the gesture so that its release comes here
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_channel)
            openSlider(ModeChannel);
        else if (watched == m_velocity)
            openSlider(ModeVelocity);
        else if (watched == m_octave)
            openSlider(ModeOctave);
        else
            return false;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VPiano::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        refreshLabels();
        setFocus();
    }
    QWidget::changeEvent(event);
}

void VPiano::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window while the application runs.
    if (QCoreApplication::closingDown()) {
        event->accept();
        return;
    }
    // The object survives with its wheels, octave and position, and VPiano_Win stays true, so
    // openFromCommand() brings the same window back. Ignoring the event stops Qt from carrying on
    // with the close.
    hide();
    event->ignore();
}

void VPiano::keyPressEvent(QKeyEvent *event)
{
    Key_Piano_Module::isShortcut(event->text(), true);
    // Accepted whatever the key, so no press travels on to Qt's default handling.
    event->accept();
}

void VPiano::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), WindowGrey);
}

void VPiano::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeMe();
}
