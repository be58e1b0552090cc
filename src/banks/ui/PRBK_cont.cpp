#include "banks/ui/PRBK_cont.h"

#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/P_BANKHooks.h"
#include "editor/Group_Module.h"
#include "library/ui/CurtContainer.h"
#include "midi/Key_Piano_Module.h"
#include "core/Declarations.h"
#include "playlists/ui/PlayListCont.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "sysex/ui/PopMenu.h"
#include "widgets/HorScrollClass.h"
#include "widgets/QvLBut.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

PRBK_cont *g_browser = nullptr;

constexpr QRect kCatBank{-512, 522, 961, 473};
constexpr QRect kBankHolder{2, 14, 9000, 416};
constexpr QRect kCT{204, 4, 80, 15};
constexpr QRect kUB{40, 4, 80, 15};
constexpr QRect kFB{122, 4, 80, 15};
constexpr QRect kLB{368, 4, 80, 15};
constexpr QRect kPH{450, 4, 80, 15};
constexpr QRect kSearch{286, 4, 80, 15};
constexpr QRect kHorScr{534, 4, 301, 15};
constexpr QRect kLView{2, 4, 36, 15};
constexpr QRect kCurtain{-20, -20, 85, 10};
constexpr int kScrollMaxAtCreation = 13;
constexpr int kScrollLargeChange = 2;
constexpr int kPaneBottomGap = 2;
constexpr int kFactoryBank = 16;
constexpr int kBankManager = 501;
constexpr int kPhantomBanks = 508;
// View menu rows and the list-view mode each chooses.
constexpr int kViewModes[] = {1, 2, 0};

} // namespace

PRBK_cont::PRBK_cont(QWidget *parent) : QWidget(parent)
{
    g_browser = this;
    setObjectName(QStringLiteral("PRX"));
    resize(kDesignWidth, kDesignHeight);
    hide();
    m_catBank = new CatBankCont(this);
    m_catBank->setGeometry(kCatBank);
    m_catBank->hide();
    m_bankHolder = new BankLista_cont(this);
    m_bankHolder->setGeometry(kBankHolder);
    m_bankHolder->show();
    m_ct = makeButton(kCT, QStringLiteral("CATEGORY"), &PRBK_cont::BUT_CT_Changed);
    m_ub = makeButton(kUB, QStringLiteral("USER"), &PRBK_cont::BUT_UB_Changed);
    m_fb = makeButton(kFB, QStringLiteral("FACTORY"), &PRBK_cont::BUT_FB_Changed);
    m_lb = makeButton(kLB, QStringLiteral("LIBRARIAN"), &PRBK_cont::BUT_LB_Changed);
    m_ph = makeButton(kPH, QStringLiteral("PHANTOM"), &PRBK_cont::BUT_PH_Changed);
    m_search = makeButton(kSearch, QStringLiteral("SEARCH"), &PRBK_cont::BUT_SEARCH_Changed);
    m_horScr = new HorScrollClass(this);
    m_horScr->setObjectName(QStringLiteral("HorScr"));
    m_horScr->setGeometry(kHorScr);
    m_horScr->Orient = 1;
    m_horScr->LargeChange = kScrollLargeChange;
    m_horScr->Max = kScrollMaxAtCreation;
    m_horScr->SetValue(0);
    connect(m_horScr, &HorScrollClass::Changed, this, &PRBK_cont::HorScr_Changed);
    m_lview = makeButton(kLView, QStringLiteral("VIEW"), &PRBK_cont::BUT_LVIEW_Changed);
    m_curtain = new CurtContainer(this);
    m_curtain->setGeometry(kCurtain);
    m_curtain->hide();
    // HorScr_Open: the positions are the bank numbers.
    m_horScr->SetMax(kLastBank);
    // The bank list panel opens while the main window is built: it loads the bank memory.
    m_bankHolder->Event_Open();
}

PRBK_cont::~PRBK_cont()
{
    if (g_browser == this)
        g_browser = nullptr;
}

PRBK_cont *PRBK_cont::instance()
{
    return g_browser;
}

QvLBut *PRBK_cont::makeButton(const QRect &geometry, const QString &caption, void (PRBK_cont::*changed)())
{
    auto *b = new QvLBut(this);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QvLBut::OpenMe, this,
            [b, caption] { b->SetMe(caption, QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18); });
    connect(b, &QvLBut::Changed, this, changed);
    return b;
}

// The bank's grid at the panel's left edge; the scroller follows without announcing it.
void PRBK_cont::setBanks(int bank)
{
    m_catBank->hide();
    m_bankHolder->hide();
    m_bankHolder->move(m_bankHolder->x(), kPaneTop);
    m_bankHolder->move(-m_bankHolder->gridLeft(bank), m_bankHolder->y());
    m_bankHolder->show();
    m_horScr->SetValue(bank);
}

void PRBK_cont::BUT_CT_Changed()
{
    m_bankHolder->hide();
    m_catBank->move(m_catBank->x(), kPaneTop);
    m_catBank->move(0, m_catBank->y());
    if (PlayListCont *list = m_catBank->madePlayListC())
        list->hide();
    m_catBank->show();
}

void PRBK_cont::BUT_UB_Changed()
{
    setBanks(0);
}

void PRBK_cont::BUT_FB_Changed()
{
    setBanks(kFactoryBank);
}

void PRBK_cont::BUT_LB_Changed()
{
    P_BANK::hooks().accessPRO(kBankManager, 0, 0);
}

void PRBK_cont::BUT_PH_Changed()
{
    P_BANK::hooks().accessPRO(kPhantomBanks, 0, 0);
}

void PRBK_cont::BUT_SEARCH_Changed()
{
    P_BANK::hooks().showSearch();
}

void PRBK_cont::BUT_LVIEW_Changed()
{
    const QPoint at = QCursor::pos();
    const qint64 chosen = Program_Module::PopMenu(
        {QStringLiteral("Names only "), QStringLiteral("Names and Categories"), QStringLiteral("Expanded")}, at.x(),
        at.y());
    if (chosen >= 0 && chosen < qint64(std::size(kViewModes)))
        P_BANK::hooks().viewMode(kViewModes[chosen]);
}

void PRBK_cont::HorScr_Changed()
{
    setBanks(m_horScr->Value);
}

void PRBK_cont::set_PrxBounds(int left, int top, int width, int height)
{
    if (geometry() == QRect(left, top, width, height))
        return;
    if (x() != left || y() != top)
        move(left, top);
    if (this->width() != width || this->height() != height)
        resize(width, height);
}

void PRBK_cont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Group_Module::paint_PRX_back(g);
}

// The panes follow the height from the strip's top; the scroller reaches the right edge; a
// shown curtain keeps covering the whole panel. "Shown" is the curtain's own state: the browser
// is dimmed while it is still hidden (at start, and while a bank reception hides it), and its
// size then arrives before it and the curtain are visible.
void PRBK_cont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int t = m_bankHolder->y();
    const int paneHeight = qMax(0, height() - t - kPaneBottomGap);
    m_bankHolder->resize(m_bankHolder->width(), paneHeight);
    m_catBank->resize(m_catBank->width(), paneHeight);
    m_horScr->resize(qMax(0, width() - m_horScr->x()), m_horScr->height());
    if (!m_curtain->isHidden())
        m_curtain->setGeometry(rect());
}

// Every key is taken: keys of the computer keyboard play notes.
void PRBK_cont::keyPressEvent(QKeyEvent *event)
{
    Key_Piano_Module::isShortcut(event->text(), false);
    event->accept();
}

// The browser takes the keyboard focus whenever its window becomes active: after the window's
// own activation, which focuses the window itself. Not in speech mode: there the focus stays on
// the speech view's list, the only place the user can hear where they are.
bool PRBK_cont::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowActivate) {
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() && isVisible() && !(Services::speechOn && Services::speechOn()))
                setFocus(Qt::ActiveWindowFocusReason);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void PRBK_cont::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (window() != this) {
        window()->removeEventFilter(this);
        window()->installEventFilter(this);
    }
}

void PRBK_cont::setDimmed(bool on)
{
    if (!Declarations::MACX)
        return;
    Bank_Module::DIMMER_PRX = on;
    for (int i = 0; i < BankLista_cont::kGrids; ++i)
        m_bankHolder->PgGrid(i)->setEnabled(!on);
    m_curtain->setVisible(on);
    if (on) {
        m_curtain->setGeometry(0, 0, width(), height());
        m_curtain->raise();
    } else {
        m_curtain->resize(2, 2);
    }
    // The captions change colour with the state.
    m_bankHolder->update();
}
