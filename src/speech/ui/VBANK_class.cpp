// The speech bank view as a whole: its construction, its events (open, activation, keys,
// resize), the layout at open, the displays that the rest of the system calls after the bank
// memory or the library changed, and the few menu names the main window does not serve.
#include "speech/ui/VBANK_class.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankLibraryOps.h"
#include "library/ui/CatBox_Class.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "menus/ui/Menus.h"
#include "midi/Key_Piano_Module.h"
#include "speech/Module_V_I_M.h"
#include "speech/ui/SpeechKeys.h"
#include "speech/ui/SpeechPickLists.h"
#include "speech/ui/VBANKFormTable.h"
#include "speech/ui/VButton_Class.h"
#include "widgets/ArrowButton.h"
#include "widgets/LedCheckClassLb.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

const QColor kBankBackground(0x28, 0x28, 0x28);
constexpr int kGap = 16;
constexpr int kBottomGap = 20;
constexpr int kBoxStep = 23;
constexpr int kParked = -1000;

Library_Class &bankLibrary()
{
    return NewLibrary_Module::PLIB();
}

} // namespace

VBANK_class::Hooks &VBANK_class::hooks()
{
    static Hooks h;
    return h;
}

VBANK_class::VBANK_class(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("V_BANK"));
    // The view takes no focus of its own; Tab moves between its controls.
    setFocusPolicy(Qt::NoFocus);
    // It fills every pixel of itself over the program editor it covers, which then paints nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus given to the view goes to its bank list, the head of its keyboard chain.
    m_background = QColor(0xFF, 0xFF, 0xFF);
    resize(kWidth, kHeight);
    CreateControls();
    setFocusProxy(m_bankSel);
    AddMenuHandlers();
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

VBANK_class::~VBANK_class()
{
    Menus::removeHandlers(this);
}

CatBox_Class *VBANK_class::CatBox(int index) const
{
    return index >= 0 && index < kCatBoxes ? m_catBox[size_t(index)] : nullptr;
}

// The main window serves every name of the bank bars on this view's lists; these are the names
// it has no handler of its own for.
void VBANK_class::AddMenuHandlers()
{
    const std::pair<const char *, bool (VBANK_class::*)()> handlers[] = {
        {"Help_HelpOnLine", &VBANK_class::_Help_HelpOnLine_Action},
        {"Options_Piano", &VBANK_class::_Options_Piano_Action},
        {"Options_XYPad", &VBANK_class::_Options_XYPad_Action},
        {"ViewExpanded", &VBANK_class::_ViewExpanded_Action},
        {"ViewNamesandCategory", &VBANK_class::_ViewNamesandCategory_Action},
        {"ViewNameOnly", &VBANK_class::_ViewNameOnly_Action},
    };
    for (const auto &[name, method] : handlers)
        Menus::addHandler(this, QLatin1String(name), method);
}

// ---- Events ----

void VBANK_class::Event_Open()
{
    m_opened = true;
    m_background = kBankBackground;
    int x = m_prgGrid->x() + m_prgGrid->width() + kGap;
    m_arrowToLib->move(-x, m_arrowToLib->y());
    m_arrowToBank->move(-x, m_arrowToBank->y());
    x += m_arrowToLib->width() + kGap;
    for (int i = 0; i < kUsedCatBoxes; ++i) {
        m_catBox[size_t(i)]->move(kParked, m_libGrid->y() + kBoxStep * i);
        m_catBox[size_t(i)]->hide();
    }
    // Box 0's form width: the box widens itself when it opens, the library list stays put.
    x += VBANKFormTable::kCatBox0Width + kGap;
    m_libGrid->move(x, m_libGrid->y());
    m_curCLab->move(x, m_curCLab->y());
    DISPLAY_BANK();
    DISPLAY_CATS();
    ResizeMe();
    update();
}

// The current program's row is selected without acting on it; the focused control keeps the
// focus (the view takes none).
void VBANK_class::Event_Activate()
{
    m_prgGrid->setListindex(Program_Module::Cur_SPr);
}

void VBANK_class::Event_Deactivate()
{
    CatText_Hide();
}

void VBANK_class::Event_Resized()
{
    ResizeMe();
}

// Tab is left to the focus chain; every other key that no control took plays the note it
// stands for, and counts as handled whatever the piano did.
bool VBANK_class::Event_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_TAB(key))
        return false;
    Key_Piano_Module::isShortcut(key, false);
    return true;
}

void VBANK_class::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened)
        Event_Open();
}

void VBANK_class::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), m_background);
}

void VBANK_class::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}

void VBANK_class::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(SpeechKeys::keyText(event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void VBANK_class::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow())
        Event_Activate();
    else
        Event_Deactivate();
}

bool VBANK_class::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (watched == m_prgGrid) {
        if (t == QEvent::FocusIn)
            PrgGrid_GotFocus();
        else if (t == QEvent::Enter)
            PrgGrid_MouseEnter();
        else if (t == QEvent::KeyPress)
            PrgGrid_KeyDown(SpeechKeys::keyText(static_cast<QKeyEvent *>(event)));
    } else if (watched == m_libGrid) {
        if (t == QEvent::FocusIn)
            LibGrid_GotFocus();
        else if (t == QEvent::Enter)
            LibGrid_MouseEnter();
    } else if (watched == m_notifyT && t == QEvent::Enter) {
        NotifyT_MouseEnter();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Displays ----

void VBANK_class::DISPLAY_BANK()
{
    m_prgGrid->RefreshMe();
}

void VBANK_class::DISPLAY_CATS()
{
    const qint64 cur = bankLibrary().Current_Cat;
    m_libGrid->fun_DisplayCat(cur);
    m_curCLab->setText(Library_Class::validCategory(cur) ? bankLibrary().Cat_Label[size_t(cur)] : QString());
    for (int i = 0; i < kUsedCatBoxes; ++i)
        m_catBox[size_t(i)]->refreshMe();
}

void VBANK_class::ResizeMe()
{
    m_prgGrid->resize(m_prgGrid->width(), qMax(0, height() - m_prgGrid->y() - kBottomGap));
    m_libGrid->setHeight();
}

// ---- Category names ----

void VBANK_class::categoryRenamed(qint64 cat, const QString &name)
{
    if (hooks().setBrowserCategoryCaption)
        hooks().setBrowserCategoryCaption(cat, name);
}

// ---- Transfers between the bank and the library ----

void VBANK_class::Add_FromBankToLib()
{
    BankLibraryOps::Add_FromBankToLib(m_prgGrid->get_Selected(), Program_Module::Cur_SBn);
}

// The bank manager window is not shown in speech mode, so nothing is opened afterwards.
void VBANK_class::CopyFromTopToLib()
{
    if (BankLibraryOps::CopyFromTopToLib())
        DISPLAY_CATS();
}

bool VBANK_class::Bank_Warning()
{
    return BankLibraryOps::Bank_Warning(int(Program_Module::Cur_SBn));
}

bool VBANK_class::NewBank()
{
    if (!BankLibraryOps::NewBank(int(Program_Module::Cur_SBn)))
        return false;
    DISPLAY_BANK();
    return true;
}

// ---- Menu names the main window has no handler for ----

bool VBANK_class::_Help_HelpOnLine_Action()
{
    if (hooks().openUserGuide)
        hooks().openUserGuide();
    return false;
}

bool VBANK_class::_Options_Piano_Action()
{
    if (hooks().editorsListMenu)
        hooks().editorsListMenu(QStringLiteral("Piano"));
    return false;
}

bool VBANK_class::_Options_XYPad_Action()
{
    if (hooks().editorsListMenu)
        hooks().editorsListMenu(QStringLiteral("Pad"));
    return true;
}

bool VBANK_class::_ViewExpanded_Action()
{
    if (hooks().viewMode)
        hooks().viewMode(0);
    return true;
}

bool VBANK_class::_ViewNameOnly_Action()
{
    if (hooks().viewMode)
        hooks().viewMode(1);
    return true;
}

bool VBANK_class::_ViewNamesandCategory_Action()
{
    if (hooks().viewMode)
        hooks().viewMode(2);
    return true;
}
