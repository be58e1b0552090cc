/*
 * Lets the user choose the MIDI input, output and keyboard ports, the channel and clock thru, and
 * shows the connection's status. A picked list row goes to Module_MIDI as a port name; the result
 * comes back through the shared MIDI_Module numbers, names and strings, which showPorts draws
 * from. The controller's portsChanged leads there through showPortsSoon, which queues one redraw
 * at a time, while activating the window lists, redraws and polls at once. The tabs are views of
 * one set of controls, placed by SetViews from the layout tables. OK and Enter only hide the
 * window; closing deletes it.
 */
#include "midi/ui/MIDI_IO.h"

#include "midi/ui/MIDI_IO_Layout.h"

#include "core/Declarations.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiController.h"
#include "midi/MidiHooks.h"
#include "midi/MidiTransport.h"
#include "midi/Module_MIDI.h"
#include "midi/ui/MidiListClass.h"
#include "widgets/MChannelClass.h"
#include "widgets/MSButton.h"
#include "widgets/msCheckClass.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

using namespace MIDI_Module;

namespace L = MIDI_IO_Layout;

namespace {

QPointer<MIDI_IO> g_window;

const QColor kBackground(0x41, 0x41, 0x41);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kAdvice(0xD5, 0xD5, 0xFF);
// Our system font runs wider than the one the layout was drawn for: the two advice blocks and
// the channel caption take a pixel less so that their texts fit their boxes.
constexpr int kBlockPixels = 10;
constexpr int kCaptionPixels = 11;


const char *const kRealTimeText =
    "To control the RIR-5 in real-time:\n\nMIDI Controller Enable:: ON\nMIDI Parameter Send: NRPN\n"
    "MIDI Parameter Receive:: NRPN\n\nPot Mode preferred setting: Jump\n";
const char *const kDataText =
    "For data communication:\n\nMIDI Sysex Enable: ON\n"
    "MIDI Sysex Cable: USB or MIDI (depending on the connection)\n"
    "MIDI Out Select: USB or MIDI (depending on the connection)\n";
const char *const kHelpIn = "To select MIDI IN port use arrow up and down keys. Use Arrow right Key to select MIDI OUT "
                            "port, press enter key to close MIDI setup";
const char *const kHelpOut = "To select MIDI OUT port use arrow up and down keys. Use Arrow Left Key to select MIDI IN "
                             "port. Use Arrow Right Key to select MIDI Keyboard Controller IN port. ";
const char *const kHelpKbd = "To select MIDI Keyboard Controller port use arrow up and down keys. Use Arrow left Key to "
                             "select MIDI OUT port";

QFont pixelFont(const QWidget *w, int pixels, bool bold = false)
{
    QFont f = w->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A wrapped label 41 pixels high starts its text at the top; one of 40, or one that does not wrap,
// centres it vertically. Only WindowText is changed in a copy of the label's palette, so its other
// colours stay the system's.
QLabel *label(QWidget *parent, const QString &text, const QRect &geometry, int pixels, const QColor &color,
              Qt::Alignment align, bool wrap)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setFont(pixelFont(parent, pixels));
    // Blocks of several lines start at the top; single lines sit in the middle.
    l->setAlignment(align | (wrap && geometry.height() > 40 ? Qt::AlignTop : Qt::AlignVCenter));
    l->setWordWrap(wrap);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

QPushButton *button(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *b = new QPushButton(text, parent);
    b->setGeometry(geometry);
    b->setFont(pixelFont(parent, 11));
    return b;
}

// Dark mode from the palette: a dark window colour means the system draws dark.
bool darkMode(const QWidget *w)
{
    return w->palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

MIDI_IO *MIDI_IO::instance()
{
    // The pointer turns null when a closed window is deleted, so a new one is built after a close,
    // but the same one is returned after a hide.
    if (!g_window)
        g_window = new MIDI_IO;
    return g_window;
}

bool MIDI_IO::exists()
{
    return !g_window.isNull();
}

void MIDI_IO::Show_MIDI_Setup()
{
    MIDI_IO *w = instance();
    // show alone would leave a window that is already open behind others where it is. The
    // activation also reaches event, which refreshes the lists.
    w->show();
    w->raise();
    w->activateWindow();
}

MIDI_IO::MIDI_IO(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("MIDI Setup"));
    setFixedSize(Width, Height);
    // The lists shown are those the start's saved ports were looked up in.
    Module_MIDI::OpenStartPorts();
    // Must come before the lines that set values, since they use the controls made here, and
    // before SetViews, which hides the controls that do not belong to the first tab.
    build();
    // Opening.
    MidiController &c = Module_MIDI::controller();
    if (MidiHooks::speechOn())
        c.statusTimer().setInterval(MidiController::SpeechFirstTickMs);
    Win_MIDI_IO = 1;
    m_clock->SetValue(ClockOn);
    // MIDI_CH counts from 0 and the control from 1: a stored 0 is shown as channel 1.
    m_channel->SetChannel(Key_Piano_Module::MIDI_CH + 1);
    SetViews(0);
    m_poll->setVisible(!MidiHooks::speechOn());
    m_reset->setVisible(!MidiHooks::speechOn());
    // The signal connected below reports changes only, so the present state has to be read once
    // here; showStatus at the end does the same for the status.
    m_reset->setEnabled(c.resetEnabled());
    connect(&c, &MidiController::statusChanged, this, &MIDI_IO::showStatus);
    connect(&c, &MidiController::resetEnabledChanged, m_reset, &QWidget::setEnabled);
    // The lists as they are: any change of names, order or connections found by a listing (the
    // window's own look, the status tick's, a port back, a choice) is shown, after the click or
    // key that may have set it going.
    connect(&c, &MidiController::portsChanged, this, [this] { showPortsSoon(); });
    m_look.setInterval(MidiController::StatusTickMs);
    // Nothing is redrawn here: a listing that differs is announced by portsChanged, which leads to
    // the redraw. showEvent starts the timer and hideEvent stops it, so a hidden window does not
    // look.
    connect(&m_look, &QTimer::timeout, this, [] { MIDI_RT_Module::GetDeviceNames(); });
    showStatus();
}

MIDI_IO::~MIDI_IO()
{
    Win_MIDI_IO = 0;
}

void MIDI_IO::build()
{
    auto list = [this](L::Control c) {
        auto *l = new MidiListClass(this);
        l->setGeometry(L::builtRect(c));
        return l;
    };
    m_in = list(L::CB_IN);
    m_out = list(L::CB_OUT);
    m_kb = list(L::CB_KB);
    m_ok = button(this, QStringLiteral("OK"), L::builtRect(L::Welcl));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_poll = button(this, QStringLiteral("Poll"), L::builtRect(L::Gtt));
    m_poll->setToolTip(QStringLiteral("Request RIR-5 Device ID"));
    m_reset = button(this, QStringLiteral("Reset"), L::builtRect(L::butRST));
    m_reset->setToolTip(QStringLiteral("Reset MIDI ports"));
    m_status = label(this, QStringLiteral("Not connected"), L::builtRect(L::StatC), 12, kWhite, Qt::AlignHCenter, true);
    m_advice = label(this, QStringLiteral("Important : In order for the editor to control the RIR-5 correctly set Global Settings:"),
                     L::builtRect(L::StatVIP), 11, kWhite, Qt::AlignLeft, true);
    m_realTime = label(this, QString::fromLatin1(kRealTimeText), L::builtRect(L::StaticText2), kBlockPixels, kAdvice, Qt::AlignLeft, true);
    m_data = label(this, QString::fromLatin1(kDataText), L::builtRect(L::StaticText4), kBlockPixels, kAdvice, Qt::AlignLeft, true);
    m_channel = new MChannelClass(this);
    m_channel->setGeometry(L::builtRect(L::MChannel));
    m_channelCaption = label(this, QStringLiteral("MIDI Global Channel:"), L::builtRect(L::mSChanCap), kCaptionPixels, kWhite, Qt::AlignLeft, false);
    auto tab = [this](const QString &caption, L::Control c) {
        auto *b = new MSButton(this);
        b->setGeometry(L::builtRect(c));
        b->Style = MSButton::StylePictures;
        b->SetCaption(caption);
        return b;
    };
    m_tab1 = tab(QStringLiteral("MIDI PORTS"), L::MSButton1);
    m_tab2 = tab(QStringLiteral("MIDI IN - KEYBOARD CONTROLLER"), L::MSButton2);
    m_inCaption = label(this, QStringLiteral("MIDI IN PORT"), L::builtRect(L::cbi_LB), 12, kWhite, Qt::AlignHCenter, false);
    m_outCaption = label(this, QStringLiteral("MIDI OUT PORT"), L::builtRect(L::cbo_LB), 12, kWhite, Qt::AlignHCenter, false);
    m_kbCaption = label(this, QStringLiteral("MIDI IN (Midi Controller) "), L::builtRect(L::cbk_LB), 12, kWhite, Qt::AlignHCenter, false);
    m_kbdLabel = label(this, QStringLiteral("Activate MIDI Controller port"), L::builtRect(L::ChKbd_LB), 12, kWhite, Qt::AlignLeft, false);
    m_clockLabel = label(this, QStringLiteral("Enable MIDI Clock Thru to Midi Out"), L::builtRect(L::MIDIClock1_LB), 12, kWhite, Qt::AlignLeft, false);
    m_chKbd = new msCheckClass(this);
    m_chKbd->setGeometry(L::builtRect(L::ChKbd));
    m_clock = new msCheckClass(this);
    m_clock->setGeometry(L::builtRect(L::MIDIClock1));
    m_tab3 = tab(QString(), L::MSButton3);

    // Each call places its second widget right after its first, so the chain is built from the
    // front: input, output, keyboard, OK, Poll, Reset.
    setTabOrder(m_in, m_out);
    setTabOrder(m_out, m_kb);
    setTabOrder(m_kb, m_ok);
    setTabOrder(m_ok, m_poll);
    setTabOrder(m_poll, m_reset);
    connectControls();
}

void MIDI_IO::connectControls()
{
    connect(m_in, &MidiListClass::Action, this, &MIDI_IO::CB_IN_Action);
    connect(m_out, &MidiListClass::Action, this, &MIDI_IO::CB_OUT_Action);
    connect(m_kb, &MidiListClass::Action, this, &MIDI_IO::CB_KB_Action);
    for (MidiListClass *list : {m_in, m_out, m_kb}) {
        list->installEventFilter(this);
        connect(list, &MidiListClass::OpenMe, this, [list] {
            list->setAttribute(Qt::WA_MacShowFocusRect, MidiHooks::speechOn());
        });
    }
    // Hiding keeps the window with its tab and connections for the next Show_MIDI_Setup; close
    // would delete it, because of WA_DeleteOnClose.
    connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_poll, &QPushButton::clicked, this, [] { Poll(); });
    connect(m_reset, &QPushButton::clicked, this, [] { Module_MIDI::controller().reset(); });
    connect(m_channel, &MChannelClass::Changed, this, &MIDI_IO::MChannel_Changed);
    connect(m_tab1, &MSButton::Changed, this, [this] { SetViews(0); });
    connect(m_tab2, &MSButton::Changed, this, [this] { SetViews(1); });
    connect(m_chKbd, &msCheckClass::Clicked, this, &MIDI_IO::ChKbd_Clicked);
    connect(m_clock, &msCheckClass::Clicked, this, &MIDI_IO::MIDIClock1_Clicked);
}

// Links the layout tables, which name controls by number, to the widgets. SetViews uses the result
// directly, so each control named in kCommon or kViews needs a case here.
QWidget *MIDI_IO::control(int id) const
{
    switch (static_cast<L::Control>(id)) {
    case L::CB_IN: return m_in;
    case L::CB_OUT: return m_out;
    case L::CB_KB: return m_kb;
    case L::Welcl: return m_ok;
    case L::Gtt: return m_poll;
    case L::butRST: return m_reset;
    case L::StatC: return m_status;
    case L::StatVIP: return m_advice;
    case L::StaticText2: return m_realTime;
    case L::StaticText4: return m_data;
    case L::MChannel: return m_channel;
    case L::mSChanCap: return m_channelCaption;
    case L::MSButton1: return m_tab1;
    case L::MSButton2: return m_tab2;
    case L::MSButton3: return m_tab3;
    case L::cbi_LB: return m_inCaption;
    case L::cbo_LB: return m_outCaption;
    case L::cbk_LB: return m_kbCaption;
    case L::ChKbd_LB: return m_kbdLabel;
    case L::MIDIClock1_LB: return m_clockLabel;
    case L::ChKbd: return m_chKbd;
    case L::MIDIClock1: return m_clock;
    case L::ControlCount: break;
    }
    return nullptr;
}

void MIDI_IO::showStatus()
{
    const MidiController &c = Module_MIDI::controller();
    m_status->setText(c.statusText());
    m_status->setFont(pixelFont(this, 12, c.statusBold()));
    QPalette p = m_status->palette();
    p.setColor(QPalette::WindowText, QColor(QRgb(c.statusColor())));
    m_status->setPalette(p);
    // Hidden by the blinking, but the label keeps its place.
    QSizePolicy keep = m_status->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keep);
    m_status->setVisible(c.statusVisible());
    // The status follows the connection (lost, back, on line): so does the mark of a port chosen
    // and not connected.
    showWaiting();
}

// A port that is chosen but not connected is shown in one of two ways. With output number 2 and
// three rows, row 2 is marked and the awaited name is cleared; with only two rows, no row is
// marked (-1) and the list is given the chosen name as awaited. A port that is not waiting clears
// both. The test uses the list's count, so after a refill this has to run again.
void MIDI_IO::showWaiting()
{
    const MidiTransport *t = transport();
    using Input = MidiTransport::Input;
    const auto mark = [](MidiListClass *list, const QString &chosen, bool waiting, int row) {
        const bool listed = row >= 0 && row < list->count();
        list->setWaitingRow(waiting && listed ? row : -1);
        list->setAwaited(waiting && !listed ? chosen : QString());
    };
    mark(m_out, t ? t->outputName() : QString(), t && t->outputWaiting(), MIDI_OUT_NUMBER);
    mark(m_in, t ? t->inputName(Input::Instrument) : QString(), t && t->inputWaiting(Input::Instrument),
         MIDI_IN_NUMBER);
    mark(m_kb, t ? t->inputName(Input::Keyboard) : QString(), t && t->inputWaiting(Input::Keyboard),
         MIDI_KBD_NUMBER);
}

void MIDI_IO::showPortsSoon()
{
    // One redraw may be due at a time: ten changes reported before the event loop runs give one
    // showPorts. A hidden window skips the work, as it is refreshed when it is activated again.
    if (m_showDue || !isVisible())
        return;
    m_showDue = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before showPorts, so that a change reported during the redraw can queue another.
        m_showDue = false;
        if (isVisible())
            showPorts();
    }, Qt::QueuedConnection);
}

void MIDI_IO::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_look.start();
}

void MIDI_IO::hideEvent(QHideEvent *event)
{
    m_look.stop();
    QWidget::hideEvent(event);
}

void MIDI_IO::SetViews(int view)
{
    m_view = view;
    for (const L::Moved &m : L::kCommon) {
        QWidget *w = control(m.control);
        // A negative left means that the control keeps its present x and only its top is set.
        w->move(m.left < 0 ? w->x() : m.left, m.top);
    }
    m_status->resize(m_status->width(), L::StatusHeight);
    for (MidiListClass *list : {m_in, m_out, m_kb})
        list->resize(L::ListWidth, L::ListHeight);
    for (QLabel *caption : {m_inCaption, m_outCaption, m_kbCaption})
        caption->resize(L::CaptionWidth, L::CaptionHeight);
    // All are hidden before any is shown, so a control listed for both tabs ends up visible, at
    // the place its entry for this view gives.
    for (const L::Shown &s : L::kViews)
        control(s.control)->hide();
    for (const L::Shown &s : L::kViews) {
        if (s.view != view)
            continue;
        QWidget *w = control(s.control);
        w->move(s.left, s.top);
        w->show();
    }
}

void MIDI_IO::ActivateMe()
{
    {
        Declarations::GonotGuard guard;
        // A first value only: showPorts sets the switch again from the transport's keyboard name,
        // so a port that is awaited and has no row yet still ends with the switch on.
        m_chKbd->SetValue(MIDI_KBD_NUMBER >= 0);
    }
    DisplayDevices();
}

QString MIDI_IO::helpText(MidiListClass *list) const
{
    if (list == m_in)
        return QString::fromLatin1(kHelpIn);
    if (list == m_out)
        return QString::fromLatin1(kHelpOut);
    return QString::fromLatin1(kHelpKbd);
}

// The order matters: the listing brings the shared names up to date, then showPorts draws them,
// and Poll comes last. Runs at each activation of the window.
void MIDI_IO::DisplayDevices()
{
    MIDI_RT_Module::GetDeviceNames();
    showPorts();
    Poll();
}

// Draws the three lists, their selected rows and the keyboard switch from the shared values. The
// picked keyboard name is read first, since a refill could change the selection it comes from;
// rows are selected after the fills, and the waiting marks come last because they depend on the
// row counts.
void MIDI_IO::showPorts()
{
    // Filled again only when the names changed: a list that stays keeps its scroll position.
    const auto fill = [](MidiListClass *list, const std::array<QString, PortNameSlots> &names, int count, bool in) {
        QStringList rows;
        // The names start at slot 1: with a count of 2, slots 1 and 2 become rows 0 and 1. The
        // count is capped at MaxListedPorts.
        for (int k = 0; k < std::min(count, MaxListedPorts); ++k)
            rows << names[static_cast<std::size_t>(k + 1)];
        if (rows == list->rows())
            return;
        if (in)
            list->Set_Ports_In();
        else
            list->Set_Ports_Out();
    };
    // The keyboard's row picked while its switch is off stays picked (by its name), for the switch.
    const QString kbPicked = MIDI_KBD_NUMBER < 0 && !m_chKbd->mValue ? shownName(m_kb) : QString();
    fill(m_kb, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT, true);
    fill(m_in, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT, true);
    fill(m_out, MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT, false);
    {
        Declarations::GonotGuard guard;
        // The chosen ports' rows; one the list does not have shows no row, rather than one that is
        // not chosen.
        auto select = [](MidiListClass *list, int number) {
            list->SELECT_PORT(number >= 0 && number < list->count() ? number : -1);
        };
        select(m_in, MIDI_IN_NUMBER);
        // The switch is on while a keyboard port is chosen, listed or awaited.
        const MidiTransport *t = transport();
        m_chKbd->SetValue(t != nullptr && !t->inputName(MidiTransport::Input::Keyboard).isEmpty());
        // A listed keyboard port goes by its number. Otherwise the row picked earlier is found
        // again by name, since it may have moved; indexOf gives -1 when the name is gone, which
        // selects no row.
        if (MIDI_KBD_NUMBER >= 0 && MIDI_KBD_NUMBER < m_kb->count())
            m_kb->SELECT_PORT(MIDI_KBD_NUMBER);
        else
            m_kb->SELECT_PORT(kbPicked.isEmpty() ? -1 : static_cast<int>(m_kb->rows().indexOf(kbPicked)));
        select(m_out, MIDI_OUT_NUMBER);
    }
    showWaiting();
}

QString MIDI_IO::shownName(const MidiListClass *list)
{
    const int row = list->selectedRow();
    return row >= 0 && row < list->count() ? list->PortName[static_cast<std::size_t>(row)] : QString();
}

void MIDI_IO::CB_IN_Action()
{
    const int row = m_in->selectedRow();
    // Both lists are filled from the same input names, so the same row is the same port. The
    // instrument input wins, and the keyboard switch goes off.
    if (row == m_kb->selectedRow() && m_chKbd->mValue)
        m_chKbd->SetValue(false);
    // The port the row shows, by name: the list may have changed since it was drawn. The output
    // stays as it is.
    const QString name = shownName(m_in);
    Module_MIDI::REACTIVATE_MIDI(name, QString());
    showWaiting();
    showPortsSoon();
    // Read after the call: the choice is spoken only if MIDI_IN_STRING now holds the name that was
    // picked.
    if (!name.isEmpty() && MIDI_IN_STRING == name)
        MidiHooks::talkNow(QStringLiteral("MIDI IN ") + MIDI_IN_STRING + QStringLiteral(" Selected"));
}

void MIDI_IO::CB_OUT_Action()
{
    // The instrument input stays as it is.
    const QString name = shownName(m_out);
    Module_MIDI::REACTIVATE_MIDI(QString(), name);
    showWaiting();
    showPortsSoon();
    if (!name.isEmpty() && MIDI_OUT_STRING == name)
        MidiHooks::talkNow(QStringLiteral("MIDI Out ") + MIDI_OUT_STRING + QStringLiteral(" Selected"));
}

void MIDI_IO::CB_KB_Action()
{
    const int row = m_kb->selectedRow();
    if (Declarations::GONOT || row < 0)
        return;
    // One source never serves as instrument input and keyboard input at once.
    if (row == m_in->selectedRow())
        return;
    // With the switch off this deactivates the keyboard input and empties MIDI_KBD_STRING, so
    // nothing is spoken below; the picked row only waits for the switch.
    applyKeyboardSwitch(row);
    if (!MIDI_KBD_STRING.isEmpty())
        MidiHooks::talkNow(QStringLiteral("MIDI Keyboard ") + MIDI_KBD_STRING + QStringLiteral(" Selected"));
}

// Brings the keyboard input in line with the switch. On, the row is turned into a name, and a row
// outside the list into an empty one; off, the row is not used.
void MIDI_IO::applyKeyboardSwitch(int row)
{
    if (m_chKbd->mValue) {
        Module_MIDI::ChooseKeyboard(row >= 0 && row < m_kb->count() ? m_kb->PortName[static_cast<std::size_t>(row)]
                                                                     : QString());
        showPortsSoon();
    } else {
        MIDI_RT_Module::MIDI_KBD_DEACTIVATE();
        MIDI_KBD_STRING.clear();
    }
}

void MIDI_IO::ChKbd_Clicked()
{
    const int row = m_kb->selectedRow();
    // mValue already holds the state after the click. Switching on for the row that is the
    // instrument input is undone before any port is chosen; two lists without a selection (-1 and
    // -1) compare equal too and also put the switch back.
    if (row == m_in->selectedRow() && m_chKbd->mValue) {
        m_chKbd->SetValue(false);
        return;
    }
    if (row < 0)
        return;
    applyKeyboardSwitch(row);
}

void MIDI_IO::MIDIClock1_Clicked()
{
    ClockOn = m_clock->mValue;
}

void MIDI_IO::MChannel_Changed(int channel)
{
    MidiHooks::setMidiChan(channel);
}

bool MIDI_IO::event(QEvent *e)
{
    // Activation rather than showing is the trigger, so the ports are also looked up when the user
    // comes back from another window.
    if (e->type() == QEvent::WindowActivate)
        ActivateMe();
    return QWidget::event(e);
}

void MIDI_IO::paintEvent(QPaintEvent *)
{
    if (darkMode(this))
        return;
    QPainter g(this);
    g.fillRect(rect(), kBackground);
}

void MIDI_IO::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MIDI_IO::closeEvent(QCloseEvent *e)
{
    // Cleared at once, because the destructor, which clears it too, runs only when the event loop
    // gets to the deletion.
    Win_MIDI_IO = 0;
    e->accept();
}

void MIDI_IO::listFocused(MidiListClass *list)
{
    QString text;
    if (list == m_in)
        text = QStringLiteral("MIDI In Interface select ") + MIDI_IN_STRING;
    else if (list == m_out)
        text = QStringLiteral("MIDI out Interface select ") + MIDI_OUT_STRING;
    else
        text = QStringLiteral("MIDI Keyboard Controller Interface select ") + MIDI_KBD_STRING;
    // With a port named X the input list says "MIDI In Interface select X Selected"; with no port
    // the sentence ends after "select".
    const QString &name = list == m_in ? MIDI_IN_STRING : list == m_out ? MIDI_OUT_STRING : MIDI_KBD_STRING;
    if (!name.isEmpty())
        text += QStringLiteral(" Selected");
    MidiHooks::talkNow(text);
}

// Right goes from input to output to keyboard and Left goes back, stopping at either end. When
// setFocus moves the focus, the FocusIn event reaches eventFilter, so the list arrived at is
// announced. The letter h is compared as typed text, so a capital H does not match.
void MIDI_IO::listKey(MidiListClass *list, QKeyEvent *key)
{
    if (key->key() == Qt::Key_Right) {
        if (list == m_in)
            m_out->setFocus();
        else if (list == m_out)
            m_kb->setFocus();
    } else if (key->key() == Qt::Key_Left) {
        if (list == m_out)
            m_in->setFocus();
        else if (list == m_kb)
            m_out->setFocus();
    } else if (key->text() == QStringLiteral("h")) {
        MidiHooks::talkNow(helpText(list));
    }
}

bool MIDI_IO::eventFilter(QObject *watched, QEvent *e)
{
    auto *list = qobject_cast<MidiListClass *>(watched);
    if (list != nullptr) {
        if (e->type() == QEvent::FocusIn)
            listFocused(list);
        else if (e->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(e);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                hide();
                // True ends the event here, so the list does not see the Enter that hid the
                // window. Other keys go on to the list after listKey, so it can still act on up
                // and down.
                return true;
            }
            listKey(list, key);
        }
    }
    return QWidget::eventFilter(watched, e);
}
