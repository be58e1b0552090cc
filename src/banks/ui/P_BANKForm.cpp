// The bank manager's 85 controls, created in their fixed order (which is also the tab order and
// the stacking order): each is made, named, given its settings and bound to its handlers.
#include "banks/ui/P_BANK.h"
#include "banks/ui/P_BANKFormTable.h"

#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "widgets/ArrowButton.h"
#include "widgets/LedCheckClassLb.h"
#include "widgets/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace P_BANK {

using namespace P_BANKFormTable;

namespace {

constexpr int kTimerMs = 1000;
constexpr int kFormStatPixels = 10;
constexpr int kCurCLabPixels = 16;
constexpr int kNotifyPixels = 10;
constexpr int kCatTextPixels = 11;
constexpr int kBevelPixels = 12;
const QColor kStatColour(0x00, 0x00, 0xFF);
const QColor kWhite(0xFF, 0xFF, 0xFF);
// Start value of Caption on the buttons made here; the text each one is to show comes later, from
// its OpenMe handler.
const QString kFormCaption = QStringLiteral("BANKS");

const QString kTipEditLib = QStringLiteral("Edit Program from Library");
const QString kTipEditBank = QStringLiteral("Edit Program from the Bank");
const QString kTipAutoBLD = QStringLiteral(
    "If enabled, selected programs in the bank will be automatically sent to the edit buffer instead of changing "
    "programs in the bank.");
const QString kTipAutoLAA =
    QStringLiteral("If enabled, selected library programs will be sent to automatically to the edit buffer.");

// Maps a button index to its place in the grid: the remainder picks the column, the quotient picks
// the row. With 8 buttons per row, for instance, button 19 would stand in column 3 of row 2. Row
// tops come from a table, so rows need not be evenly spaced, and that table needs an entry for the
// row of index 31. There is no range check.
QRect butBRect(int i)
{
    return {kButBLeft + kButBStep * (i % kButBPerRow), kButBTops[i / kButBPerRow], kButBWidth, kButBHeight};
}

} // namespace

ButB::ButB(int index, QWidget *parent) : QvLBut(parent)
{
    // The index travels with the button, because all 32 share one object name and one pair of
    // window handlers.
    setIndex(index);
}

CatBox::CatBox(int index, QWidget *parent) : CatBox_Class(index, parent) {}

// Makes one command button on the face and appends it to m_controls, so the order of calls is the
// order of the list. Nothing is captioned yet: the OpenMe handler runs when openControls() opens
// the controls, long after this call has returned, which is why the lambda holds its own copies of
// caption and setCaption.
QvLBut *Window::makeButton(const QRect &geometry, void (Window::*changed)(), const QString &caption, bool setCaption)
{
    auto *b = new QvLBut(m_face);
    b->setGeometry(geometry);
    b->Caption = kFormCaption;
    // A click must not take the keyboard focus from the face, since keys have to reach
    // keyPressEvent to play notes.
    b->setFocusPolicy(Qt::NoFocus);
    // Every button of the window raises Changed on a click and wears the silver face.
    connect(b, &QvLBut::OpenMe, this, [b, caption, setCaption] {
        // Two ways to the caption: set separately after an empty SetMe, or handed to SetMe itself,
        // as for the two Edit buttons.
        if (setCaption) {
            b->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
            b->SetCaption(caption);
        } else {
            b->SetMe(caption, QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
        }
    });
    connect(b, &QvLBut::Changed, this, changed);
    m_controls << b;
    return b;
}

void Window::makeButB(int index)
{
    // The word "class" is required: inside Window the plain name ButB finds the accessor function,
    // which hides the type.
    auto *b = new class ButB(index, m_face);
    b->setObjectName(QStringLiteral("ButB"));
    b->setGeometry(butBRect(index));
    b->Caption = kFormCaption;
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QvLBut::Changed, this, [this, b] { ButB_Changed(b); });
    connect(b, &QvLBut::OpenMe, this, [this, b] { ButB_OpenMe(b); });
    // Until this is stored, the accessor ButB(index) returns null, a case the face's painting
    // checks for.
    m_butB[size_t(index)] = b;
    m_controls << b;
}

void Window::makeCatBox(int index)
{
    auto *box = new class CatBox(index, m_face);
    box->setObjectName(QStringLiteral("CatBox"));
    // The table must have an entry for every index up to 29. For the boxes that are shown the
    // position is provisional, as Event_Open() lines them up beside the arrows.
    const CatBoxDesign &d = kCatBoxDesigns[index];
    box->move(d.left, d.top);
    // Boxes 0 to 15 are visible; 16 to 29 exist but stay hidden, so code that walks all 30 never
    // meets a null pointer.
    box->setVisible(index < kShownCatBoxes);
    box->setFocusPolicy(Qt::NoFocus);
    bindCategoryBox(*box, index);
    m_catBox[size_t(index)] = box;
    m_controls << box;
}

// Fills every control pointer, so it needs m_face and must run before openControls() and
// Event_Open(), which use the pointers unchecked. The three parts add 29, 30 and 25 widgets to
// m_controls, 84 in all; the timer makes the 85th control. Moving a creation changes both the tab
// order and what lies on top.
void Window::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

void Window::_CreateControls0()
{
    // Sets a repeating one-second period but does not start the timer.
    m_timerReq.setInterval(kTimerMs);
    m_timerReq.setSingleShot(false);

    m_stat = WindowKit::label(m_face, QStringLiteral("-"), kStat, kFormStatPixels, Qt::AlignHCenter, kStatColour);
    m_stat->setObjectName(QStringLiteral("Stat"));
    m_controls << m_stat;

    m_libGrid = new ListBox_ProgLib_Class(m_face);
    m_libGrid->setObjectName(QStringLiteral("LibGrid"));
    // Only a starting geometry: Event_Open() moves the list sideways and ResizeMe() has its height
    // set anew.
    m_libGrid->setGeometry(kLibGrid);
    m_libGrid->setRowHeight(30);
    m_libGrid->Cur_MoveTo = 0;
    // The list asks the window through these callbacks instead of knowing its type.
    m_libGrid->host().isAUTO = [this] { return LibGrid_isAUTO(); };
    m_libGrid->host().getParentHeight = [this] { return LibGrid_getParentHeight(); };
    m_libGrid->host().getCurProgram = [this] { return LibGrid_getCurProgram(); };
    // Lets the window's eventFilter() see the mouse enter the list and call LibGrid_MouseEnter().
    m_libGrid->installEventFilter(this);
    // The two lists are the window's tab stops; Tab leaves a list for the next one.
    m_libGrid->setFocusPolicy(Qt::StrongFocus);
    m_libGrid->setTabKeyNavigation(false);
    m_controls << m_libGrid;

    m_prgGrid = new ListBox_Prog_Class(m_face);
    m_prgGrid->setObjectName(QStringLiteral("PrgGrid"));
    // Position and width stay, but ResizeMe() recomputes the height from the face. A top of 160 in
    // a face 760 high gives 760 - 160 - 20 = 580, and never less than 0.
    m_prgGrid->setGeometry(kPrgGrid);
    m_prgGrid->setRowHeight(60);
    m_prgGrid->host().isAUTO = [this] { return PrgGrid_isAUTO(); };
    m_prgGrid->installEventFilter(this);
    m_prgGrid->setFocusPolicy(Qt::StrongFocus);
    m_prgGrid->setTabKeyNavigation(false);
    m_controls << m_prgGrid;

    m_arrowLibToCat = new QPushButton(QStringLiteral(" "), m_face);
    m_arrowLibToCat->setObjectName(QStringLiteral("but_ARROW_LibtoCatx"));
    m_arrowLibToCat->setGeometry(kArrowLibToCat);
    QFont bevel = m_arrowLibToCat->font();
    bevel.setPixelSize(kBevelPixels);
    m_arrowLibToCat->setFont(bevel);
    m_arrowLibToCat->setFocusPolicy(Qt::NoFocus);
    connect(m_arrowLibToCat, &QPushButton::clicked, this, &Window::but_ARROW_LibtoCatx_Action);
    m_controls << m_arrowLibToCat;

    for (int i = 0; i < 4; ++i)
        makeButB(i);
    m_bankLoad = makeButton(kBankLoad, &Window::but_Bank_LOAD_Changed, QStringLiteral("Load"), true);
    m_bankSave = makeButton(kBankSave, &Window::but_Bank_SAVE_Changed, QStringLiteral("Save"), true);
    m_bankRec = makeButton(kBankRec, &Window::but_Bank_REC_Changed, QStringLiteral("Receive"), true);
    m_bankTran = makeButton(kBankTran, &Window::but_Bank_TRAN_Changed, QStringLiteral("Transmit"), true);
    m_libLoad = makeButton(kLibLoad, &Window::but_Lib_LOAD_Changed, QStringLiteral("Load"), true);
    m_libAddCur = makeButton(kLibAddCur, &Window::but_Lib_AddCur_Changed, QStringLiteral("Add Current Program"), true);
    m_libNew = makeButton(kLibNew, &Window::but_Lib_NEW_Changed, QStringLiteral("New"), true);
    m_pushEdL = makeButton(kPushEdL, &Window::PushEdL_Changed, QStringLiteral("Edit"), false);
    m_pushEdL->setToolTip(kTipEditLib);
    m_pushEdB = makeButton(kPushEdB, &Window::PushEdB_Changed, QStringLiteral("Edit"), false);
    m_pushEdB->setToolTip(kTipEditBank);
    m_libSave = makeButton(kLibSave, &Window::but_Lib_SAVE_Changed, QStringLiteral("Save"), true);
    m_libImport = makeButton(kLibImport, &Window::but_Lib_IMPORT_Changed, QStringLiteral("Import"), true);
    // The eleven share one object name, so a lookup by name cannot tell them apart; use the
    // accessors.
    for (QvLBut *b : {m_bankLoad, m_bankSave, m_bankRec, m_bankTran, m_libLoad, m_libAddCur, m_libNew, m_pushEdL,
                      m_pushEdB, m_libSave, m_libImport})
        b->setObjectName(QStringLiteral("QvLBut"));
    makeButB(4);

    m_autoBLD = new LedCheckClassLb(m_face);
    m_autoBLD->setObjectName(QStringLiteral("AutoBLD"));
    m_autoBLD->setGeometry(kAutoBLD);
    m_autoBLD->setToolTip(kTipAutoBLD);
    m_autoBLD->setFocusPolicy(Qt::NoFocus);
    connect(m_autoBLD, &LedCheckClassLb::OpenMe, this, &Window::AutoBLD_OpenMe);
    m_controls << m_autoBLD;

    m_autoLAA = new LedCheckClassLb(m_face);
    m_autoLAA->setObjectName(QStringLiteral("AutoLAA"));
    m_autoLAA->setGeometry(kAutoLAA);
    m_autoLAA->setToolTip(kTipAutoLAA);
    m_autoLAA->setFocusPolicy(Qt::NoFocus);
    connect(m_autoLAA, &LedCheckClassLb::OpenMe, this, &Window::AutoLAA_OpenMe);
    connect(m_autoLAA, &LedCheckClassLb::Clicked, this, &Window::AutoLAA_Clicked);
    m_controls << m_autoLAA;

    // Event_Open() replaces the x of both arrows but keeps their y. This arrow's width also places
    // the category column: if it is 40 wide, the column starts 40 + 2 × 16 = 72 pixels right of
    // the bank list.
    m_arrowToLib = new ArrowButton(m_face);
    m_arrowToLib->setObjectName(QStringLiteral("but_ARROW_toLib"));
    m_arrowToLib->setGeometry(kArrowToLib);
    m_arrowToLib->Facing = ArrowButton::FacingRight;
    m_arrowToLib->setFocusPolicy(Qt::NoFocus);
    connect(m_arrowToLib, &ArrowButton::Action, this, &Window::but_ARROW_toLib_Action);
    m_controls << m_arrowToLib;

    m_arrowToBank = new ArrowButton(m_face);
    m_arrowToBank->setObjectName(QStringLiteral("but_ARROW_toBank"));
    m_arrowToBank->setGeometry(kArrowToBank);
    m_arrowToBank->Facing = ArrowButton::FacingLeft;
    m_arrowToBank->setFocusPolicy(Qt::NoFocus);
    connect(m_arrowToBank, &ArrowButton::Action, this, &Window::but_ARROW_toBank_Action);
    m_controls << m_arrowToBank;

    // The dash is a placeholder until DISPLAY_CATS() writes the current category's name, or
    // nothing when the category is not valid.
    m_curCLab = WindowKit::label(m_face, QStringLiteral("-"), kCurCLab, kCurCLabPixels, Qt::AlignHCenter, kWhite);
    QFont bold = m_curCLab->font();
    bold.setBold(true);
    m_curCLab->setFont(bold);
    m_curCLab->setObjectName(QStringLiteral("CurCLab"));
    m_controls << m_curCLab;

    for (int i = 0; i < 4; ++i)
        makeCatBox(i);
}

void Window::_CreateControls1()
{
    for (int i = 4; i < kCatBoxes; ++i)
        makeCatBox(i);
    m_notifyT = WindowKit::label(m_face, QStringLiteral("-"), kNotifyT, kNotifyPixels, Qt::AlignLeft, kWhite);
    m_notifyT->setObjectName(QStringLiteral("NotifyT"));
    // Needed for NotifyT_MouseEnter(), which is called from the event filter.
    m_notifyT->installEventFilter(this);
    m_controls << m_notifyT;
    for (int i = 5; i < 8; ++i)
        makeButB(i);
}

void Window::_CreateControls2()
{
    // Completes the set begun in the two earlier parts: 0 to 4, 5 to 7, then 8 to 31, each index
    // once.
    for (int i = 8; i < kBankButtons; ++i)
        makeButB(i);
    // Created last, so it lies above the category boxes when it is shown over one.
    m_catText = new QLineEdit(m_face);
    m_catText->setObjectName(QStringLiteral("CatText"));
    m_catText->setGeometry(kCatText);
    QFont f = m_catText->font();
    f.setPixelSize(kCatTextPixels);
    m_catText->setFont(f);
    // Transparent as created; its open makes it opaque so that it hides the box's name.
    m_catText->setStyleSheet(QStringLiteral("QLineEdit { color: #FFFFFF; background: transparent; "
                                            "border: 1px solid #808080; }"));
    m_catText->hide();
    // Enter ends the editing, as losing the window's activation does. QLineEdit emits this signal
    // only for text its validator accepts; the pattern set in openControls() also matches empty
    // text, so Enter works there too.
    connect(m_catText, &QLineEdit::returnPressed, this, [this] { CatText_Hide(); });
    m_controls << m_catText;
    // CatText_Open: opaque from now on.
    m_catText->setStyleSheet(QStringLiteral("QLineEdit { color: #FFFFFF; background: #000000; "
                                            "border: 1px solid #808080; }"));
}

} // namespace P_BANK
