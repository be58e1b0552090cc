// The bank manager window as a whole: its single instance, its construction, its window events
// (open, activation, keys, resize, close), the layout at open, and the displays of the bank and
// the library that the rest of the system calls after either changed.
#include "banks/ui/P_BANK.h"

#include "banks/ui/P_BANKHooks.h"
#include "core/Declaration_Module.h"
#include "core/Miscellenous.h"
#include "core/Program_Module.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankLibraryOps.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "menus/Menu_Bank.h"
#include "menus/ui/Menus.h"
#include "midi/Key_Piano_Module.h"
#include "core/ZZZZZ.h"
#include "widgets/ArrowButton.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/LedCheckClassLb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace P_BANK {


namespace {

Window *g_window = nullptr;

const QString kTitle = QStringLiteral("Program Bank Manager");
const QColor kFormBackground(0x0F, 0x0F, 0x0F);
const QColor kBackground(0x28, 0x28, 0x28);
const QColor kBanksCaption(0xEB, 0xEB, 0xEB);
constexpr int kBanksPixels = 12;
constexpr int kBanksAbove = 6;     // baseline of "Banks:" above bank button 0
constexpr int kArrowGap = 16;      // between the bank list, the arrows and the category column
constexpr int kBoxStep = 23;       // category boxes, top to top
constexpr int kCountArea = 40;     // right part of a category box, left out when centring the add button
constexpr int kBottomGap = 20;     // the lists end this far above the window's bottom edge

Library_Class &lib()
{
    return NewLibrary_Module::PLIB();
}

} // namespace

// The content area: the window's background and the "Banks:" caption over the first row of
// bank buttons.
class Face : public QWidget
{
public:
    explicit Face(Window *w) : QWidget(w), m_window(w) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter g(this);
        if (m_window->m_opened)
            m_window->m_background = kBackground;
        g.fillRect(event->rect(), m_window->m_background);
        if (QvLBut *first = m_window->ButB(0)) {
            QFont f = font();
            f.setPixelSize(kBanksPixels);
            f.setBold(false);
            g.setFont(f);
            g.setPen(kBanksCaption);
            g.drawText(QPoint(first->x(), first->y() - kBanksAbove), QStringLiteral("Banks:"));
        }
    }

private:
    Window *m_window;
};

Window::Window()
{
    g_window = this;
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_background = kFormBackground;
    // The dark look of the bank views for what the window does not draw itself (menu bar,
    // scroll bars).
    DarkPanelStyle::apply(*this);
    m_face = new Face(this);
    m_face->setObjectName(QStringLiteral("face"));
    m_face->setFocusPolicy(Qt::ClickFocus);
    m_face->installEventFilter(this);
    setCentralWidget(m_face);
    Layout();
    CreateControls();
    AddMenuHandlers();
    openControls();
    Event_Open();
    // Quitting closes the window for real.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Window::Event_Close);
}

Window::~Window()
{
    if (g_window == this)
        g_window = nullptr;
    Menus::removeHandlers(this);
}

void Window::Layout()
{
    Menus::setMenuBar(this, Menu_Bank::Menu_Bank());
    setWindowTitle(kTitle);
    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    setMinimumSize(kMinWidth, kMinHeight + bar);
    setMaximumSize(kMaxSize, kMaxSize);
    resize(kWidth, kHeight + bar);
    m_face->resize(kWidth, kHeight);
}

void Window::setContentSize(int width, int height)
{
    const QSize extra = size() - m_face->size();
    resize(QSize(width, height) + extra);
}

QvLBut *Window::ButB(int index) const
{
    return index >= 0 && index < kBankButtons ? m_butB[size_t(index)] : nullptr;
}

CatBox_Class *Window::CatBox(int index) const
{
    return index >= 0 && index < kCatBoxes ? m_catBox[size_t(index)] : nullptr;
}

// The controls open with the window: their OpenMe handlers give them their captions and looks.
void Window::openControls()
{
    for (QWidget *w : std::as_const(m_controls)) {
        if (auto *d = qobject_cast<DrawnControl *>(w))
            d->open();
    }
    m_prgGrid->open();
    m_libGrid->open();
    // Category names are typed like program names: printable ASCII, so bytes are characters.
    m_catText->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), m_catText));
}

void Window::Event_Open()
{
    const QString synth = NewLibrary_Module::SYNTH_NAME;
    if (MenuItem *speech = Menus::item(this, QStringLiteral("OptionsSpeechEnable")))
        speech->setVisible(false);
    m_background = kBackground;
    if (MenuItem *m = Menus::item(this, QStringLiteral("File_LoadAll")))
        m->setText(QStringLiteral("Load All ") + synth + QStringLiteral(" Data"));
    if (MenuItem *m = Menus::item(this, QStringLiteral("File_SaveAll")))
        m->setText(QStringLiteral("Save All ") + synth + QStringLiteral(" Data"));
    if (MenuItem *m = Menus::item(this, QStringLiteral("Librarian_LoadFile")))
        m->setText(QStringLiteral("Load ") + synth + QStringLiteral(" File"));
    m_libAddCur->setToolTip(QStringLiteral("Add current program to Library"));
    m_libNew->setToolTip(QStringLiteral("New Library"));
    m_libLoad->setToolTip(QStringLiteral("Load Library File"));
    m_libSave->setToolTip(QStringLiteral("Save Library File"));
    m_libImport->setToolTip(QStringLiteral("Import/Add programs from files"));
    NewLibrary_Module::Win_Lib_prg = true;

    const int x0 = m_prgGrid->x() + m_prgGrid->width();
    m_arrowToLib->move(x0 + kArrowGap, m_arrowToLib->y());
    m_arrowToBank->move(x0 + kArrowGap, m_arrowToBank->y());
    const int xc = x0 + m_arrowToLib->width() + 2 * kArrowGap;
    for (int i = 0; i < kShownCatBoxes; ++i) {
        m_catBox[size_t(i)]->move(xc, m_libGrid->y() + kBoxStep * i);
        m_catBox[size_t(i)]->show();
    }
    const int box = m_catBox[0]->width();
    m_libAddCur->move(xc + int(double(box - kCountArea - m_libAddCur->width()) / 2.0), m_libAddCur->y());
    m_libGrid->move(xc + box + kArrowGap, m_libGrid->y());
    m_curCLab->move(xc + box + kArrowGap, m_curCLab->y());
    m_opened = true;
    DISPLAY_BANK();
    DISPLAY_CATS();
    ResizeMe();
}

void Window::DISPLAY_BANK()
{
    const QString name = Declaration_Module::FormatBank(Program_Module::Cur_SBn);
    m_prgGrid->RefreshMe();
    const std::pair<const char *, QString> texts[] = {
        {"Bank_LoadUserBank", QStringLiteral("Load to Bank ") + name},
        {"Bank_SaveUserBank", QStringLiteral("Save Bank ") + name},
        {"MIDI_TransmitUserBank", QStringLiteral("Transmit Bank ") + name},
        {"MIDI_ReceiveUserBank", QStringLiteral("Receive Bank ") + name},
    };
    for (const auto &[item, text] : texts) {
        if (MenuItem *m = Menus::item(this, QLatin1String(item)))
            m->setText(text);
    }
    m_bankLoad->setToolTip(QStringLiteral("Load Bank"));
    m_bankSave->setToolTip(QStringLiteral("Save ") + name + QStringLiteral(" Bank"));
    m_bankRec->setToolTip(QStringLiteral("Receive ") + name + QStringLiteral(" Bank"));
    m_bankTran->setToolTip(QStringLiteral("Send ") + name + QStringLiteral(" Bank to ") + NewLibrary_Module::SYNTH_NAME);
}

void Window::DISPLAY_CATS()
{
    const qint64 cur = lib().Current_Cat;
    m_libGrid->fun_DisplayCat(cur);
    m_curCLab->setText(Library_Class::validCategory(cur) ? lib().Cat_Label[size_t(cur)] : QString());
    for (int i = 0; i < kShownCatBoxes; ++i)
        m_catBox[size_t(i)]->refreshMe();
}

void Window::ResizeMe()
{
    m_prgGrid->resize(m_prgGrid->width(), qMax(0, m_face->height() - m_prgGrid->y() - kBottomGap));
    m_libGrid->setHeight();
}

void Window::ShowMe()
{
    show();
    raise();
    activateWindow();
}

void Window::Add_FromBankToLib()
{
    BankLibraryOps::Add_FromBankToLib(m_prgGrid->get_Selected(), Program_Module::Cur_SBn);
}

// ---- Window events ----

void Window::Event_Activate()
{
    m_prgGrid->setListindex(Program_Module::Cur_SPr);
    m_face->setFocus();
}

void Window::Event_Deactivate()
{
    CatText_Hide();
}

void Window::Event_Close()
{
    NewLibrary_Module::Win_Lib_prg = false;
}

void Window::Event_KeyDown(const QString &key)
{
    Key_Piano_Module::isShortcut(key, false);
}

void Window::closeEvent(QCloseEvent *event)
{
    // The close box only hides the window while the application runs.
    if (!Miscellenous::QUITED) {
        hide();
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
}

void Window::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Event_Activate();
    else
        Event_Deactivate();
}

void Window::keyPressEvent(QKeyEvent *event)
{
    // Every key that reaches the window is taken: keys of the computer keyboard play notes.
    Event_KeyDown(event->text());
    event->accept();
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == m_libGrid)
            LibGrid_MouseEnter();
        else if (watched == m_prgGrid)
            PrgGrid_MouseEnter();
        else if (watched == m_notifyT)
            NotifyT_MouseEnter();
    } else if (watched == m_face && event->type() == QEvent::Resize && m_opened) {
        ResizeMe();
    }
    return QMainWindow::eventFilter(watched, event);
}

Window &P_BANK()
{
    if (!g_window) {
        auto *w = new Window;
        w->show();
    }
    return *g_window;
}

Window *instance()
{
    return g_window;
}

void Window::categoryRenamed(qint64 cat, const QString &name)
{
    hooks().setBrowserCategoryCaption(cat, name);
}

} // namespace P_BANK
