#include "sequencer/ui/SeqPFun.h"

#include "core/Declaration_Module.h"
#include "core/Seqen_Module.h"
#include "midi/Key_Piano_Module.h"
#include "menus/ui/ToolWindowMenus.h"
#include "sequencer/PolySeq_Functions_Module.h"
#include "sequencer/SeqNote_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/newUpdateModule.h"
#include "sequencer/ui/FlatListBox.h"
#include "sequencer/ui/GF_CheckClass.h"
#include "sequencer/ui/SeqPFunTable.h"
#include "sequencer/ui/Sequen_Module.h"
#include "sequencer/ui/SimpleLabel.h"
#include "widgets/HorScrollClass.h"
#include "widgets/QvLBut.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>

namespace SeqPFun {

namespace {

namespace T = SeqPFunTable;
using T::FunctionRow;
using T::Op;
using T::RangeMove;

const QColor LabelBack(0x00, 0x00, 0x00);
const QColor LabelText(0xF3, 0xF3, 0xF3);
const QColor DrawnText(0xF7, 0xF7, 0xF7);
const QColor BoxCaption(0xFF, 0xFF, 0xFF);
constexpr int LabelSize = 12;
constexpr int HeadingSize = 12;
constexpr int FaceTextSize = 11;
constexpr int ScrollMax = 63;
constexpr int ScrollLargeChange = 2;
constexpr int OkStyle = QvLBut::StyleSilver18;
const char *const NoTrackText = "No track selected. Select tracks 1 - 5.";

QPointer<Window> &theWindow()
{
    static QPointer<Window> w;
    return w;
}

Seq_Class &pfunSeq()
{
    return SeqNote_Module::Seq64;
}

const FunctionRow *functionRow(const QString &name)
{
    for (const FunctionRow &row : T::Functions)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

void applyToTrack(const FunctionRow &row, qint64 track)
{
    switch (row.op) {
    case Op::Reset: pfunSeq().PS_ApplyResetTrack(track); break;
    case Op::Transpose: pfunSeq().PS_ApplyTranspose(track, row.semitones); break;
    case Op::Randomize:
        // A pattern of its own for every track.
        pfunSeq().PS_ApplySteps(track, PolySeq_Functions_Module::RandomizeSteps(pfunSeq().SeqFunEnd - pfunSeq().SeqFunStart,
                                                                            T::RandomRange));
        break;
    case Op::CycleLeft: pfunSeq().PS_ApplyCycle_Left(track); break;
    case Op::CycleRight: pfunSeq().PS_ApplyCycle_Right(track); break;
    case Op::ShiftRight: pfunSeq().PS_ApplyShift_Right(track); break;
    }
}

void redrawGridWhenOpen()
{
    if (Seqen_Module::SeqWin_ON)
        SequencerHooks::gridRedraw();
}

// The face the controls stand on; its painting is the window's.
class Face : public QWidget
{
public:
    explicit Face(Window *window)
        : QWidget(window), m_window(window)
    {
        setFixedSize(T::WindowWidth, T::WindowHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_window->paintFace(g);
    }

private:
    Window *m_window;
};

} // namespace

Window::Window(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Sequencer Functions"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_face = new Face(this);
    setFixedSize(T::WindowWidth, T::WindowHeight);
    CreateControls();
    // The tool windows' shared bar: File > Exit (Esc), Sequencer Play, Record, Arp On/Off.
    ToolWindowMenus::install(this);
    if (auto *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
        setMenuBar(bar);
}

Window::~Window()
{
    // A window destroyed without its close (its parent went first) leaves no stale flag.
    newUpdateModule::SeqPFun_Win = false;
}

void Window::CreateControls()
{
    m_list2 = new FlatListBox(m_face);
    m_list2->setGeometry(T::List2);
    m_list2->setRows({QStringLiteral("Reset Track"), QStringLiteral("Transpose Up"), QStringLiteral("Transpose Dn"),
                      QStringLiteral("Transpose Oct. Up"), QStringLiteral("Transpose Oct. Dn"),
                      QStringLiteral("Randomize"), QStringLiteral("Shift Left"), QStringLiteral("Shift Right"),
                      QStringLiteral("Cycle Left"), QStringLiteral("Cycle Right")});
    connect(m_list2, &FlatListBox::CellClick, this, &Window::List2_CellClick);

    const auto heading = [this](const QString &text, const QRect &where) {
        auto *label = new QLabel(text, m_face);
        label->setGeometry(where);
        QFont font = label->font();
        font.setPixelSize(HeadingSize);
        label->setFont(font);
        // Light text: the face is the dark panel, where black text would vanish.
        label->setStyleSheet(QStringLiteral("color: #F7F7F7; background: transparent;"));
        return label;
    };
    m_staticText1 = heading(QStringLiteral("Functions"), T::StaticText1);
    m_list11 = new FlatListBox(m_face);
    m_list11->setGeometry(T::List11);
    m_list11->setRows(PolySeq_Functions_Module::ChordNames());
    connect(m_list11, &FlatListBox::CellClick, this, &Window::List11_CellClick);
    m_chords1 = heading(QStringLiteral("Riffs:"), T::Chords1);

    for (int i = 0; i < Tracks; ++i) {
        auto *box = new GF_CheckClass(m_face);
        box->setIndex(i);
        box->setGeometry(T::TrE0.translated(0, i * T::TrEStep));
        box->fcolor = BoxCaption;
        box->GroupType = 1;
        box->SetValue(pfunSeq().Track_E[std::size_t(i)]); // the selection outlives the window
        connect(box, &GF_CheckClass::Clicked, this, [this, i] { TrE_Clicked(i); });
        m_tre[std::size_t(i)] = box;
    }

    m_ok = new QvLBut(m_face);
    m_ok->setGeometry(T::QvLOK);
    m_ok->SetMe(QString(), QvLBut::CommandRaisesChanged, OkStyle);
    m_ok->SetCaption(QStringLiteral("OK"));
    connect(m_ok, &QvLBut::Changed, this, &QWidget::close);

    const auto scroller = [this](const QRect &where) {
        auto *bar = new HorScrollClass(m_face);
        bar->setGeometry(where);
        bar->Orient = 1;
        bar->SetMax(ScrollMax);
        bar->SetValue(0);
        bar->LargeChange = ScrollLargeChange;
        return bar;
    };
    m_scrStart = scroller(T::ScrStart);
    connect(m_scrStart, &HorScrollClass::Changed, this, &Window::ScrStart_Changed);
    m_scrEnd = scroller(T::ScrEnd);
    connect(m_scrEnd, &HorScrollClass::Changed, this, &Window::ScrEnd_Changed);

    const auto label = [this](const QRect &where, bool transparent) {
        auto *l = new SimpleLabel(m_face);
        l->setBounds(where.left(), where.top(), where.width(), where.height());
        l->InitializeMe(QString(), QStringLiteral("System"), LabelSize, true, 1, LabelBack, LabelText, transparent);
        return l;
    };
    m_startCap = label(T::StartCap, false);
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(T::WarningMs);
    connect(&m_timer1, &QTimer::timeout, this, &Window::Timer1_Action);
    m_stat = label(T::Stat, true);
    m_stat->hide();
    m_endCap = label(T::EndCap, false);
}

void Window::setMenuBar(QMenuBar *bar)
{
    m_menuBar = bar;
    if (bar->parentWidget() != this)
        bar->setParent(this);
    const int h = bar->sizeHint().height();
    bar->setGeometry(0, 0, T::WindowWidth, h);
    m_face->move(0, h);
    setFixedSize(T::WindowWidth, T::WindowHeight + h);
}

// ---- logic -------------------------------------------------------------------------------

void Window::ApplyFunction(const QString &name)
{
    const FunctionRow *row = functionRow(name);
    if (row == nullptr) {
        Warning(false);
        return;
    }
    if (row->refusedAtLast && pfunSeq().SeqFunStart == Seq_Class::LastStep)
        return;
    bool changed = false;
    for (int t = 0; t < Tracks; ++t) {
        if (!pfunSeq().Track_E[std::size_t(t)])
            continue;
        // The snapshot is the program before the change, so undo takes the function back.
        if (!changed)
            newUpdateModule::UNDO_PARAM.Add_Data(name);
        applyToTrack(*row, t);
        changed = true;
    }
    if (changed) {
        Declaration_Module::EVL_EDIT.Send_Edit(QString());
        if (row->move == RangeMove::Left) {
            pfunSeq().Fun_set_Range_L(pfunSeq().SeqFunStart - 1);
            pfunSeq().Fun_set_Range_R(pfunSeq().SeqFunEnd - 1);
        } else if (row->move == RangeMove::Right) {
            pfunSeq().Fun_set_Range_L(pfunSeq().SeqFunStart + 1);
            pfunSeq().Fun_set_Range_R(pfunSeq().SeqFunEnd + 1);
        }
        if (row->move != RangeMove::None)
            SetFunRange();
    }
    Warning(changed);
}

void Window::ShowMe(qint64)
{
    ActivateMe();
}

void Window::ActivateMe()
{
    const qint64 last = pfunSeq().SequencerLen();
    m_scrEnd->SetMax(int(last));
    m_scrStart->SetMax(int(last - 1));
    pfunSeq().Fun_set_Range_L(0);
    pfunSeq().Fun_set_Range_R(last);
    SetFunRange();
}

void Window::SetFunRange()
{
    m_startCap->Caption(QString::number(pfunSeq().SeqFunStart + 1));
    m_endCap->Caption(QString::number(pfunSeq().SeqFunEnd + 1));
    m_scrEnd->SetValue(int(pfunSeq().SeqFunEnd));
    m_scrStart->SetValue(int(pfunSeq().SeqFunStart));
}

void Window::Warning(bool ok)
{
    if (ok)
        return;
    m_stat->show();
    m_stat->Caption(QString::fromLatin1(NoTrackText));
    m_timer1.start();
    m_stat->move(m_stat->x(), T::StatShownTop);
}

// ---- control handlers --------------------------------------------------------------------

void Window::List2_CellClick(int row)
{
    m_list2->setListIndex(-1);
    if (row >= 0)
        ApplyFunction(m_list2->Cell(row));
    redrawGridWhenOpen();
}

void Window::List11_CellClick(int row)
{
    m_list2->setListIndex(-1);
    if (row < 0)
        return;
    const PolySeq_Functions_Module::Pattern pattern = PolySeq_Functions_Module::MakeChord(m_list11->Cell(row));
    bool enabled = false;
    for (int t = 0; t < Tracks; ++t) {
        if (!pfunSeq().Track_E[std::size_t(t)])
            continue;
        // Each track is its own undo step, taken (and the program sent) before that track is
        // written; the track's own steps then go out as their parameters.
        newUpdateModule::UNDO_PARAM.Add_Data(QStringLiteral("riffs"));
        Declaration_Module::EVL_EDIT.Send_Edit(QString());
        pfunSeq().PS_ApplyRiffSeqence(t, pattern);
        enabled = true;
    }
    if (enabled)
        redrawGridWhenOpen();
    Warning(enabled);
}

void Window::TrE_Clicked(int index)
{
    bool &flag = pfunSeq().Track_E[std::size_t(index)];
    flag = !flag;
    TrE(index)->SetValue(flag);
}

void Window::ScrStart_Changed()
{
    pfunSeq().Fun_set_Range_L(m_scrStart->Value);
    SetFunRange();
}

void Window::ScrEnd_Changed()
{
    // An end beyond a sequence shortened while the window was open is ignored.
    if (m_scrEnd->Value > pfunSeq().SequencerLen())
        return;
    pfunSeq().Fun_set_Range_R(m_scrEnd->Value);
    SetFunRange();
}

void Window::Timer1_Action()
{
    m_stat->hide();
    m_stat->Caption(QString());
    m_stat->move(m_stat->x(), T::StatHiddenTop);
}

// ---- window events -----------------------------------------------------------------------

void Window::paintFace(QPainter &g) const
{
    Sequen_Module::MakeBackGround(g, T::WindowWidth, T::WindowHeight);
    g.setPen(DrawnText);
    QFont font = m_face->font();
    font.setPixelSize(FaceTextSize);
    font.setBold(true);
    g.setFont(font);
    g.drawText(QPoint(10, 20), QStringLiteral("Include Tracks:"));
    font.setBold(false);
    g.setFont(font);
    for (int i = 0; i < Tracks; ++i) {
        const QRect box = T::TrE0.translated(0, i * T::TrEStep);
        g.drawText(QPoint(box.left() + 30, box.top() + 10), QStringLiteral("Track: ") + QString::number(i + 1));
    }
    g.drawText(QPoint(T::ScrStart.left(), T::ScrStart.top() - 8), QStringLiteral("From Step: "));
    g.drawText(QPoint(T::ScrStart.left(), T::ScrEnd.top() - 8), QStringLiteral("To Step: "));
}

void Window::unmarkGrid()
{
    if (Seqen_Module::SeqWin_ON)
        SequencerHooks::gridMarkStepRange(false);
}

void Window::showEvent(QShowEvent *event)
{
    newUpdateModule::SeqPFun_Win = true;
    QDialog::showEvent(event);
}

void Window::closeEvent(QCloseEvent *event)
{
    unmarkGrid();
    newUpdateModule::SeqPFun_Win = false;
    QDialog::closeEvent(event);
}

void Window::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        unmarkGrid();
    QDialog::changeEvent(event);
}

void Window::keyPressEvent(QKeyEvent *event)
{
    // Esc is File > Exit: it closes this window through its close, so the grid's range
    // marking goes too. The note keys play while this window is in front.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    if (Key_Piano_Module::isShortcut(event->text(), true)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the one window ----------------------------------------------------------------------

Window &SeqPFun(QWidget *parent)
{
    QPointer<Window> &w = theWindow();
    if (w.isNull()) {
        w = new Window(parent);
        w->show();
    }
    return *w;
}

Window *instance()
{
    return theWindow().data();
}

void showFunctions(QWidget *parent, qint64 layer)
{
    Window &w = SeqPFun(parent);
    w.ShowMe(layer);
    w.raise();
    w.activateWindow();
}

} // namespace SeqPFun
