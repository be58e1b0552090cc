/*
 * Runs the single step-sequencer window around the editor: menu commands, keyboard, kept frame and
 * the delayed request for the edit buffer. showSequencer obtains the window through instance() and
 * ShowMe places it, fills the editor for a layer and brings it to the front. Each activation
 * starts a short timer, which sends the request unless another has gone out meanwhile. Closing
 * stores the frame in newUpdateModule and deletes the window, so a later opening builds a new one
 * and restores the frame from there.
 */
#include "sequencer/ui/SeqGP.h"

#include "core/Seqen_Module.h"
#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelHooks.h"
#include "menus/MenuSeqBar.h"
#include "menus/ui/Menus.h"
#include "menus/ui/ToolWindowMenus.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/newUpdateModule.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqPFun.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "widgets/OneWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>

namespace SeqGP {

namespace {
// The destructor sets it back to null, so existing() cannot return a deleted window after a close.
Window *g_window = nullptr;
constexpr int RequestDelayMs = 100;
// These two share a value but nothing else: one is passed to Dump_Request, the other to
// OrganizeEdit, so they must be changed separately.
constexpr int EditBufferRequest = 6;
constexpr int GlobalSettingsView = 6;
const QString Title = QStringLiteral("Dadu Zuredezar ");
// What shows of the window around the editor (the editor paints its own panel).
const QColor WindowFill(20, 22, 24);
} // namespace

// The menu bar is installed before the size is set, because its height is added to the 700 pixels
// meant for the editor. Closing deletes the window, so nothing may keep a pointer to it across a
// close. The editor is owned by the window as its central widget.
Window::Window(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Untitled"));
    setAttribute(Qt::WA_DeleteOnClose);
    Menus::setMenuBar(this, MenuSeqBar::MenuSeqBar());
    m_editor = new SeqEditCon(this);
    setCentralWidget(m_editor);
    m_editor->setMinimumSize(MinimumSide, MinimumSide);
    m_editor->setMaximumSize(MaximumWidth, DesignHeight);
    resize(DesignWidth, DesignHeight + menuBar()->sizeHint().height());
    // Single shot: one activation leads to one request at most.
    m_request.setSingleShot(true);
    m_request.setInterval(RequestDelayMs);
    connect(&m_request, &QTimer::timeout, this, &Window::TimerPrgReq_Action);
    AddMenuHandlers();
}

// The pointer is cleared only if it still names this window. The flag is reset here too, for a
// window that is destroyed without a close event.
Window::~Window()
{
    if (g_window == this)
        g_window = nullptr;
    Seqen_Module::SeqWin_ON = false;
}

// Connects the menu items to their commands by item name, so a name here must match the menu's
// exactly. A handler returns true to say that the command was dealt with.
void Window::AddMenuHandlers()
{
    Menus::addHandler(this, QStringLiteral("MIDIGlobalSettings"), &Window::_MIDIGlobalSettings_Action);
    Menus::addHandler(this, QStringLiteral("MIDIMIDISetup"), &Window::_MIDIMIDISetup_Action);
    Menus::addHandler(this, QStringLiteral("MIDIReceiveCurrentProgram"), &Window::_MIDIReceiveCurrentProgram_Action);
    Menus::addHandler(this, QStringLiteral("MIDITransmitCurrentProgram"), &Window::_MIDITransmitCurrentProgram_Action);
    Menus::addHandler(this, QStringLiteral("MIDIWriteProgram"), &Window::_MIDIWriteProgram_Action);
    ToolWindowMenus::addSequencerTransport(this);
    // Item names count from 1 and tracks from 0: SequencerSelectTrack3 selects track 2.
    for (int t = 0; t < 5; ++t)
        Menus::addHandler(this, QStringLiteral("SequencerSelectTrack%1").arg(t + 1), [this, t] { return selectTrack(t); });
    Menus::addHandler(this, QStringLiteral("SequencerScrollDown"), &Window::_SequencerScrollDown_Action);
    Menus::addHandler(this, QStringLiteral("SequencerScrollUp"), &Window::_SequencerScrollUp_Action);
    Menus::addHandler(this, QStringLiteral("SequencerScrollLeft"), &Window::_SequencerScrollLeft_Action);
    Menus::addHandler(this, QStringLiteral("SequencerScrollRight"), &Window::_SequencerScrollRight_Action);
    Menus::addHandler(this, QStringLiteral("FileClose"), [this] { close(); return true; });
    // The index of the chosen item is ignored, as the command just toggles the setting.
    Menus::addIndexHandler(this, QStringLiteral("SequencerClockDivide"), [](int) {
        MIDI_Module::Toggle_V_ClockDivide();
        return true;
    });
}

void Window::Event_Open()
{
    // The editor is opened before it is refreshed, because opening lays out the controls that the
    // refresh draws into.
    Seqen_Module::SeqWin_ON = true;
    m_editor->Event_Open();
    Sequencer_SetValue_All();
}

void Window::ShowMe(qint64 layer)
{
    // Kept for Sequencer_SetValue_All, which refreshes later without being told the layer.
    Layer_ID = layer;
    const QRect kept(int(newUpdateModule::SeqGP_Left), int(newUpdateModule::SeqGP_Top),
                     int(newUpdateModule::SeqGP_Width), int(newUpdateModule::SeqGP_Height));
    // Four zeros mean that no frame has been kept, and the design size stays. A frame with just
    // one value other than 0, such as a window at the screen's corner, is still restored.
    if (kept.x() != 0 || kept.y() != 0 || kept.width() != 0 || kept.height() != 0) {
        move(kept.topLeft());
        resize(kept.size());
    }
    ResizeMe();
    setWindowTitle(Title);
    m_editor->Sequencer_SetValue_PS(layer);
    m_editor->Center_This(layer);
    show();
    raise();
    activateWindow();
}

// Only makes sure that the editor is visible; its size follows from being the central widget.
void Window::ResizeMe()
{
    m_editor->setVisible(true);
}

// Refreshes the editor for the window's layer, but leaves it alone while the speechOn hook reports
// true. An unset hook counts as off.
void Window::Sequencer_SetValue_All()
{
    const auto &speech = P3_FunctionsModule::hooks().speechOn;
    if (speech && speech())
        return;
    m_editor->Sequencer_SetValue_PS(Layer_ID);
}

// Compares the number of requests sent with the number noted at activation. If it was 12 then and
// is 13 now, another command has already asked and this request is dropped.
void Window::TimerPrgReq_Action()
{
    // Left out when a command pressed as the window came to the front has asked already.
    if (ZUV_MIDI_Module::editBufferRequestsSent() != m_requestsBefore)
        return;
    ZUV_MIDI_Module::Dump_Request(EditBufferRequest, 0, 0);
}

// ---- menu commands ----------------------------------------------------------------------------

bool Window::_MIDIGlobalSettings_Action()
{
    // The view is chosen first, so the main window comes up already showing it.
    P3_FunctionsModule::OrganizeEdit(GlobalSettingsView);
    Services::showMainWindow();
    return true;
}

bool Window::_MIDIMIDISetup_Action()
{
    MIDI_Module::Show_MIDI_Setup();
    return true;
}

bool Window::_MIDIReceiveCurrentProgram_Action()
{
    PanelHooks::editorsListMenu(QStringLiteral("Receive"));
    return true;
}

bool Window::_MIDITransmitCurrentProgram_Action()
{
    PanelHooks::editorsListMenu(QStringLiteral("Send"));
    return true;
}

bool Window::_MIDIWriteProgram_Action()
{
    ZUV_MIDI_Module::req_DUMP_toWRITE();
    return true;
}

bool Window::selectTrack(int track)
{
    Sequen_Module::SetCurTrack(track);
    return true;
}

// The bar is moved with its event, and the editor's answer to Changed scrolls the grid. One row up
// is one note higher, since rows count down from note 127.
bool Window::_SequencerScrollUp_Action()
{
    m_editor->Slider_T->SetPosition(m_editor->Slider_T->Value - 1, true);
    return true;
}

bool Window::_SequencerScrollDown_Action()
{
    m_editor->Slider_T->SetPosition(m_editor->Slider_T->Value + 1, true);
    return true;
}

// Works through the horizontal bar, whose Changed moves the grid sideways and leaves the row as it
// is.
bool Window::_SequencerScrollLeft_Action()
{
    m_editor->Slider_L->SetPosition(m_editor->Slider_L->Value - 1, true);
    return true;
}

bool Window::_SequencerScrollRight_Action()
{
    m_editor->Slider_L->SetPosition(m_editor->Slider_L->Value + 1, true);
    return true;
}

// ---- window events ------------------------------------------------------------------------------

void Window::closeEvent(QCloseEvent *event)
{
    // The frame has to be saved here, as the object is deleted after the close. x() and y()
    // include the window frame while width() and height() do not, which is just what move() and
    // resize() expect when ShowMe restores them.
    Seqen_Module::SeqWin_ON = false;
    newUpdateModule::SeqGP_Left = x();
    newUpdateModule::SeqGP_Top = y();
    newUpdateModule::SeqGP_Width = width();
    newUpdateModule::SeqGP_Height = height();
    m_editor->stopAudition();
    // The functions window closes along with this one. Its flag is tested first, so instance() is
    // not called unless the flag is set.
    if (newUpdateModule::SeqPFun_Win)
        if (SeqPFun::Window *f = SeqPFun::instance())
            f->close();
    event->accept();
}

void Window::changeEvent(QEvent *event)
{
    // Qt sends this event on losing activation too, hence the second test. The focus is taken so
    // that keys reach keyPressEvent.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        setFocus(Qt::ActiveWindowFocusReason);
        // The count is noted before the timer starts, so a request sent during the 100 ms is
        // noticed. A new activation within that time starts the wait again.
        m_requestsBefore = ZUV_MIDI_Module::editBufferRequestsSent();
        m_request.start();
    }
    QMainWindow::changeEvent(event);
}

// The restored program is shown on the panel, which refreshes this editor while it is open.
void Window::undo()
{
    newUpdateModule::UNDO_PARAM.Function_Undo();
}

void Window::redo()
{
    newUpdateModule::UNDO_PARAM.Function_Redo();
}

// Undo and redo are tested first, then the key goes to the piano shortcuts, and what they do not
// take goes to QMainWindow. The keypad flag is masked out, but any further modifier fails the
// comparison, so Ctrl+Shift+Z is not an undo.
void Window::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_Z) {
        undo();
        event->accept();
        return;
    }
    if (ctrl && event->key() == Qt::Key_Y) {
        redo();
        event->accept();
        return;
    }
    if (Key_Piano_Module::isShortcut(event->text(), true))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void Window::paintEvent(QPaintEvent *event)
{
    QPainter g(this);
    g.fillRect(event->rect(), WindowFill);
}

void Window::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so the central widget is handled by QMainWindow's own layout.
    QMainWindow::resizeEvent(event);
    ResizeMe();
}

// ---- the one window ---------------------------------------------------------------------------

Window *instance()
{
    return OneWindow::make(g_window);
}

Window *existing()
{
    return g_window;
}

void showSequencer(int layer)
{
    // The first call builds the window; later calls reuse it and switch it to the given layer.
    instance()->ShowMe(layer);
}

} // namespace SeqGP
