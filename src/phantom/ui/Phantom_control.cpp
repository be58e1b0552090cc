/*
 * Builds the panel and switches it between phantom and factory banks, using one program list for
 * both. The two bank lists share one place: the one in use is moved in and the other is parked out
 * of sight. Switching sets the collection's ACTIVE flag and bound lists first and loads a bank
 * afterwards, because the load works on whatever is bound. Change handlers check that binding,
 * since other views use the same collection.
 */
#include "phantom/ui/Phantom_control.h"

#include "core/Declaration_Module.h"
#include "phantom/FileH.h"
#include "phantom/ui/PhantomBankListClass.h"
#include "phantom/ui/PhantomProgListClass.h"
#include "widgets/QvLBut.h"
#include "widgets/WindowKit.h"

#include <QLabel>
#include <QPainter>


namespace {

constexpr int kLabelTop = 50;
constexpr int kLabelHeight = 20;
constexpr int kListLeft = 10;
constexpr int kListWidth = 445;
// Far enough left that the parked list lies wholly outside the panel: -2000 plus its width of 445
// is still negative.
constexpr int kHiddenLeft = -2000;
constexpr int kBankRows = 4;
constexpr int kBottomMargin = 6;
constexpr int kStatusMs = 1000;
const QColor kPanel(0x0B, 0x0B, 0x0B);

QvLBut *viewButton(QWidget *parent, const QString &text, int left, int width)
{
    auto *b = new QvLBut(parent);
    b->setBounds(left, 3, width, 18);
    b->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
    b->SetCaption(text);
    return b;
}

} // namespace

Phantom_control::Phantom_control(QWidget *parent)
    : QWidget(parent)
{
    resize(512, 465);
    ButPhantomBanks = viewButton(this, QStringLiteral("PHANTOM BANKS"), 8, 120);
    But_Factory = viewButton(this, QStringLiteral("FACTORY BANKS"), 132, 120);
    But_Edit = viewButton(this, QStringLiteral("EDIT"), 414, 41);
    But_Edit->setToolTip(QStringLiteral("Edit Current Program"));
    Stat = WindowKit::label(this, QStringLiteral("-"), QRect(10, 25, 543, 16), 11, Qt::AlignLeft, QColor(QRgb(0xFFFFFF)));
    LabelB = WindowKit::label(this, QStringLiteral("Banks:"), QRect(10, kLabelTop, 106, kLabelHeight), 12, Qt::AlignLeft, QColor(QRgb(0xF7F7F7)));
    Combo_Bank = new PhantomBankListClass(this);
    FacList = new PhantomBankListClass(this);
    LabelP = WindowKit::label(this, QStringLiteral("Programs:"), QRect(10, 0, 106, kLabelHeight), 12, Qt::AlignLeft, QColor(QRgb(0xF7F7F7)));
    Combo_Prog = new PhantomProgListClass(this);
    // Left edge and width are settled here; ResizeMe later changes the tops and heights and keeps
    // these two.
    for (QWidget *list : {static_cast<QWidget *>(Combo_Bank), static_cast<QWidget *>(FacList),
                          static_cast<QWidget *>(Combo_Prog)})
        list->setGeometry(kListLeft, 0, kListWidth, 100);
    fillFactoryList();
    TimerStat.setSingleShot(true);
    TimerStat.setInterval(kStatusMs);
    connect(&TimerStat, &QTimer::timeout, Stat, &QLabel::clear);

    connect(ButPhantomBanks, &QvLBut::Changed, this, [this] { SwitchPhan(true); });
    connect(But_Factory, &QvLBut::Changed, this, [this] { SwitchPhan(false); });
    connect(But_Edit, &QvLBut::Changed, this, [] { FileH::PhC().Send_and_edit(); });
    // Ignored while another view's bank list is bound, so this panel cannot switch a bank under
    // it.
    connect(Combo_Bank, &PhantomBankListClass::Change, this, [this] {
        if (FileH::PhC().LIST_BANK == Combo_Bank)
            FileH::PhC().Select_Bank();
    });
    // Factory rows load only in the factory view and only while this panel's program list is the
    // bound one.
    connect(FacList, &PhantomBankListClass::Change, this, [this] {
        if (!FileH::PhC().ACTIVE && FileH::PhC().LIST_PROG == Combo_Prog)
            FileH::PhC().Change_FactoryList(FacList->ListIndex());
    });
    connect(Combo_Prog, &PhantomProgListClass::updateStatus, this, &Phantom_control::showStatus);
}

void Phantom_control::fillFactoryList()
{
    for (int i = 0; i < 16; ++i) {
        FacList->AddRow(QString());
        // Factory banks follow the first 16 banks: row 0 is labelled from bank 16 and row 15 from
        // bank 31.
        FacList->SetCell(i, 1, Declaration_Module::FormatBank(16 + i) + QStringLiteral(" BANK"));
    }
}

void Phantom_control::open()
{
    FileH::PhC().populate(Combo_Bank, Combo_Prog);
    FileH::PhC().setFactoryList(FacList);
    SwitchPhan(true);
    ResizeMe();
}

void Phantom_control::rebind()
{
    PhantomClass &phc = FileH::PhC();
    if (phc.ACTIVE) {
        phc.populate(Combo_Bank, Combo_Prog);
        return;
    }
    // The factory view shows what the working programs hold: after another view was bound they
    // may hold a phantom bank, so the factory bank shown is loaded again.
    phc.LIST_BANK = Combo_Bank;
    phc.LIST_PROG = Combo_Prog;
    phc.setFactoryList(FacList);
    // With no factory row selected, the negative index becomes bank 0.
    phc.Change_FactoryList(qMax(0, FacList->ListIndex()));
}

void Phantom_control::SwitchPhan(bool phantom)
{
    PhantomClass &phc = FileH::PhC();
    // These assignments must precede Select_Bank and Change_FactoryList below, and Switch_Panels,
    // whose receivers may read ACTIVE.
    phc.ACTIVE = phantom;
    phc.LIST_BANK = Combo_Bank;
    phc.LIST_PROG = Combo_Prog;
    phc.setFactoryList(FacList);
    const int top = LabelB->y() + LabelB->height();
    PhantomBankListClass *shown = phantom ? Combo_Bank : FacList;
    PhantomBankListClass *hidden = phantom ? FacList : Combo_Bank;
    hidden->hide();
    hidden->move(kHiddenLeft, hidden->y());
    shown->move(Combo_Prog->x(), top);
    shown->show();
    if (phantom) {
        phc.Select_Bank();
    } else {
        // The list always matches the programs held: factory bank 0, row 0 selected.
        const QSignalBlocker quiet(FacList);
        // The Change signal is silenced so that the bank loads once, through the call below. That
        // call is needed anyway, as no Change is raised when row 0 was already selected.
        FacList->SetListIndex(0);
        phc.Change_FactoryList(0);
    }
    Combo_Prog->show();
    emit Switch_Panels();
    ResizeMe();
}

int Phantom_control::programRows(int panelHeight)
{
    // Adds up the same stack of heights as ResizeMe, but from constants, so a change to one must
    // be made in both. If a row were 20 high, progTop would be 172, and a panel of 465 would give
    // (465 - 172 - 6) / 20 = 14.35, hence 14 whole rows.
    const int progTop = kLabelTop + kLabelHeight + kBankRows * List_BoxClass::RowHeight + 2 + kLabelHeight;
    const double rows = double(panelHeight - progTop - kBottomMargin) / List_BoxClass::RowHeight;
    // A panel too low for the list gives a negative quotient, which becomes 0.
    return qMax(0, int(rows));
}

void Phantom_control::ResizeMe()
{
    const int h = List_BoxClass::RowHeight;
    // Each top is read from the widget placed just before it, so the order of these steps matters.
    LabelB->move(LabelB->x(), kLabelTop);
    const int bankTop = LabelB->y() + LabelB->height();
    const int bankHeight = kBankRows * h + 2;
    // The parked list is sized too; it keeps its own x and so stays out of sight.
    for (PhantomBankListClass *list : {Combo_Bank, FacList})
        list->setGeometry(list->x(), bankTop, list->width(), bankHeight);
    LabelP->move(LabelP->x(), bankTop + bankHeight);
    const int progTop = LabelP->y() + LabelP->height();
    Combo_Prog->setGeometry(Combo_Prog->x(), progTop, Combo_Prog->width(), programRows(height()) * h + 2);
}

void Phantom_control::showStatus(const QString &text)
{
    // Starting a running timer restarts it, so a new text gets its full second even if it replaces
    // an older one.
    TimerStat.start();
    Stat->setText(text);
}

void Phantom_control::paintEvent(QPaintEvent *)
{
    if (WindowKit::darkAppearance())
        return;
    QPainter g(this);
    g.fillRect(rect(), kPanel);
}

void Phantom_control::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeMe();
}
