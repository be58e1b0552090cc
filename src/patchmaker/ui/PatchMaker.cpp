/*
 * Assembles a program by writing each pick straight into the shared edit program, while sending
 * waits on a single-shot timer that further picks restart. When the timer fires, TimerSend_Action
 * sends the whole program and then the values whose locks are on. Closing and WRITE bring a
 * waiting send forward through flushPendingSend. Activation reloads the display and the knobs from
 * the edit program and the parameter catalogue, and hovering over a picker only changes the status
 * line.
 */
#include "patchmaker/ui/PatchMaker.h"

#include "banks/ui/GroupPrgClass.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Resources.h"
#include "editor/OLEDClass.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "menus/ui/ToolWindowMenus.h"
#include "midi/Key_Piano_Module.h"
#include "params/QvLVirCont.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"
#include "patchmaker/PatchAssembly.h"
#include "patchmaker/ui/PM_lock_Class.h"
#include "patchmaker/ui/PatchMakerLayout.h"
#include "patchmaker/ui/Single_Class.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZZZZZ.h"
#include "widgets/QvLBut.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>

namespace L = PatchMakerLayout;

namespace {

// A QPointer turns null by itself when the window is deleted, so window() then builds a new one
// and instance() returns null.
QPointer<PatchMaker> g_window;

// The values double as indexes into the captions, the places and m_buttons, and ButF_Changed
// switches on them, so all of these must keep the same order.
enum Button { Close = 0, Write = 1, AddToLibrary = 2 };
const char *const kButtonCaptions[3] = {"CLOSE", "WRITE", "ADD TO LIBRARY"};

// Reads the catalogue's current value and gives 0 for an empty slot. The number is not
// range-checked, so callers must pass a valid parameter number.
qint64 panelValue(int parameter)
{
    const auto &d = Ror_2_Module::ParV[size_t(parameter)];
    return d ? d->xValue : 0;
}

// The colour is plain 0xRRGGBB: QColor built from a QRgb ignores the alpha byte and is opaque. The
// parent owns the returned label.
QLabel *label(QWidget *parent, const QString &text, const QRect &place, int pixels, bool bold, unsigned colour)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(QRgb(colour)));
    l->setPalette(p);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// The face below the menu bar: the controls stand on it and it paints the status line.
class Face : public QWidget
{
public:
    explicit Face(PatchMaker *window) : QWidget(window), m_window(window)
    {
        setFixedSize(L::Width, L::Height);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(QRgb(L::Background)));
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        // Stat draws the text into the picture beforehand, so a repaint only copies it. The
        // picture is null until Event_Open creates it.
        if (!m_window->StatPic.isNull())
            g.drawImage(L::Status.topLeft(), m_window->StatPic);
    }

private:
    PatchMaker *m_window;
};

} // namespace

PatchMaker &PatchMaker::window()
{
    // Only a new window is shown here; an existing one is returned as it stands, even behind
    // others. ShowMe brings it to the front.
    if (!g_window) {
        g_window = new PatchMaker;
        g_window->show();
    }
    return *g_window;
}

PatchMaker *PatchMaker::instance()
{
    return g_window;
}

PatchMaker::PatchMaker() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                  | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("Patch Maker"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // The face must exist first: placeMenuBar moves it and createControls makes it the parent of
    // every control.
    m_face = new Face(this);
    ToolWindowMenus::install(this);
    // Runs after the menus are installed, because it looks for the menu bar among the window's
    // children.
    placeMenuBar();
    m_timer.setInterval(L::SendDelayMs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PatchMaker::TimerSend_Action);
    createControls();
    // Comes last because it sets up the knobs and pickers that createControls has just built.
    Event_Open();
}

PatchMaker::~PatchMaker() = default;

void PatchMaker::placeMenuBar()
{
    int h = 0;
    // Without a bar h stays 0 and the face fills the window. With a bar 22 pixels high the face
    // starts at y 22 and the window becomes 547 + 22 = 569 high.
    if (auto *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        h = bar->sizeHint().height();
        bar->setGeometry(0, 0, L::Width, h);
    }
    m_face->move(0, h);
    setFixedSize(L::Width, L::Height + h);
}

GroupPrgClass *PatchMaker::GroupPrgA(int index) const
{
    return index >= 0 && index < Pickers ? m_pickers[size_t(index)] : nullptr;
}

QLabel *PatchMaker::LayerLab(int index) const
{
    // Index 0 gives null: the whole-voice picker has its own label, m_voiceLabel, and m_labels[0]
    // is never filled.
    return index >= 1 && index < Pickers ? m_labels[size_t(index)] : nullptr;
}

QvLBut *PatchMaker::ButF(int index) const
{
    return index >= 0 && index < 3 ? m_buttons[size_t(index)] : nullptr;
}

void PatchMaker::createControls()
{
    QWidget *f = m_face;
    m_voiceLabel = label(f, QStringLiteral("Voice"), L::VoiceLabel, 14, true, L::LabelColour);
    for (int i = 0; i < Pickers; ++i) {
        auto *p = new GroupPrgClass(f);
        p->setGeometry(QRect(L::Rows[i].picker, QSize(L::PickerWidth, L::PickerHeight)));
        // The filter lets the window see the pointer enter and leave the picker, which drives the
        // hover text.
        p->installEventFilter(this);
        connect(p, &GroupPrgClass::Changed, this, [this, p] { GroupPrgA_Changed(p); });
        m_pickers[size_t(i)] = p;
        if (i > 0)
            m_labels[size_t(i)] = label(f, RIR_5_Module::ParGroupName(i),
                                        QRect(L::Rows[i].label, QSize(L::GroupLabelWidth, L::GroupLabelHeight)), 12,
                                        false, L::LabelColour);
    }
    m_statH = label(f, QStringLiteral("Use mouse wheel and pop-up menus to set changes."), L::StatH, 12, false,
                    L::HintColour);
    const QRect places[3] = {L::ButClose, L::ButWrite, L::ButAdd};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QvLBut(f);
        b->setIndex(i);
        b->setGeometry(places[i]);
        b->setFocusPolicy(Qt::NoFocus);
        // Both signals are connected before open(), so one raised while the button opens finds its
        // handler.
        connect(b, &QvLBut::OpenMe, this, [b] {
            b->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
            b->Caption = QString::fromLatin1(kButtonCaptions[b->index()]);
        });
        connect(b, &QvLBut::Changed, this, [this, b] { ButF_Changed(b); });
        b->open();
        m_buttons[size_t(i)] = b;
    }
    // The editor's program display: built where the form puts it, it moves itself to its
    // zoom-1 place when it opens.
    m_oled = new OLEDClass(f);
    m_oled->setGeometry(L::OledBuilt);
    m_oled->open();
    auto knob = [f](const QRect &place) {
        auto *s = new Single_Class(f);
        s->setGeometry(place);
        return s;
    };
    m_volx = knob(L::VOLX);
    m_arpx = knob(L::ARPX);
    m_seqx = knob(L::SEQX);
    // Event_Open gives this knob no descriptor, so its XarV() stays null and must not be
    // dereferenced. The knob and its lock remain hidden.
    m_seqx->hide();
    m_bpmx = knob(L::BPMX);
    connect(m_arpx, &Single_Class::Changed, this,
            [this] { m_arpx->Par_SetValue(0, panelValue(L::Arpeggiator), false); });
    auto lock = [f](const QPoint &at, const char *tip) {
        auto *l = new PM_lock_Class(f);
        l->move(at);
        l->setToolTip(QString::fromLatin1(tip));
        return l;
    };
    m_volxL = lock(L::VOLX_L, "Lock Volume");
    m_bpmxL = lock(L::BPMX_L, "Lock Tempo");
    m_arpxL = lock(L::ARPX_L, "Lock Apr On/Off");
    m_seqxL = lock(L::SEQX_L, "Lock SequencerOn/Off");
    m_seqxL->hide();
}

void PatchMaker::Event_Open()
{
    // Each knob's descriptor records where its knob stands in the window.
    auto placed = [](Single_Class *knob) {
        // Needs the descriptor, so it must follow InitializeSC, which also replaces any earlier
        // one. x() and y() count from the face, not from the top of the window with its menu bar.
        knob->XarV()->ParentLeft = knob->x();
        knob->XarV()->ParentTop = knob->y();
    };
    // The control's area starts 20 pixels down and is 68 high, so it ends at 88, the height of the
    // knob's widget.
    m_volx->InitializeSC(L::Volume, L::KnobSection, QStringLiteral("Voice Volume"), 0, 20, 68, 68, 0, 127,
                         QvLVirCont::KindKnob, 0, L::Volume);
    placed(m_volx);
    m_bpmx->InitializeSC(L::Tempo, L::KnobSection, QStringLiteral("BPM"), 0, 20, 70, 65, 30, 250,
                         QvLVirCont::KindKnob, 6, L::Tempo);
    placed(m_bpmx);
    m_arpx->InitializeSC(L::Arpeggiator, L::KnobSection, QStringLiteral("Arpeggiator"), 0, 20, 65, 48, 0, 1,
                         QvLVirCont::KindLedButton, 12, L::Arpeggiator);
    placed(m_arpx);
    // A new QImage has uninitialised pixels. The Stat call with an empty text must follow, as it
    // paints the background over them.
    StatPic = QImage(L::Status.size(), QImage::Format_ARGB32_Premultiplied);
    Stat(QString());
    // Group_Type ties a picker to its group: the pick and hover handlers read it to tell the whole
    // program (0) from a single group.
    for (int i = 0; i < Pickers; ++i)
        m_pickers[size_t(i)]->Group_Type = i;
}

void PatchMaker::ShowMe()
{
    show();
    raise();
    activateWindow();
}

bool PatchMaker::event(QEvent *event)
{
    // Reloading at each activation picks up changes made elsewhere while this window was in the
    // background.
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QWidget::event(event);
}

void PatchMaker::Event_Activate()
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    m_oled->setLCD(edit.trimName(), edit.Category(), QString());
    // send is false for all three knobs: activation only refreshes what they show.
    m_volx->Par_SetValue(0, panelValue(L::Volume), false);
    m_bpmx->Par_SetValue(0, panelValue(L::Tempo), false);
    m_arpx->Par_SetValue(0, panelValue(L::Arpeggiator), false);
    // The window itself takes the focus so that keyPressEvent receives the keys.
    setFocus(Qt::ActiveWindowFocusReason);
}

void PatchMaker::keyPressEvent(QKeyEvent *event)
{
    // Every key plays the computer keyboard and goes no further.
    Key_Piano_Module::isShortcut(event->text(), true);
    event->accept();
}

void PatchMaker::closeEvent(QCloseEvent *event)
{
    // The picks already changed the edit program: their dump still goes out.
    flushPendingSend();
    QWidget::closeEvent(event);
}

bool PatchMaker::eventFilter(QObject *watched, QEvent *event)
{
    // The cast gives null for anything but a picker. The event is only observed: the base class
    // result is returned, so the picker still handles it.
    auto *picker = qobject_cast<GroupPrgClass *>(watched);
    if (picker && event->type() == QEvent::Enter)
        GroupPrgA_MouseEnter(picker);
    else if (picker && event->type() == QEvent::Leave)
        Stat(QString());
    return QWidget::eventFilter(watched, event);
}

// ---- picks and the send ---------------------------------------------------------------------

void PatchMaker::GroupPrgA_Changed(GroupPrgClass *picker)
{
    const int g = picker->Group_Type;
    const QVL_PROGRAM &source = Declaration_Module::RA5_PROG(picker->gBank, picker->gProg);
    // The edit program changes at once; only the transmission waits for the timer.
    PatchAssembly::applyPick(g, source, Declaration_Module::EVL_EDIT);
    if (g == PatchAssembly::WholeProgram) {
        // Groups 1 to GroupsFollowingWhole now come from the same program, so their pickers move
        // to it. Pickers above that range keep their selection.
        for (int i = 1; i <= PatchAssembly::GroupsFollowingWhole; ++i)
            m_pickers[size_t(i)]->SelectItem(picker->gBank, picker->gProg);
        Stat(PatchAssembly::wholePickText(picker->get_BankProg(), source));
    } else {
        Stat(PatchAssembly::groupPickText(g, picker->get_BankProg(), source));
    }
    // Starting a running timer restarts it: picks at 0 and 150 ms cause one send at 350 ms.
    m_timer.start();
}

void PatchMaker::GroupPrgA_MouseEnter(GroupPrgClass *picker)
{
    // Hovering only reads the source program: the edit program and the timer stay untouched.
    const QVL_PROGRAM &source = Declaration_Module::RA5_PROG(picker->gBank, picker->gProg);
    if (picker->Group_Type == PatchAssembly::WholeProgram)
        Stat(PatchAssembly::wholeHoverText(picker->get_BankProg(), source));
    else
        Stat(PatchAssembly::groupHoverText(picker->Group_Type, picker->get_BankProg(), picker->get_LayerName(),
                                           source));
}

void PatchMaker::TimerSend_Action()
{
    // All three are read before the send, because the dump may change the catalogue's values and
    // the locks would then put back the new ones.
    const qint64 arp = panelValue(L::Arpeggiator), tempo = panelValue(L::Tempo), volume = panelValue(L::Volume);
    m_statH->hide();
    {
        // The guard lasts only for this block, so it is gone before the locked values are sent.
        Declarations::GonotGuard quiet;
        ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, true);
    }
    // With volume 100 before the send and 64 in the assembled program, a closed lock sends 100
    // afterwards; an open one leaves the program's 64.
    if (m_volxL->ON())
        m_volx->Par_SetValue(0, volume, true);
    if (m_arpxL->ON())
        m_arpx->Par_SetValue(0, arp, true);
    if (m_bpmxL->ON())
        m_bpmx->Par_SetValue(0, tempo, true);
}

void PatchMaker::flushPendingSend()
{
    // With no pick waiting there is nothing to send, so a close or WRITE causes no extra dump.
    if (!m_timer.isActive())
        return;
    // Stopped before sending, or the timeout would send the same program a second time.
    m_timer.stop();
    TimerSend_Action();
}

void PatchMaker::ButF_Changed(QvLBut *button)
{
    switch (button->index()) {
    case Close:
        // close() runs closeEvent, which flushes a waiting pick, and the window is then deleted
        // through WA_DeleteOnClose.
        close();
        break;
    case Write:
        // The instrument must hold the assembled program before it is asked for it.
        flushPendingSend();
        ZUV_MIDI_Module::req_DUMP_toWRITE();
        break;
    case AddToLibrary: {
        // No flush is needed: the data comes from the edit program in memory, which already holds
        // every pick.
        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        QByteArray data = edit.Data();
        NewLibrary_Module::PLIB().AddItem(data, edit.Cat());
        break;
    }
    default:
        break;
    }
}

// ---- status line ----------------------------------------------------------------------------

void PatchMaker::Stat(const QString &text)
{
    // The caption is kept even when there is no picture to draw on yet.
    Stat_Caption = text;
    if (StatPic.isNull())
        return;
    QPainter g(&StatPic);
    // The background is redrawn each time to erase the previous text. Copying the strip from its
    // own place in the panel picture makes it join the face without a seam.
    const QImage back = Resources::ParGBack();
    if (back.isNull())
        StatPic.fill(QColor(QRgb(L::Background)));
    else
        g.drawImage(QPoint(0, 0), back, L::Status);
    QFont f = font();
    f.setPixelSize(L::StatusPixels);
    g.setFont(f);
    g.setPen(QColor(QRgb(L::HintColour)));
    // Coordinates are those of the strip: its baseline 10 lands at y 496 + 10 = 506 on the face.
    g.drawText(L::StatusTextX, L::StatusBaseline, text);
    // The painter must let go of the picture before the face draws from it.
    g.end();
    m_face->update(L::Status);
}
