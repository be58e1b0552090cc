/*
 * Runs one panel that serves as startup splash and as about box, laid over its parent with the
 * picture centred. The Splach_Support functions find the panel and pass the parent's size to
 * ShowIntro or ShowAbout, which both place it through placeOver and start the credits timer. In
 * the splash, a second timer counts ticks up to EndTick, brings up the main window and starts a
 * one-shot timer that hides the panel. The about box has no such end: the OK button or a second
 * press on the veil closes it through HideMe.
 */
#include "prefs/ui/IntroCon.h"

#include "core/App.h"
#include "core/Resources.h"
#include "prefs/ui/AboutTexts.h"
#include "prefs/ui/CreditClass.h"
#include "widgets/QvLBut.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

// A QPointer turns null by itself when the panel is destroyed, so instance() does not return a
// dangling pointer. A panel built later takes the place of an earlier one.
QPointer<IntroCon> g_panel;

// Layout values, measured from the splash picture's top-left corner.
constexpr int kCredlabLeft = 682;       // the credits lie at kCredlabLeft - kCredlabShift across
constexpr int kCredlabShift = 330;
constexpr int kCredlabTop = 76;
constexpr int kOkLeft = 420;
constexpr int kOkTop = 400;
constexpr int kVersionLeft = 56;
constexpr int kVersionBaseline = 20;
constexpr int kCopyrightRise = 10;      // the copyright baseline above the picture's bottom
constexpr int kCaptionGap = 10;         // the support caption below the picture
constexpr int kLinkBelowCaption = 20;
constexpr int kCaptionPlateCorner = 5;  // the dark plate behind caption and link
constexpr int kSplashTextPixels = 12;
constexpr int kCaptionPixels = 12;
constexpr int kLinkPixels = 14;
// Where HideMe parks the panel.
constexpr int kParkLeft = -100;
constexpr int kParkTop = -1000;
constexpr int kParkSize = 10;
// The veil over the window: black at about half strength.
const QColor kVeil(0, 0, 0, 128);
const QColor kSplashText(215, 215, 215);
const QColor kLinkColour(140, 198, 255);

// The splash picture with its texts; it lies exactly on the picture.
class SplashCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        IntroCon::paintSplash(g, Resources::appSplash(), width(), height());
    }
};

// The link flag changes the look alone, to bold and underlined. With text interaction off the
// label opens nothing itself; the press is caught by the panel's event filter.
QLabel *caption(QWidget *parent, const QString &text, int pixels, const QColor &colour, bool link)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixels);
    f.setBold(link);
    f.setUnderline(link);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// The fixed size stands in when the picture cannot be loaded, so the layout around it still has
// sensible measures.
QSize pictureSize()
{
    const QImage splash = Resources::appSplash();
    return splash.isNull() ? QSize(IntroCon::PictureWidth, IntroCon::PictureHeight) : splash.size();
}

} // namespace

// Shared by the whole class rather than held per panel, so the hooks can be set before a panel
// exists.
IntroCon::Hooks &IntroCon::hooks()
{
    static Hooks h;
    return h;
}

IntroCon *IntroCon::instance()
{
    return g_panel;
}

// The positions given to the canvas, credits, button and captions are provisional, as is the
// credits interval: ShowIntro and ShowAbout set what they need again before showing the panel. The
// caption sizes do last, because ShowAbout centres by them.
IntroCon::IntroCon(QWidget *parent)
    : QWidget(parent)
{
    g_panel = this;
    setFocusPolicy(Qt::NoFocus);
    resize(300, 300);
    m_splImg = new SplashCanvas(this);
    m_splImg->setGeometry(137, 129, 313, 140);
    m_splImg->setFocusPolicy(Qt::NoFocus);
    m_timerClose.setInterval(TimerCloseMs);
    m_timerClose.setTimerType(Qt::PreciseTimer);
    m_timerClose.setSingleShot(true);
    connect(&m_timerClose, &QTimer::timeout, this, &IntroCon::TimerClose_Action);
    m_timerCredit.setInterval(10);
    connect(&m_timerCredit, &QTimer::timeout, this, &IntroCon::TimerCredit_Action);
    m_credlab = new CreditClass(this);
    m_credlab->move(468, 178);
    m_timerStart.setInterval(TimerStartMs);
    m_timerStart.setTimerType(Qt::PreciseTimer);
    connect(&m_timerStart, &QTimer::timeout, this, &IntroCon::TimerStart_Action);
    m_ok = new QvLBut(this);
    m_ok->setBounds(428, 296, 80, 22);
    m_ok->SetMe(QStringLiteral("OK"), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
    m_ok->SetJustific(1, 11, 0, 2);
    m_ok->setObjectName(QStringLiteral("QvLButOK"));
    connect(m_ok, &QvLBut::Changed, this, &IntroCon::QvLButOK_Action);
    m_softSupCap = caption(this, QStringLiteral("For software support and updates visit:"), kCaptionPixels, Qt::white, false);
    m_softSupCap->setGeometry(310, 55, 299, 21);
    m_urlCap = caption(this, QString::fromLatin1(AboutTexts::SupportAddress), kLinkPixels, kLinkColour, true);
    m_urlCap->setGeometry(319, 22, 299, 21);
    m_urlCap->installEventFilter(this);
    // Fills the offsets that placeOver and ShowAbout read, so it has to run before the first show.
    Event_Open();
}

IntroCon::~IntroCon() = default;

void IntroCon::Event_Open()
{
    Credlab_Left = kCredlabLeft;
    Credlab_Top = kCredlabTop;
    QvLButOK_Left = kOkLeft;
    QvLButOK_Top = kOkTop;
    Version_Left = kVersionLeft;
    Version_Top = kVersionBaseline;
}

// Centres the picture and stretches the panel over the whole area. With a picture 600 wide, an
// area of 1000 gives Picleft 200, and one of 595 gives -2, so the picture then sticks out on both
// sides.
void IntroCon::placeOver(int width, int height)
{
    const QSize pic = pictureSize();
    // Integer division cuts toward zero, also for a window smaller than the picture.
    Picleft = (width - pic.width()) / 2;
    Pictop = (height - pic.height()) / 2;
    setGeometry(0, 0, width, height);
    // 682 - 330 = 352 serves twice: as the distance from the picture's left edge and as the source
    // column for InitCredit. Both must agree, or the credits' background would not line up with
    // the picture around it.
    const int creditLeft = Credlab_Left - kCredlabShift;
    m_credlab->move(int(Picleft) + creditLeft, int(Pictop) + Credlab_Top);
    m_credlab->InitCredit(creditLeft, Credlab_Top);
}

void IntroCon::ShowIntro(int width, int height)
{
    placeOver(width, height);
    m_softSupCap->hide();
    m_urlCap->hide();
    m_ok->hide();
    // InitCredit leaves CR alone, so it is zeroed here, before the timer starts, to begin the text
    // at its first position.
    m_credlab->CR = 0;
    m_splImg->setGeometry(int(Picleft), int(Pictop), pictureSize().width(), pictureSize().height());
    show();
    raise();
    m_timerCredit.setInterval(CreditsSplashMs);
    m_timerStart.start();
    m_timerCredit.start();
}

void IntroCon::ShowAbout(int width, int height)
{
    placeOver(width, height);
    m_softSupCap->show();
    m_urlCap->show();
    m_ok->show();
    m_credlab->CR = 0;
    const QSize pic = pictureSize();
    // Caption and link keep their size and stand centred under the picture.
    m_softSupCap->move(int(Picleft) + (pic.width() - m_softSupCap->width()) / 2,
                       int(Pictop) + pic.height() + kCaptionGap);
    m_urlCap->move(int(Picleft) + (pic.width() - m_urlCap->width()) / 2, m_softSupCap->y() + kLinkBelowCaption);
    m_ok->move(int(Picleft) + QvLButOK_Left, int(Pictop) + QvLButOK_Top);
    m_splImg->setGeometry(int(Picleft), int(Pictop), pic.width(), pic.height());
    // Presses made during the splash are counted too; without this reset a single press could
    // close the about box.
    DblC = 0;
    AboutOn = true;
    show();
    raise();
    m_timerCredit.setInterval(CreditsAboutMs);
    m_timerCredit.start();
}

void IntroCon::HideMe()
{
    hide();
    setGeometry(kParkLeft, kParkTop, kParkSize, kParkSize);
    AboutOn = false;
    DblC = 0;
}

void IntroCon::paintSplash(QPainter &g, const QImage &picture, int width, int height)
{
    // A missing picture leaves the texts on whatever lies beneath.
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
    QFont f = g.font();
    f.setPixelSize(kSplashTextPixels);
    f.setBold(true);
    g.setFont(f);
    g.setPen(kSplashText);
    g.drawText(QPoint(kVersionLeft, kVersionBaseline), QStringLiteral("Version. ") + App::shortVersion());
    const QString copyright = QString::fromLatin1(AboutTexts::Copyright);
    const int n = g.fontMetrics().horizontalAdvance(copyright);
    g.drawText(QPoint((width - n) / 2, height - kCopyrightRise), copyright);
}

void IntroCon::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), kVeil);
    // The captions are hidden in the splash, so their state tells which of the two forms is being
    // painted.
    if (!m_softSupCap->isHidden()) {
        // The plate continues the picture downwards, as wide as it, to below the link: one
        // card with rounded lower corners.
        const QRect picture = m_splImg->geometry();
        // QRect::bottom() is the last row inside, hence the + 1. For a picture at top 100 and 400
        // high it is 499: the plate starts at 500, the link ends at 550, and the height 550 + 10 -
        // 499 = 61 leaves ten rows below the link.
        const QRect plate(picture.left(), picture.bottom() + 1, picture.width(),
                          m_urlCap->geometry().bottom() + kCaptionGap - picture.bottom());
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::black);
        g.drawRoundedRect(plate, kCaptionPlateCorner, kCaptionPlateCorner);
        // Squares off the upper corners by filling the top half again, so the plate joins the
        // picture without gaps.
        g.fillRect(plate.adjusted(0, 0, 0, -plate.height() / 2), Qt::black);
    }
}

void IntroCon::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Presses on the picture, the credits, the captions and the button are theirs.
    if (childAt(event->position().toPoint()))
        return;
    // The first press on the veil only counts and the second closes; no time limit applies between
    // them.
    ++DblC;
    if (AboutOn && DblC > 1)
        HideMe();
}

// Returning true consumes the press, so neither the label nor the panel's mousePressEvent gets it.
bool IntroCon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_urlCap && event->type() == QEvent::MouseButtonPress) {
        URLCAP_MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void IntroCon::TimerCredit_Action()
{
    m_credlab->FireImg();
}

void IntroCon::TimerStart_Action()
{
    // Compares the count before the increment: were g3 to start at 0 and EndTick be 3, the fourth
    // tick would act.
    const qint64 before = g3++;
    if (before != EndTick)
        return;
    // This hook and splashClosed are called without a test, so both must hold something callable;
    // showMainWindow and openUrl may be left empty.
    hooks().placeIndicators(OnLineLeft, OnLineTop, MidiLampTop);
    m_timerStart.stop();
    m_timerCredit.stop();
    // The panel stays up, with its credits at rest, until this one-shot timer fires.
    m_timerClose.start();
    // A question open now (the quit's, asked by a close during the splash) stays in front: the
    // window it blocks, raised over it, would hide it and drop every further close.
    if (QWidget *question = QApplication::activeModalWidget()) {
        question->raise();
        question->activateWindow();
    } else if (hooks().showMainWindow) {
        hooks().showMainWindow(window());
    } else {
        window()->show();
        window()->raise();
        window()->activateWindow();
    }
}

void IntroCon::TimerClose_Action()
{
    hooks().splashClosed();
    hide();
}

void IntroCon::QvLButOK_Action()
{
    HideMe();
}

void IntroCon::URLCAP_MouseDown()
{
    // The label shows the address without its scheme; without the prefix QUrl would take it for a
    // relative path.
    const QString url = QString::fromLatin1(AboutTexts::LinkScheme) + m_urlCap->text();
    if (hooks().openUrl)
        hooks().openUrl(url);
    else
        QDesktopServices::openUrl(QUrl(url));
}

namespace Splach_Support {

// Replaceable lookup, asked anew at each call, so it finds a panel created after program start.
std::function<IntroCon *()> panel = [] { return IntroCon::instance(); };

namespace {

// Takes the member function to call. Does nothing when the lookup is empty or finds no panel; a
// panel without a parent is given its own size.
template <typename Show>
void showOverParent(Show show)
{
    IntroCon *p = panel ? panel() : nullptr;
    if (!p)
        return;
    const QWidget *area = p->parentWidget();
    const QSize size = area ? area->size() : p->size();
    (p->*show)(size.width(), size.height());
}

} // namespace

void ShowSplash()
{
    showOverParent(&IntroCon::ShowIntro);
}

void ShowAbout()
{
    showOverParent(&IntroCon::ShowAbout);
}

} // namespace Splach_Support
