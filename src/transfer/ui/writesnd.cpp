/*
 * Runs the write window: two panes share one face, and WRITE_TYPE in the phantom collection
 * decides which is shown and which one OK uses. Activation reads that flag, then fills both panes
 * from the edit program. A phantom store closes the window directly, a device write only when
 * writeTold reports success. A guarded global pointer keeps one window at a time and turns null
 * when closing has deleted it.
 */
#include "transfer/ui/writesnd.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "library/NewLibrary_Module.h"
#include "menus/ui/ToolWindowMenus.h"
#include "midi/Key_Piano_Module.h"
#include "phantom/FileH.h"
#include "phantom/ui/PhantomBankListClass.h"
#include "transfer/ui/WritePhantomContainer.h"
#include "transfer/ui/WriteProgContainer.h"
#include "widgets/List_BoxClass.h"

#include "widgets/WindowKit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace writesnd {

namespace {

constexpr int kResizeMs = 100;
constexpr int kMaxHeight = 32000;
const QColor kBack(10, 10, 10);
QPointer<Window> g_writeWindow;

class Face : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.fillRect(rect(), kBack);
    }
};

QPushButton *button(QWidget *parent, const QString &text, const QRect &r)
{
    auto *b = new QPushButton(text, parent);
    b->setGeometry(r);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    b->setFont(f);
    b->setAutoDefault(false);
    return b;
}

void fillPane(WritePane &pane, const QVL_PROGRAM &edit)
{
    pane.sper->setText(edit.trimName());
    pane.setCategory(edit.Cat());
}

} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    // Closing deletes the window and its child panes, so a later opening starts with new ones.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    m_face = new Face(this);
    oks = button(m_face, QStringLiteral("OK"), QRect(395, 65, 86, 22));
    oks->setDefault(true);
    scl = button(m_face, QStringLiteral("Cancel"), QRect(395, 31, 85, 22));
    But_BANKS = button(m_face, QStringLiteral("BANKS"), QRect(20, 4, 86, 22));
    But_PHANTOM = button(m_face, QStringLiteral("PHANTOM"), QRect(112, 4, 86, 22));
    WritePhan = new WritePhantomContainer(m_face);
    WriteProg = new WriteProgContainer(m_face);
    // Starting places only: set_Type moves both panes to PaneTop, the shown one to x 0 and the
    // other to HiddenLeft.
    WritePhan->setGeometry(-26, PaneTop, 409, 488);
    WriteProg->setGeometry(-49, 79, 409, 488);
    WritePhan->hide();
    WriteProg->hide();
    connect(oks, &QPushButton::clicked, this, &Window::oks_Action);
    // The device pane's write closes the window once the instrument's slot has it; a write that
    // failed leaves it open for another try (the user was told why).
    connect(WriteProg, &WriteProgContainer::writeTold, this, [this](bool written) {
        oks->setEnabled(true);
        if (written)
            close();
    });
    connect(scl, &QPushButton::clicked, this, &QWidget::close);
    connect(But_BANKS, &QPushButton::clicked, this, [this] { set_Type(false); });
    connect(But_PHANTOM, &QPushButton::clicked, this, [this] { set_Type(true); });
    ToolWindowMenus::install(this);
    // The menu bar has to exist before this call, because barHeight counts 0 without one.
    setFaceHeight(DesignHeight);
    TimerResize.setSingleShot(true);
    TimerResize.setInterval(kResizeMs);
    connect(&TimerResize, &QTimer::timeout, this, &Window::ResizeMe);
    TimerResize.start();
    // Centring subtracts half the window's own size, so it comes after the size is set.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Window::~Window() = default;

int Window::barHeight() const
{
    const QMenuBar *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->sizeHint().height() : 0;
}

void Window::setFaceHeight(int height)
{
    // Only the height changes: the window is as wide as it was designed.
    const int bar = barHeight();
    // The limits include the menu bar, so the face keeps at least MinHeight. With a bar of 22, a
    // requested face of 200 is raised to 290 and the window becomes 312 high.
    setMinimumSize(Width, MinHeight + bar);
    setMaximumSize(Width, kMaxHeight);
    resize(Width, qMax(MinHeight, height) + bar);
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int bar = barHeight();
    if (QMenuBar *menu = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
        menu->setGeometry(0, 0, width(), bar);
    // The face takes what the bar leaves, and must have its new height before ResizeMe measures
    // it.
    m_face->setGeometry(0, bar, width(), height() - bar);
    ResizeMe();
}

void Window::ResizeMe()
{
    // Measured from the pane's present y: a face of 554 gives 524 at PaneTop, but 475 at the
    // starting y of 79. The phantom pane then copies this height, and the lists are laid out last
    // because they depend on it.
    WriteProg->resize(WriteProg->width(), m_face->height() - WriteProg->y());
    WritePhan->resize(WritePhan->width(), WriteProg->height());
    WriteProg->resizeMe();
    WritePhan->resizeMe();
}

void Window::set_Type(bool phantom)
{
    // Kept in the collection, where Event_Activate and oks_Action read it back, so the choice
    // outlives this window.
    FileH::PhC().WRITE_TYPE = phantom;
    WritePhan->move(phantom ? 0 : HiddenLeft, PaneTop);
    WriteProg->move(phantom ? HiddenLeft : 0, PaneTop);
    setWindowTitle(phantom ? QStringLiteral("Write Program to Phantom Banks")
                           : QStringLiteral("Write Program to ") + NewLibrary_Module::SYNTH_NAME);
    WritePhan->setVisible(phantom);
    WriteProg->setVisible(!phantom);
}

// Refills everything on each activation, so a name typed but not yet written is replaced by the
// edit program's name when the user returns from another window.
void Window::Event_Activate()
{
    PhantomClass &phc = FileH::PhC();
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    set_Type(phc.WRITE_TYPE);
    phc.populate(WritePhan->Combo_Bank, WritePhan->Combo_Prog);
    fillPane(*WriteProg, edit);
    // The bank goes first: its selection change empties and refills the program list, which would
    // drop a slot chosen earlier.
    WriteProg->Combo_BNK->setListIndex(int(Program_Module::Cur_SBn));
    WriteProg->Combo_PRG->setListIndex(int(Program_Module::Cur_SPr));
    fillPane(*WritePhan, edit);
    WritePhan->Combo_Bank->SetListIndex(int(phc.phan_BANK));
    WritePhan->Combo_Prog->SetListIndex(int(phc.phan_PROG));
}

void Window::oks_Action()
{
    PhantomClass &phc = FileH::PhC();
    if (!phc.WRITE_TYPE) {
        // A write needs a bank and a slot: without them nothing changes and the window stays.
        // OK waits for the write's notice meanwhile.
        oks->setEnabled(false);
        // A refused write sends no notice, so OK has to be enabled here.
        if (!WriteProg->action())
            oks->setEnabled(true);
        return;
    }
    // ACTIVE is raised just for the store and put back to its former value before the window
    // closes.
    const bool wasActive = phc.ACTIVE;
    phc.ACTIVE = true;
    const bool stored = WritePhan->action();
    phc.ACTIVE = wasActive;
    if (stored)
        close();
}

bool Window::event(QEvent *event)
{
    // Activation after another window or application; the window's own pop-ups (the category
    // menu) give the focus back without counting.
    if (event->type() == QEvent::WindowActivate && !QApplication::activePopupWidget())
        Event_Activate();
    return QWidget::event(event);
}

void Window::keyPressEvent(QKeyEvent *event)
{
    // Outside a QDialog a default button does not get the Enter key by itself, so both Enter keys
    // are handled here. Other keys are offered to the piano shortcuts.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        oks_Action();
    } else {
        Key_Piano_Module::isShortcut(event->text(), true);
    }
    event->accept();
}

Window &writesnd()
{
    // Null before the first use and again after a closed window has been deleted; either way a new
    // one is made.
    if (!g_writeWindow) {
        g_writeWindow = new Window();
        g_writeWindow->show();
    }
    return *g_writeWindow;
}

Window *instance()
{
    // Null while there is no window; unlike writesnd, this does not make one.
    return g_writeWindow.data();
}

void showWindow()
{
    WindowKit::showInFront(&writesnd());
}

void setCategory(int category)
{
    // A category choice must not open the window, so without one it is dropped.
    if (!g_writeWindow)
        return;
    g_writeWindow->WriteProg->setCategory(category);
    g_writeWindow->WritePhan->setCategory(category);
}

} // namespace writesnd
