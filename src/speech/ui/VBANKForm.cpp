// The speech bank view's controls, created in their fixed order (which is also the tab order):
// each is made, named, given its settings and bound to its handlers.
#include "speech/ui/VBANKFormTable.h"
#include "speech/ui/VBANK_class.h"

#include "library/ui/CatBox_Class.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "speech/ui/SpeechLook.h"
#include "speech/ui/SpeechPickLists.h"
#include "speech/ui/VButton_Class.h"
#include "widgets/ArrowButton.h"
#include "widgets/LedCheckClassLb.h"
#include "widgets/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace VBANKFormTable;

namespace {

constexpr int kTimerMs = 1000;
constexpr int kListPixels = 12;
constexpr int kGridPixels = 13;
constexpr int kStatPixels = 10;
constexpr int kCurCLabPixels = 16;
constexpr int kNotifyPixels = 10;
constexpr int kCatTextPixels = 11;
constexpr int kBevelPixels = 12;
const QColor kStatColour(0x00, 0x00, 0xFF);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// The two list tips are also speech: BankSel_List_KeyDown and PrgGrid_KeyDown speak the tooltip on
// the help key, so a new wording changes what is heard.
const QString kTipBankSel = QStringLiteral("Press right arrow to select program.");
const QString kTipPrgGrid = QStringLiteral(
    "Press left arrow to select bank. Press right arrow and enter key to edit selected program\r\r");
const QString kTipAutoLAA =
    QStringLiteral("If enabled, selected library programs will be sent to automatically to the edit buffer.");
const QString kTipAutoBLD = QStringLiteral(
    "If enabled, selected programs in the bank will be automatically sent to the edit buffer instead of changing "
    "programs in the bank.");

// Changes a copy of the widget's own font, so family and weight stay as they were.
void setPixels(QWidget *w, int pixels)
{
    QFont f = w->font();
    f.setPixelSize(pixels);
    w->setFont(f);
}

} // namespace

// The index has to lie in 0..29, as it addresses both the design table and m_catBox unchecked.
// Calls must come in rising order, because each one appends to m_controls.
void VBANK_class::makeCatBox(int index)
{
    auto *box = new CatBox_Class(index, this);
    box->setObjectName(QStringLiteral("CatBox"));
    const CatBoxDesign &d = kCatBoxDesigns[index];
    box->setGeometry(d.left, d.top, index == 0 ? kCatBox0Width : kCatBoxWidth, kCatBoxHeight);
    // Boxes 1 to 15 start shown; box 0 and boxes 16 to 29 start hidden. Event_Open later hides
    // boxes 0 to 15 and parks them far to the left.
    box->setVisible(index >= 1 && index < kShownCatBoxes);
    box->setEnabled(index != 0);
    box->setFocusPolicy(Qt::NoFocus);
    bindCategoryBox(*box, index);
    // DISPLAY_CATS refreshes the first 16 slots without a null check, so they have to be filled
    // before the view opens.
    m_catBox[size_t(index)] = box;
    m_controls << box;
}

// Has to finish before the constructor goes on, which makes m_bankSel the focus proxy, opens both
// program lists and gives m_catText its validator. The second half continues the category boxes
// where the first stops.
void VBANK_class::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
}

void VBANK_class::_CreateControls0()
{
    m_bankSel = new Bank_V_Select(this);
    m_bankSel->setObjectName(QStringLiteral("BankSel_List"));
    m_bankSel->setGeometry(kBankSel_List);
    m_bankSel->setToolTip(kTipBankSel);
    setPixels(m_bankSel, kListPixels);
    m_bankSel->keyDown = [this](const QString &key) { return BankSel_List_KeyDown(key); };
    connect(m_bankSel, &Bank_V_Select::Action, this, &VBANK_class::BankSel_List_Action);
    SpeechLook::apply(*m_bankSel);
    m_controls << m_bankSel;

    m_prgGrid = new ListBox_Prog_Class(this);
    m_prgGrid->setObjectName(QStringLiteral("PrgGrid"));
    m_prgGrid->setGeometry(kPrgGrid);
    m_prgGrid->setToolTip(kTipPrgGrid);
    setPixels(m_prgGrid, kGridPixels);
    m_prgGrid->setRowHeight(kPrgGridRowHeight);
    m_prgGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_prgGrid->setFocusPolicy(Qt::StrongFocus);
    // A Qt item view can use Tab to step between its cells; with that off, Tab leaves the list for
    // the next control.
    m_prgGrid->setTabKeyNavigation(false);
    // m_autoBLD does not exist yet at this point. The lambda reads the member only when it is
    // called, so the list must not ask before CreateControls has finished.
    m_prgGrid->host().isAUTO = [this] { return PrgGrid_isAUTO(); };
    // Focus, mouse entry and key presses of this list reach the PrgGrid handlers through the
    // view's eventFilter, not through signals. The filter only listens: it passes the event on
    // whatever PrgGrid_KeyDown answers.
    m_prgGrid->installEventFilter(this);
    m_controls << m_prgGrid;

    m_pushEdit = new VButton_Class(QStringLiteral("EDIT"), this);
    m_pushEdit->setObjectName(QStringLiteral("PushEdit"));
    m_pushEdit->setGeometry(kPushEdit);
    setPixels(m_pushEdit, kListPixels);
    // Enter in PushEdit_KeyDown and the button's Action both lead to the same OrganizeEdit call.
    m_pushEdit->keyDown = [this](const QString &key) { return PushEdit_KeyDown(key); };
    connect(m_pushEdit, &VButton_Class::GotFocus, this, &VBANK_class::PushEdit_GotFocus);
    connect(m_pushEdit, &VButton_Class::Action, this, &VBANK_class::PushEdit_Action);
    SpeechLook::apply(*m_pushEdit);
    m_controls << m_pushEdit;

    m_catSel = new Cat_V_Select(this);
    m_catSel->setObjectName(QStringLiteral("CatSel_List"));
    m_catSel->setGeometry(kCatSel_List);
    setPixels(m_catSel, kListPixels);
    m_catSel->hide();
    connect(m_catSel, &Cat_V_Select::Action, this, &VBANK_class::CatSel_List_Action);
    SpeechLook::apply(*m_catSel);
    m_controls << m_catSel;

    m_libGrid = new ListBox_ProgLib_Class(this);
    m_libGrid->setObjectName(QStringLiteral("LibGrid"));
    // This left edge holds only until Event_Open. With the design sizes the list then moves to 6 +
    // 332 + 16 + 34 + 16 + 206 + 16 = 626, and m_curCLab takes the same left edge.
    m_libGrid->setGeometry(kLibGrid);
    setPixels(m_libGrid, kGridPixels);
    m_libGrid->setRowHeight(kLibGridRowHeight);
    // The category that but_ARROW_LibtoCatx_Action passes on as the target of a move.
    m_libGrid->Cur_MoveTo = 0;
    m_libGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_libGrid->setFocusPolicy(Qt::StrongFocus);
    m_libGrid->setTabKeyNavigation(false);
    m_libGrid->host().isAUTO = [this] { return LibGrid_isAUTO(); };
    // ResizeMe calls setHeight on this list without an argument; the view's height is offered
    // through this hook instead.
    m_libGrid->host().getParentHeight = [this] { return LibGrid_getParentHeight(); };
    // Ties the two lists together: the library list learns here which row is current in the bank's
    // program list.
    m_libGrid->host().getCurProgram = [this] { return LibGrid_getCurProgram(); };
    // Brings focus and mouse entry to the LibGrid handlers; unlike for m_prgGrid, the filter
    // handles no key presses for this list.
    m_libGrid->installEventFilter(this);
    m_controls << m_libGrid;

    // Off, and nothing starts it.
    m_timerReq.setInterval(kTimerMs);

    m_stat = WindowKit::label(this, QStringLiteral("-"), kStat, kStatPixels, Qt::AlignHCenter, kStatColour);
    m_stat->setObjectName(QStringLiteral("Stat"));
    m_controls << m_stat;

    m_arrowLibToCat = new QPushButton(QStringLiteral(" "), this);
    m_arrowLibToCat->setObjectName(QStringLiteral("but_ARROW_LibtoCatx"));
    m_arrowLibToCat->setGeometry(kArrowLibToCat);
    setPixels(m_arrowLibToCat, kBevelPixels);
    m_arrowLibToCat->setFocusPolicy(Qt::NoFocus);
    connect(m_arrowLibToCat, &QPushButton::clicked, this, &VBANK_class::but_ARROW_LibtoCatx_Action);
    m_controls << m_arrowLibToCat;

    // Builds one arrow, hidden, disabled and out of the Tab chain, and binds it to the given
    // member function. Event_Open moves both arrows left by the program list's right edge plus a
    // gap: 6 + 332 + 16 gives a left of -354, so with a width of 34 they stay outside the view.
    auto arrow = [this](const char *name, const QRect &r, qint64 facing, void (VBANK_class::*action)()) {
        auto *a = new ArrowButton(this);
        a->setObjectName(QLatin1String(name));
        a->setGeometry(r);
        a->Facing = facing;
        a->setFocusPolicy(Qt::NoFocus);
        a->hide();
        a->setEnabled(false);
        connect(a, &ArrowButton::Action, this, action);
        m_controls << a;
        return a;
    };
    m_arrowToLib = arrow("but_ARROW_toLib", kArrowToLib, ArrowButton::FacingRight, &VBANK_class::but_ARROW_toLib_Action);
    m_arrowToBank =
        arrow("but_ARROW_toBank", kArrowToBank, ArrowButton::FacingLeft, &VBANK_class::but_ARROW_toBank_Action);

    // The dash stands only until DISPLAY_CATS writes the current category's name, or an empty text
    // when the category is not valid.
    m_curCLab = WindowKit::label(this, QStringLiteral("-"), kCurCLab, kCurCLabPixels, Qt::AlignHCenter, kWhite);
    // Starts from the font the label already has, so the pixel size given above survives the
    // change to bold.
    QFont bold = m_curCLab->font();
    bold.setBold(true);
    m_curCLab->setFont(bold);
    m_curCLab->setObjectName(QStringLiteral("CurCLab"));
    m_controls << m_curCLab;

    // Boxes 0 to 18 are made here and 19 to 29 at the start of _CreateControls1. The two loops
    // have to meet exactly: a gap would leave a null slot, and an overlap would create a box twice
    // and list it twice in m_controls.
    for (int i = 0; i <= 18; ++i)
        makeCatBox(i);
}

void VBANK_class::_CreateControls1()
{
    for (int i = 19; i < kCatBoxes; ++i)
        makeCatBox(i);

    m_notifyT = WindowKit::label(this, QStringLiteral("-"), kNotifyT, kNotifyPixels, Qt::AlignLeft, kWhite);
    m_notifyT->setObjectName(QStringLiteral("NotifyT"));
    // Lets eventFilter see the mouse enter the label, which closes the category name field through
    // CatText_Hide.
    m_notifyT->installEventFilter(this);
    m_controls << m_notifyT;

    m_catText = new QLineEdit(this);
    m_catText->setObjectName(QStringLiteral("CatText"));
    m_catText->setGeometry(kCatText);
    setPixels(m_catText, kCatTextPixels);
    // CatText_Open: opaque, white on black.
    m_catText->setStyleSheet(QStringLiteral("QLineEdit { color: #FFFFFF; background: #000000; "
                                            "border: 1px solid #808080; }"));
    m_catText->hide();
    // Qt emits returnPressed only while the validator accepts the text. The one set in the
    // constructor takes printable ASCII and also an empty text, so Return closes an empty field
    // too.
    connect(m_catText, &QLineEdit::returnPressed, this, [this] { CatText_Hide(); });
    m_controls << m_catText;

    // Builds a switch above the visible area: top -28 and height 16 end at -12. It is neither
    // hidden nor disabled, and its Value is still read by the isAUTO answers of the lists.
    auto led = [this](const char *name, const QRect &r, const QString &tip) {
        auto *l = new LedCheckClassLb(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        l->setToolTip(tip);
        l->setFocusPolicy(Qt::NoFocus);
        m_controls << l;
        return l;
    };
    m_autoLAA = led("AutoLAA", kAutoLAA, kTipAutoLAA);
    // The handler of OpenMe supplies the caption and its text size, which are not set here.
    connect(m_autoLAA, &LedCheckClassLb::OpenMe, this, &VBANK_class::AutoLAA_OpenMe);
    connect(m_autoLAA, &LedCheckClassLb::Clicked, this, &VBANK_class::AutoLAA_Clicked);
    // Needs no Clicked handler of its own, since PrgGrid_isAUTO reads the Value each time it is
    // asked.
    m_autoBLD = led("AutoBLD", kAutoBLD, kTipAutoBLD);
    connect(m_autoBLD, &LedCheckClassLb::OpenMe, this, &VBANK_class::AutoBLD_OpenMe);
}
