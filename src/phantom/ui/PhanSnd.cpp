/*
 * Provides the one top-level window for the phantom banks: a Phantom_control below a menu bar
 * whose commands act on the collection from FileH::PhC(). PhanSnd() creates the window on first
 * use and g_window tracks it. Resizing and a short timer after construction both lead to ResizeMe,
 * which shares the area between bar and control. Activating the window makes the control bind its
 * lists again.
 */
#include "phantom/ui/PhanSnd.h"

#include "menus/Menu_Phantom.h"
#include "menus/ui/Menus.h"
#include "midi/Key_Piano_Module.h"
#include "phantom/FileH.h"
#include "phantom/ui/Phantom_control.h"
#include "widgets/WindowKit.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>

namespace PhanSnd {

namespace {

constexpr int kMinHeight = 64;
constexpr int kFitMs = 50;
// Becomes null by itself when the window is deleted on close, so PhanSnd() then builds a new one.
QPointer<Window> g_window;

// A command of the bar that calls one operation of the collection.
template <class F>
void bind(QObject *owner, const char *name, F operation)
{
    // The collection is looked up each time the command runs, not when it is bound.
    Menus::addHandler(owner, QLatin1String(name), [operation] {
        operation(FileH::PhC());
        return true;
    });
}

template <class F>
void bindIndex(QObject *owner, const char *name, F operation)
{
    Menus::addIndexHandler(owner, QLatin1String(name), [operation](int index) {
        operation(FileH::PhC(), index);
        return true;
    });
}

} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Phantom Banks"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    PCON = new Phantom_control(this);
    PCON->setGeometry(0, 0, Width, 476);
    MenuBar &bar = Menu_Phantom::Menu_Phantom();
    Menus::setMenuBar(this, bar);
    AddMenuHandlers();
    // Connected before open(), so a Switch_Panels emitted while the control opens already reaches
    // the menu.
    connect(PCON, &Phantom_control::Switch_Panels, this, &Window::PCON_Switch_Panels);
    // The bar's height can be asked for only after setMenuBar, so the control is moved down here
    // and the sizes below add barHeight().
    PCON->move(0, barHeight());
    setMinimumSize(Width, kMinHeight + barHeight());
    resize(Width, Height + barHeight());
    PCON->open();
    Menu_Phantom::labelBanks(bar);
    Timer1.setSingleShot(true);
    Timer1.setInterval(kFitMs);
    connect(&Timer1, &QTimer::timeout, this, &Window::ResizeMe);
    // One more layout pass, 50 ms after construction, picks up a bar height that has changed
    // since.
    Timer1.start();
}

Window::~Window() = default;

int Window::barHeight() const
{
    // Only direct children are searched, so a menu bar deeper inside the control is not mistaken
    // for the window's own. Without a bar the height is 0 and the control starts at the top.
    const QMenuBar *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->sizeHint().height() : 0;
}

void Window::ResizeMe()
{
    const int top = barHeight();
    if (QMenuBar *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->setGeometry(0, 0, width(), top);
    // The control gets what the bar leaves: a window 300 high with a bar of 22 gives it 278.
    PCON->setGeometry(0, top, width(), height() - top);
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeMe();
}

bool Window::event(QEvent *event)
{
    // The collection holds a single pair of lists, which another view such as the write dialog can
    // take over, so this window claims them back when it becomes active.
    if (event->type() == QEvent::WindowActivate)
        PCON->rebind();
    return QWidget::event(event);
}

void Window::keyPressEvent(QKeyEvent *event)
{
    Key_Piano_Module::isShortcut(event->text(), true);
    // Accepted whether or not the key was a shortcut, so it does not travel on to a parent widget.
    event->accept();
}

void Window::PCON_Switch_Panels()
{
    Menu_Phantom::followView(Menu_Phantom::Menu_Phantom(), FileH::PhC().ACTIVE);
}

void Window::AddMenuHandlers()
{
    // The names are lookup keys and must match the menu's spelling exactly, odd ones such as
    // "EditAddIntializedbank" included.
    bind(this, "EditNewCollection", [](PhantomClass &c) { c.menu_EditNewCollection(); });
    bind(this, "FileLoadBankCollectionFile", [](PhantomClass &c) { c.menu_FileLoadBankCollectionFile(); });
    bind(this, "FileSaveBankCollectionFile", [](PhantomClass &c) { c.menu_FileSaveBankCollectionFile(); });
    bind(this, "LoadBankFromFromFile", [](PhantomClass &c) { c.menu_LoadBankFromFromFile(); });
    bind(this, "LoadFromGeneticsTopOffSpring", [](PhantomClass &c) { c.menu_LoadFromGeneticsTopOffSpring(); });
    bindIndex(this, "UserBankBank", [](PhantomClass &c, int i) { c.menu_LoadFromProgramBank(i); });
    bindIndex(this, "ExportBankSyx", [](PhantomClass &c, int i) { c.menu_ExportBank(i); });
    bindIndex(this, "DumptoUserBank", [](PhantomClass &c, int i) { c.menu_MIDIDumpBanktoBank(i); });
    bind(this, "EditCopyX", [](PhantomClass &c) { c.menu_EditCopyX(); });
    bind(this, "EditPaste", [](PhantomClass &c) { c.menu_EditPaste(); });
    bind(this, "EditAddCurrentProgram", [](PhantomClass &c) { c.menu_EditAddCurrentProgram(); });
    bind(this, "EditInitialize", [](PhantomClass &c) { c.menu_EditInitialize(); });
    bind(this, "EditClearBank", [](PhantomClass &c) { c.menu_EditClearBank(); });
    bind(this, "EditAddIntializedbank", [](PhantomClass &c) { c.menu_EditAddIntializedbank(); });
    // The rename dialog on the selected program; no item of the bar carries this name, the
    // lists rename in place.
    bind(this, "EditRename", [](PhantomClass &c) { c.menu_EditRename(); });
    // "Close" hides the window; it keeps its view and selections.
    Menus::addHandler(this, QStringLiteral("FileClose"), [this] {
        hide();
        return true;
    });
}

Window &PhanSnd()
{
    // True on first use and again after a close has deleted the window. It has no parent, so
    // WA_DeleteOnClose is what frees it.
    if (!g_window) {
        g_window = new Window();
        g_window->show();
    }
    return *g_window;
}

Window *instance()
{
    // Unlike PhanSnd(), this creates nothing and returns null while there is no window.
    return g_window.data();
}

void showWindow()
{
    // Also brings back a window that "Close" has merely hidden, with its view intact.
    WindowKit::showInFront(&PhanSnd());
}

} // namespace PhanSnd
