/*
 * Builds the browser's buttons and list, turns a button click into a refill of the one shared
 * list, and passes a chosen row on as the current program. A click reaches a handler that first
 * has the list populate itself and then writes the status line from the button's caption and the
 * new row count. Rows are mapped back to bank slots through the list's BANK and PROG arrays. The
 * play-list panel is made on first request, while the other controls exist from construction on.
 */
#include "banks/ui/CatBankCont.h"

#include "core/Declaration_Module.h"
#include "editor/Group_Module.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/List_Box_Class.h"
#include "library/ui/NewLibrary_Lists.h"
#include "playlists/ui/PlayListCont.h"
#include "widgets/QvLBut.h"
#include "widgets/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// Category button i: four columns 104 apart, rows 28 apart.
constexpr int kCatLeft = 276;
constexpr int kCatStepX = 104;
constexpr int kCatTop = 160;
constexpr int kCatStepY = 28;
constexpr int kCatColumns = 4;
constexpr int kCatWidth = 99;
constexpr int kButtonHeight = 18;
// Bank button i: rows of eight 39 apart; user banks at 32 and 54, factory banks at 96 and 118.
constexpr int kBankLeft = 276;
constexpr int kBankStep = 39;
constexpr int kBankWidth = 34;
constexpr int kBankPerRow = 8;
// The step from 54 to 96 is wider than the 22 within a pair of rows, which leaves room for the
// factory caption painted above the third row.
constexpr int kBankTops[] = {32, 54, 96, 118};
constexpr QRect kCatStat{25, 3, 245, 16};
constexpr QRect kPlayList{810, 3, 378, 534};
constexpr QRect kCatBoxText{559, 11, 80, 22};
constexpr QRect kUnison{484, 328, 99, 18};
constexpr QRect kArp{588, 328, 99, 18};
constexpr QRect kPrCat{13, 28, 238, 409};
constexpr int kStatPixels = 12;
constexpr int kCatCaptionPixels = 12;
constexpr int kCaptionRight = 2;  // group captions start this far right of their button
constexpr int kCaptionAbove = 8;  // and stand on a baseline this far above it
constexpr int kListBottomGap = 6;
const QColor kText(0xE1, 0xE1, 0xE1);

// Buttons run row by row. Button 5 has column 1 and row 1, so it sits at x 276 + 104 = 380 and y
// 160 + 28 = 188.
QRect catRect(int i)
{
    return {kCatLeft + kCatStepX * (i % kCatColumns), kCatTop + kCatStepY * (i / kCatColumns), kCatWidth,
            kButtonHeight};
}

// The quotient picks the row's top, and the four tops cover indexes 0..31. Button 19 has column 3
// and row 2, which gives x 276 + 3 × 39 = 393 and y 96.
QRect bankRect(int i)
{
    return {kBankLeft + kBankStep * (i % kBankPerRow), kBankTops[i / kBankPerRow], kBankWidth, kButtonHeight};
}

} // namespace

CatBankCont::CatBankCont(QWidget *parent) : QWidget(parent)
{
    resize(kDesignWidth, kDesignHeight);
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < kCatButtons; ++i) {
        // The caption lambda copies i because it runs later, at the button's OpenMe, when the loop
        // variable is gone.
        QvLBut *b = makeButton(catRect(i), QStringLiteral("BANKS"), [i] { return NewLibrary_Module::PLIB().Cat_Label[size_t(i)]; });
        b->setIndex(i);
        // Buttons 20..25 are created all the same, so ButC gives a real button for them too.
        b->setVisible(i < kShownCatButtons);
        connect(b, &QvLBut::Changed, this, [this, b] { ButC_Changed(b); });
        m_butC[size_t(i)] = b;
    }
    m_stat = WindowKit::label(this, QStringLiteral("-"), kCatStat, kStatPixels, Qt::AlignLeft, kText);
    // Called for 0..7, 8..15 and 16..31 with other controls made in between. Qt stacks a later
    // child above an earlier one, so moving these calls changes the stacking order.
    auto bank = [this](int i) {
        // These are the last two buttons of the second, third and fourth rows. Their "v" lasts
        // only until OpenMe, which sets the FormatBankSmall text as on the other bank buttons.
        const bool v = i == 14 || i == 15 || i == 22 || i == 23 || i == 30 || i == 31;
        QvLBut *b = makeButton(bankRect(i), v ? QStringLiteral("v") : QStringLiteral("BANKS"),
                               [i] { return Declaration_Module::FormatBankSmall(i); });
        b->setIndex(i);
        connect(b, &QvLBut::Changed, this, [this, b] { ButB_Changed(b); });
        m_butB[size_t(i)] = b;
    };
    for (int i = 0; i < 8; ++i)
        bank(i);
    m_catText = new QLineEdit(this);
    m_catText->setGeometry(kCatBoxText);
    m_catText->hide();
    for (int i = 8; i < 16; ++i)
        bank(i);
    m_unison = makeButton(kUnison, QStringLiteral("BANKS"), [] { return QStringLiteral("UNISON"); });
    m_unison->hide();
    connect(m_unison, &QvLBut::Changed, this, &CatBankCont::ButUNIS_Changed);
    m_arp = makeButton(kArp, QStringLiteral("BANKS"), [] { return QStringLiteral("ARP"); });
    m_arp->hide();
    connect(m_arp, &QvLBut::Changed, this, &CatBankCont::ButARP_Changed);
    for (int i = 16; i < kBankButtons; ++i)
        bank(i);
    m_prCat = new List_Box_Class(this);
    m_prCat->setObjectName(QStringLiteral("PrCat"));
    m_prCat->setGeometry(kPrCat);
    m_prCat->setSelectionMode(QAbstractItemView::SingleSelection);
    m_prCat->host().ACTION = [this](qint64 b, qint64 p) { PrCat_ACTION(b, p); };
    // A row's slot is the one the fill put there.
    m_prCat->host().get_BankNo = [this](qint64 row) { return row >= 0 && row < m_prCat->BANK.size() ? m_prCat->BANK[row] : 0; };
    // A row outside the filled arrays yields 0 here and in get_BankNo, so a stale row number gives
    // bank 0, program 0 instead of an out-of-range read.
    m_prCat->host().get_ProgNo = [this](qint64 row) { return row >= 0 && row < m_prCat->PROG.size() ? m_prCat->PROG[row] : 0; };
}

// Every button raises Changed on a click and wears the silver face; its caption is set when it
// opens.
QvLBut *CatBankCont::makeButton(const QRect &geometry, const QString &formCaption, const std::function<QString()> &caption)
{
    auto *b = new QvLBut(this);
    b->setGeometry(geometry);
    b->Caption = formCaption;
    b->setFocusPolicy(Qt::NoFocus);
    // The caption function is copied because the reference parameter ends with this call. The
    // button is the sender of the signal, so its pointer is still valid when the lambda runs.
    connect(b, &QvLBut::OpenMe, this, [b, caption] {
        b->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
        b->SetCaption(caption());
    });
    return b;
}

// An index outside 0..25 gives null, so callers with an unchecked index must test the result.
QvLBut *CatBankCont::ButC(int index) const
{
    return index >= 0 && index < kCatButtons ? m_butC[size_t(index)] : nullptr;
}

QvLBut *CatBankCont::ButB(int index) const
{
    return index >= 0 && index < kBankButtons ? m_butB[size_t(index)] : nullptr;
}

// The count is read from the list as it stands, not passed in. A bank button captioned U-1 with 16
// rows listed gives "Bank: U-1   (16)".
void CatBankCont::showCount(const QString &prefix, const QvLBut *button)
{
    m_stat->setText(prefix + button->Caption + QStringLiteral("   (") + QString::number(m_prCat->rowCount())
                    + QStringLiteral(")"));
}

// Reading the categories repairs a stored byte above 15 to 0: such programs list under 0.
void CatBankCont::ButC_Changed(QvLBut *button)
{
    m_prCat->Populate_Cat(button->index());
    showCount(QStringLiteral("Caregory: "), button);
}

void CatBankCont::ButB_Changed(QvLBut *button)
{
    // The index given to the button at construction doubles as the bank number, so buttons cannot
    // be renumbered without changing what they list.
    m_prCat->Populate_Bank(button->index());
    showCount(QStringLiteral("Bank: "), button);
}

void CatBankCont::ButUNIS_Changed()
{
    m_prCat->Populate_Unison();
    showCount(QStringLiteral("Unison ON: "), m_unison);
}

void CatBankCont::ButARP_Changed()
{
    m_prCat->Populate_Arp();
    showCount(QStringLiteral("Arp ON: "), m_arp);
}

void CatBankCont::PrCat_ACTION(qint64 bank, qint64 program)
{
    NewLibrary_Module::SelectBankProgram(bank, program, true);
}

void CatBankCont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Group_Module::paint_PRX_back(g);
    QFont f = font();
    f.setPixelSize(kCatCaptionPixels);
    g.setFont(f);
    g.setPen(kText);
    // Captions are placed from the buttons' actual positions, with button 16 as the first factory
    // one. Tops of 32, 96 and 160 put the baselines at 24, 88 and 152.
    const QvLBut *user = m_butB[0];
    const QvLBut *factory = m_butB[16];
    const QvLBut *category = m_butC[0];
    g.drawText(QPoint(user->x() + kCaptionRight, user->y() - kCaptionAbove), QStringLiteral("User Banks:"));
    g.drawText(QPoint(user->x() + kCaptionRight, factory->y() - kCaptionAbove), QStringLiteral("Factory Banks:"));
    g.drawText(QPoint(category->x() + kCaptionRight, category->y() - kCaptionAbove), QStringLiteral("Category:"));
}

PlayListCont *CatBankCont::PlayListC()
{
    if (m_playList == nullptr) {
        m_playList = new PlayListCont(this);
        // The panel takes the current height, not the one in kPlayList, because resizeEvent could
        // not follow earlier changes while the panel did not exist.
        m_playList->setGeometry(kPlayList.x(), kPlayList.y(), kPlayList.width(), height());
        m_playList->hide();
        m_playList->stackUnder(m_catText);
    }
    return m_playList;
}

void CatBankCont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_playList != nullptr)
        m_playList->resize(m_playList->width(), height());
    // The list starts at y 28, so a panel 473 high gives it 473 - 28 - 6 = 439. The lower limit of
    // 0 keeps a very low panel from asking for a negative height.
    m_prCat->resize(m_prCat->width(), qMax(0, height() - m_prCat->y() - kListBottomGap));
}
