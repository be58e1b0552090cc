/*
 * Builds and runs the main editor window, a single object held in g_window and made on the first
 * call of EditX(). The constructor makes the panes and timers and registers the panes as the work
 * area; Event_Open then sets the opening size, lays everything out and displays the sound. After
 * that events drive it: activation starts the edit buffer request, keys play notes, a content
 * resize lays the panes out again, and a close first asks whether the program may quit. Many calls
 * to other modules go through the replaceable functions in hooks().
 */
#include "mainwindow/EditX.h"
#include "speech/ui/VBANK_class.h"

#include "editor/EditACon.h"
#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "editor/Wood_Class.h"
#include "core/Declaration_Module.h"
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "generator/ui/MorpherCont.h"
#include "generator/ui/SndMutCont.h"
#include "globals/ui/Glob_Con.h"
#include "mainwindow/EditXPaneTable.h"
#include "mainwindow/EditXWiring.h"
#include "mainwindow/TopFrame.h"
#include "midi/Key_Piano_Module.h"
#include "midi/Key_Play_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "menus/MenuItem.h"
#include "prefs/Preferences_Module.h"
#include "prefs/ui/IntroCon.h"
#include "speech/Module_V_I_M.h"
#include "speech/ui/VEDIT_Class.h"
#include "core/ZZZZZ.h"
#include "sysex/ZUV_MIDI_Module.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

namespace EditX {

namespace {

Window *g_window = nullptr;

constexpr int kMinWidth = 380;
constexpr int kMinHeight = 64;
constexpr int kMaxWidth = 5000;
constexpr int kMaxHeight = 1050;

constexpr int kSectionParkedLeft = -3000;

// Opening widths.
constexpr int kNarrowWidth = 1024;
constexpr int kWideWidth = 1074;
constexpr int kSpeechExactWidth = 1200;
constexpr int kSpeechWideWidth = 1254;
constexpr int kSpeechWideFrom = 1254;
constexpr int kMinSavedSide = 500;
constexpr int kHeightMargin = 20;

// Key texts the window tests for: Tab, Home and Escape.
constexpr char kTab = 9;
constexpr char kHome = 1;
constexpr char kEscape = 27;

const QColor kEditBackground(36, 36, 36);

// Gives keys such as the arrows a one-character control code, so that they can be tested and
// looked up like letters. Backtab counts as Tab; a key not listed keeps its own text, which is
// empty for a bare Shift.
QString keyText(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(kTab));
    case Qt::Key_Home: return QString(QChar(kHome));
    case Qt::Key_Escape: return QString(QChar(kEscape));
    case Qt::Key_End: return QString(QChar(4));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    default: return e->text();
    }
}

} // namespace

// The defaults are bound on the first call and the same object is returned afterwards, so an entry
// replaced by a caller holds for all later calls. exitApplication gets no function here;
// closeEvent tests it before calling.
Hooks &hooks()
{
    static Hooks h = [] {
        Hooks d;
        d.dumpRequest = [](int type, int b1, int b2) { ZUV_MIDI_Module::Dump_Request(type, b1, b2); };
        d.tell = [](const QString &text) { ZZZZZ::Notice(text); };
        d.displaySound = [] { Declaration_Module::EVL_EDIT.Display_Sound(); };
        d.quitApp = [] { return Miscellenous::QuitApp(); };
        d.consumeRequestSuppression = [] { Miscellenous::ShouldSwallowRequest(Window::kRequestEditBuffer); };
        d.savedSize = [] { return QSize(Preferences_Module::ED_WIN_W, Preferences_Module::ED_WIN_H); };
        d.storeGeometry = [](const QRect &r) {
            Preferences_Module::ED_WIN_L = r.left();
            Preferences_Module::ED_WIN_T = r.top();
            Preferences_Module::ED_WIN_W = r.width();
            Preferences_Module::ED_WIN_H = r.height();
        };
        d.writeViewSettings = [] {
            const SettingsResult r = Preferences_Module::ReadWrite_PREF(false);
            // An empty string means success; writeViewSettingsAtQuit relies on that.
            return r.ok ? QString() : Preferences_Module::WriteFailureText(r);
        };
        d.speechOn = [] { return Services::speechOn(); };
        d.toggleSpeech = [] { Module_V_I_M::Speech_Enable(); };
        d.speakWaitingText = [] { Module_V_I_M::SpeakWaiting(); };
        d.playKey = [](const QString &key) { return Key_Piano_Module::isShortcut(key, true); };
        d.playerKeyCode = [](const QString &key) { return Key_Play_Module::keyCodeOf(key.toLower()); };
        d.keyHeld = [](int code) {
            return code >= 0 && code < Key_Play_Module::KeyCodes && Key_Play_Module::NOTE_KEY[size_t(code)];
        };
        d.playNoteOff = [](int code) { Key_Play_Module::PlayNoteOff(code); };
        return d;
    }();
    return h;
}

Window &EditX()
{
    if (!g_window) {
        g_window = new Window;
        g_window->Event_Open();
    }
    return *g_window;
}

Window *instance()
{
    return g_window;
}

bool writeViewSettingsAtQuit()
{
    if (!g_window)
        return true;
    // The content size is stored, not the window's, because applySavedGeometry hands it back to
    // setContentSize, which adds the menu bar itself.
    hooks().storeGeometry(QRect(g_window->pos(), g_window->centralWidget()->size()));
    return hooks().writeViewSettings().isEmpty();
}

// Picks the width from the screen's available width: exactly 1200 gives 1200, 1254 or more gives
// 1254, and anything else gives 1024, so 1199 and 1240 both end at 1024.
int speechWidthFor(int aw)
{
    if (aw == kSpeechExactWidth)
        return kSpeechExactWidth;
    if (aw >= kSpeechWideFrom)
        return kSpeechWideWidth;
    return kNarrowWidth;
}

// Works on content sizes and leaves the top edge alone. With 1920 x 1080 available from 0 and a
// saved 1400 x 900, left becomes (1920 - 1400) / 2 = 260 and both sides are taken over. Width and
// height are judged separately: a saved height of 1070 exceeds 1080 - 20 = 1060, so the current
// height would stay while the width still changes.
QRect savedGeometryRule(const QRect &current, int W, int H, const QRect &available)
{
    QRect r = current;
    const int AW = available.width(), AH = available.height();
    const int fallback = AW > kNarrowWidth ? kWideWidth : kNarrowWidth;
    // One side under 500 discards both saved numbers: position and height stay, and the width
    // becomes 1074 on a screen wider than 1024, otherwise 1024.
    if (W < kMinSavedSide || H < kMinSavedSide) {
        r.setWidth(fallback);
        return r;
    }
    if (W <= AW) {
        r.moveLeft(available.left() + (AW - W) / 2);
        r.setWidth(W);
    } else {
        r.setWidth(fallback);
    }
    if (H <= AH - kHeightMargin)
        r.setHeight(H);
    return r;
}

Window::Window()
{
    // Set before anything else, so that a call of EditX() or instance() during construction finds
    // this window instead of making a second one.
    g_window = this;
    setWindowTitle(QStringLiteral("Larkspire"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    installEditorMenus();
    AddMenuHandlers();
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, kEditBackground);
    content->setPalette(pal);
    setCentralWidget(content);
    // The order matters: registerWorkArea reads the pane pointers that makePanes sets, and the
    // event filter goes on after both, so that no content resize calls ResizeAll before the panes
    // are registered.
    makePanes();
    makeTimers();
    registerWorkArea();
    EditXWiring::connectWindow();
    content->installEventFilter(this);
    setMinimumSize(kMinWidth, kMinHeight + menuBar()->sizeHint().height());
    setMaximumSize(kMaxWidth, kMaxHeight + menuBar()->sizeHint().height());
    setContentSize(kDesignWidth, kDesignHeight);
    setFocusPolicy(Qt::StrongFocus);
}

Window::~Window()
{
    if (g_window == this)
        g_window = nullptr;
    // The hooks set in makeTimers and registerWorkArea capture this window. They are replaced here
    // because a later call would otherwise reach a destroyed object.
    P3_FunctionsModule::setWorkArea({});
    P3_FunctionsModule::hooks().installEditorMenus = [] {};
    P3_FunctionsModule::hooks().installSpeechMenus = [](int) {};
    Module_V_I_M::hooks().armSpeakTimer = Module_V_I_M::armOwnTimer;
    EditXWiring::disconnectWindow();
}

// Sibling widgets made later lie above earlier ones, so the order of creation here is the stacking
// order; moving a line changes which pane covers which.
void Window::makePanes()
{
    using namespace EditXPaneTable;
    QWidget *c = centralWidget();
    auto place = [](QWidget *w, const PaneDesign &d) {
        w->setGeometry(d.left, d.top, d.width, d.height);
        w->setFocusPolicy(d.takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    };
    // A pane hidden at start is made when first asked for: placed as its design says, hidden,
    // and stacked where it would lie had it been made with the rest (below `above()`).
    auto lazy = [c = QPointer<QWidget>(c), place](std::function<QWidget *(QWidget *)> make, const PaneDesign &d,
                                                   std::function<QWidget *()> above) {
        // This may run long after makePanes has returned. The guarded pointer c turns null once
        // the content widget is gone. The design d is kept by reference, so it must be a lasting
        // table entry, not a temporary.
        return P3_FunctionsModule::LazyPane([c, place, make = std::move(make), &d, above = std::move(above)] {
            if (!c)
                return static_cast<QWidget *>(nullptr);
            QWidget *w = make(c);
            place(w, d);
            w->hide();
            if (QWidget *over = above())
                w->stackUnder(over);
            return w;
        });
    };
    // V_BANK belongs just below V_EDIT. If V_EDIT is not made yet, V_BANK goes under m_dspl and
    // V_EDIT later slips in between, so either order of first use gives the same stacking. m_dspl
    // is read when the lambda runs, so it may be set after this line.
    m_vBank = lazy([](QWidget *p) { return new VBANK_class(p); }, kV_BANK,
                   [this] { return m_vEdit.made() ? m_vEdit.made() : m_dspl; });
    m_vEdit = lazy([](QWidget *p) {
        auto *w = new VEDIT_Class(p);
        w->setObjectName(QStringLiteral("V_EDIT"));
        return w;
    }, kV_EDIT, [this] { return m_dspl; });
    m_dspl = new TopFrame(c);
    place(m_dspl, kDSPL);
    m_sndMut = lazy([](QWidget *p) { return new SndMutCont(p); }, kSndMut,
                    [this] { return m_morpher.made() ? m_morpher.made() : m_woodL; });
    m_morpher = lazy([](QWidget *p) { return new MorpherCont(p); }, kMorpher, [this] { return m_woodL; });
    m_woodL = new Wood_Class(c);
    place(m_woodL, kWoodL);
    m_woodR = new Wood_Class(c);
    place(m_woodR, kWoodR);
    WoodR_Open();
    m_glbC = lazy([](QWidget *p) { return new Glob_Con(p); }, kGlbC, [this] { return m_voc; });
    m_voc = new VoicesCont(c);
    place(m_voc, kVOC);
    // The splash and about panel comes last, so that it lies above everything else.
    m_intro = new IntroCon(c);
    place(m_intro, kIntroPanel);
    m_intro->hide();
    m_intro->setObjectName(QStringLiteral("IntroPanel"));
}

VBANK_class *Window::V_BANK() const
{
    return static_cast<VBANK_class *>(m_vBank.get());
}

VBANK_class *Window::madeV_BANK() const
{
    return static_cast<VBANK_class *>(m_vBank.made());
}

SndMutCont *Window::SndMut() const
{
    return static_cast<SndMutCont *>(m_sndMut.get());
}

MorpherCont *Window::Morpher() const
{
    return static_cast<MorpherCont *>(m_morpher.get());
}

void Window::makeTimers()
{
    // Sets interval, mode and slot only; nothing starts here. Event_Open starts m_timerIntr, a
    // tracked key press m_timerNote, and a speech request m_speakTmr.
    auto arm = [this](QTimer &t, int ms, bool single, void (Window::*action)()) {
        t.setInterval(ms);
        t.setSingleShot(single);
        connect(&t, &QTimer::timeout, this, action);
    };
    arm(m_timer1, Window::kTimer1Ms, true, &Window::Timer1_Action);
    arm(m_timerIntr, Window::kTimerIntrMs, true, &Window::TimerIntr_Action);
    arm(m_timerNote, Window::kTimerNoteMs, false, &Window::TimerNote_Action);
    arm(m_speakTmr, Window::kSpeakMs, true, &Window::SpeakTmr_Action);
    // A MIDI reset is a new start of MIDI: once the instrument answers after it, the edit buffer
    // is asked for as at the start.
    Module_MIDI::WhenOnLineAfterReset(this, [this] { startTimer1(); });
    // Every speech request of the editor arms this window's timer, unless it is armed already:
    // the texts within 10 ms of the first are one moment, and a steady run of texts (a key held
    // down) is spoken as it goes rather than only once it ends.
    Module_V_I_M::hooks().armSpeakTimer = [this] {
        if (!m_speakTmr.isActive())
            m_speakTmr.start();
    };
}

void Window::registerWorkArea()
{
    P3_FunctionsModule::WorkArea a;
    a.content = centralWidget();
    a.DSPL = m_dspl;
    a.SndMut = m_sndMut;
    a.Morpher = m_morpher;
    a.GlbC = m_glbC;
    a.IntroPanel = m_intro;
    a.V_EDIT = m_vEdit;
    a.V_BANK = m_vBank;
    a.VOC = m_voc;
    a.WoodL = m_woodL;
    a.WoodR = m_woodR;
    P3_FunctionsModule::setWorkArea(a);
    P3_FunctionsModule::hooks().installEditorMenus = [this] { installEditorMenus(); };
    P3_FunctionsModule::hooks().installSpeechMenus = [this](int type) { installSpeechMenus(type); };
}

void Window::WoodR_Open()
{
    m_woodR->woodType = 1;
}

void Window::setBounds(int left, int top, int width, int height)
{
    move(left, top);
    setContentSize(width, height);
}

void Window::setSize(int width, int height)
{
    setContentSize(width, height);
}

// Height the menu bar takes inside the window. isHidden() is tested rather than isVisible(),
// because before the first show the bar is not visible yet but will still need its room.
int Window::menuBarRoom() const
{
    QMenuBar *bar = menuBar();
    if (bar->isNativeMenuBar() || bar->isHidden() || isFullScreen())
        return 0;
    return bar->sizeHint().height();
}

// Sizes the window so that the content gets width x height. When shown, a window of 1074 x 724
// around a content of 1074 x 700 has an extra of 0 x 24, so asking for 1200 x 700 makes the window
// 1200 x 724. Before that the layout is not settled, and menuBarRoom() supplies the extra height.
void Window::setContentSize(int width, int height)
{
    if (isVisible()) {
        // The window's own parts (the menu bar) keep their size; the content takes the rest.
        const QSize extra = size() - centralWidget()->size();
        resize(QSize(width, height) + extra);
    } else {
        resize(width, height + menuBarRoom());
    }
    syncContentGeometry();
}

QSize Window::contentSize() const
{
    return centralWidget()->size();
}

void Window::syncContentGeometry()
{
    // Before the window is shown its layout gives the menu bar no room yet: place the content
    // where the shown window will have it, so that everything is laid out for that size.
    if (isVisible())
        return;
    const int top = menuBarRoom();
    centralWidget()->setGeometry(0, top, width(), height() - top);
}

void Window::applyOpeningWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int aw = screen ? screen->availableGeometry().width() : kNarrowWidth;
    setContentSize(speechWidthFor(aw), contentSize().height());
}

void Window::applySavedGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, kNarrowWidth, 768);
    const QSize saved = hooks().savedSize();
    const QRect current(pos(), contentSize());
    const QRect r = savedGeometryRule(current, saved.width(), saved.height(), available);
    if (r.topLeft() != current.topLeft())
        move(r.topLeft());
    setContentSize(r.width(), r.height());
}

// Does its work once per window. Size and scale are settled first, then iLOADED is set, ResizeAll
// lays the panes out for that size, and the sound is displayed last.
void Window::Event_Open()
{
    if (m_opened)
        return;
    // Set before the work, so that a show event arriving during it does not start a second run.
    m_opened = true;
    installEditorMenus();
    // The speech switch lives on its shortcut alone: its item leaves the menu for good.
    if (MenuItem *speech = OptionsSpeechEnable())
        speech->setVisible(false);
    const bool speech = hooks().speechOn();
    // With speech on, the saved size is not used: the width follows from the screen and the height
    // stays as it is.
    if (speech)
        applyOpeningWidth();
    EditACon *area = m_voc->EdP();
    for (int i = 1; i <= EditACon::kSections; ++i) {
        if (Section_Class *s = area->ParSection(i)) {
            s->HideMe();
            s->move(kSectionParkedLeft, s->y());
        }
    }
    if (!speech) {
        applySavedGeometry();
        m_voc->ScaleVoice(Group_Module::ScaleEdit);
    }
    Group_Module::iLOADED = true;
    P3_FunctionsModule::ResizeAll();
    hooks().displaySound();
    m_timerIntr.start();
}

void Window::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_opened)
        Event_Open();
}

void Window::Event_Activate()
{
    // m_blocked holds back the start for a single activation; it is cleared below, so the next one
    // starts the timer again.
    if (!m_blocked)
        startTimer1();
    m_blocked = false;
    // The keys go back where they were (a speech list, a field), as the system gives them back
    // after a box or another program; the window takes them itself only when none of its parts
    // had them.
    QWidget *had = focusWidget();
    if (!had || had == this || !had->isVisible())
        setFocus(Qt::ActiveWindowFocusReason);
}

void Window::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Event_Activate();
    else
        releaseAllHeldKeys();
}

// False hands the key on to the normal Qt handling, true means it is used up here. Tab is looked
// for at the end of the text, Home and Escape at its start.
bool Window::Event_KeyDown(const QString &key)
{
    if (!key.isEmpty() && key.back() == QChar(kTab))
        return false;
    if (!key.isEmpty() && key.front() == QChar(kHome))
        return false;
    if (!key.isEmpty() && key.front() == QChar(kEscape)) {
        // showNormal() clears the full-screen state at once, so the test after it already sees a
        // normal window and brings the menu bar back.
        if (isFullScreen())
            showNormal();
        menuBar()->setVisible(!isFullScreen());
        return false;
    }
    // The answer is not used, so a key that gets here counts as used up whether or not it played a
    // note.
    hooks().playKey(key);
    return true;
}

void Window::keyPressEvent(QKeyEvent *event)
{
    const QString key = keyText(event);
    if (!Event_KeyDown(key)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    // Only the note player's keys are tracked as held, so that their release can be seen.
    const int code = hooks().playerKeyCode(key);
    if (code >= 0 && code <= Window::kHighestScannedKey && hooks().keyHeld(code)) {
        m_keysDown.insert(code);
        if (!m_timerNote.isActive())
            m_timerNote.start();
    }
}

void Window::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat sends releases while a key is still held down; taking one for real would drop
    // the code from m_keysDown too early.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    const int code = hooks().playerKeyCode(keyText(event));
    if (code >= 0)
        m_keysDown.remove(code);
    QMainWindow::keyReleaseEvent(event);
}

// Goes through the codes from 0 to kHighestScannedKey rather than through m_keysDown, so that a
// held note which was not tracked is ended too.
void Window::releaseAllHeldKeys()
{
    // Key releases are not delivered to a window without focus: let every held note go now.
    m_keysDown.clear();
    for (int k = 0; k <= Window::kHighestScannedKey; ++k) {
        if (hooks().keyHeld(k))
            hooks().playNoteOff(k);
    }
    m_timerNote.stop();
}

// Watches the content rather than the window, so a change in the menu bar's height also lays the
// panes out again. The event itself still goes on to the content.
bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        P3_FunctionsModule::ResizeAll();
    return QMainWindow::eventFilter(watched, event);
}

void Window::closeEvent(QCloseEvent *event)
{
    // A close that comes after the quit was agreed is accepted without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    // True from quitApp means that the quit does not go ahead, so the window stays open.
    if (hooks().quitApp()) {
        event->ignore();
        return;
    }
    m_closing = true;
    // The view settings were written with the other stores by the quit that let this close go.
    event->accept();
    if (hooks().exitApplication)
        hooks().exitApplication(0);
    else
        QCoreApplication::exit(0);
}

} // namespace EditX
