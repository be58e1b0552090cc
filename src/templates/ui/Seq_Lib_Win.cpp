#include "templates/ui/Seq_Lib_Win.h"

#include "core/Declaration_Module.h"
#include "core/Seqen_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "menus/MenuSeqTemplBar.h"
#include "menus/ui/Menus.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"
#include "templates/ui/SeqGridCont.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/QvLBut.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>

namespace Seq_Lib_Win {

namespace {

Window *g_window = nullptr;
bool g_opened = false;

const QColor Background(0x20, 0x21, 0x24);
const QColor LabelText(0xFF, 0xFF, 0xFF);
const QColor PlayText(0xE0, 0xE0, 0xE0);
constexpr int MinimumWidth = 414;
constexpr int MinimumHeight = 100;
constexpr int LabelPixels = 11;
constexpr int SendStyle = 202;
constexpr int UserBanks = 16;

//                         left top width height
const QRect GridRect(      3,   2,  321,  244);
const QRect SendRect(      339, 258, 63,  18);
const QRect AutoRect(      336, 4,   15,  15);
const QRect PlayRect(      348, 45,  29,  14);
const QRect PlayLabelRect( 349, 26,  25,  15);

Seq_Module::TemplateStore store()
{
    return Seq_Module::sequencerStore();
}

// The drawn content below the menu bar; it follows the window's size.
class Face : public QWidget
{
public:
    explicit Face(Window *window)
        : QWidget(window)
        , m_window(window)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_window->paintFace(g);
    }
    void resizeEvent(QResizeEvent *) override { m_window->ResizeMe(); }

private:
    Window *m_window;
};

} // namespace

Window::Window(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Step Sequencer Templates"));
    m_face = new Face(this);
    setCentralWidget(m_face);
    m_face->setMinimumSize(MinimumWidth, MinimumHeight);
    Menus::setMenuBar(this, MenuSeqTemplBar::MenuSeqTemplBar());
    CreateControls();
    AddMenuHandlers();
    resize(InitialWidth, InitialHeight + menuBar()->sizeHint().height());
}

Window::~Window()
{
    if (g_window == this)
        g_window = nullptr;
    Seqen_Module::Seq_LibWin_ON = false;
}

void Window::CreateControls()
{
    m_grid = new SeqGridCont(m_face);
    m_grid->setGeometry(GridRect);
    m_grid->hide();
    m_grid->open();
    m_grid->GetCaption = [this](int row, int column) { return SeqGrid_GetCaption(row, column); };
    connect(m_grid, &SeqGridCont::ValueChanged, this, &Window::SeqGrid_ValueChanged);

    m_send = new QvLBut(m_face);
    m_send->setGeometry(SendRect);
    connect(m_send, &QvLBut::OpenMe, m_send,
            [this] { m_send->SetMe(QStringLiteral("SEND"), QvLBut::CommandRaisesChanged, SendStyle); });
    connect(m_send, &QvLBut::Changed, this, &Window::Send_sequencer);
    m_send->open();

    m_auto = new QCheckBox(m_face);
    m_auto->setGeometry(AutoRect);
    connect(m_auto, &QCheckBox::clicked, this, &Window::CheckAuto_Action);

    m_play = new OtherContainerClass(m_face);
    m_play->move(PlayRect.topLeft());
    m_play->setToolTip(QStringLiteral("Play"));
    m_play->Make_Play_Cnt();

    m_playLabel = new QLabel(QStringLiteral("Play"), m_face);
    m_playLabel->setGeometry(PlayLabelRect);
    m_playLabel->setAlignment(Qt::AlignCenter);
    QFont f = m_playLabel->font();
    f.setPixelSize(LabelPixels);
    m_playLabel->setFont(f);
    m_playLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(PlayText.name()));
}

void Window::AddMenuHandlers()
{
    Menus::addHandler(this, QStringLiteral("EditAddCurrent"), &Window::_EditAddCurrent_Action);
    Menus::addHandler(this, QStringLiteral("EditClearAll"), &Window::_EditClearAll_Action);
    Menus::addHandler(this, QStringLiteral("EditDeleteSequence"), &Window::_EditDeleteSequence_Action);
    Menus::addHandler(this, QStringLiteral("EditCopySequence"), &Window::_EditCopySequence_Action);
    Menus::addHandler(this, QStringLiteral("EditPasteSequence"), &Window::_EditPasteSequence_Action);
    Menus::addHandler(this, QStringLiteral("FileSaveSequencerTemplates"), &Window::_FileSaveSequencerTemplates_Action);
    Menus::addHandler(this, QStringLiteral("FileLoadSequencerTemplate"), &Window::_FileLoadSequencerTemplate_Action);
    Menus::addHandler(this, QStringLiteral("FileImportDURO5Sequences"), &Window::_FileImportDURO5Sequences_Action);
    Menus::addIndexHandler(this, QStringLiteral("LoadfromUSER"), &Window::_LoadfromUSER_Action);
    Menus::addIndexHandler(this, QStringLiteral("LoadfromFACTORY"), &Window::_LoadfromFACTORY_Action);
    Menus::addHandler(this, QStringLiteral("FileExit"), &Window::_FileExit_Action);
    Menus::addHandler(this, QStringLiteral("SequencerSend"), &Window::_SequencerSend_Action);
    Menus::addHandler(this, QStringLiteral("SequencerShowSequencer"), &Window::_SequencerShowSequencer_Action);
    Menus::addIndexHandler(this, QStringLiteral("SequencerSequencerPlay"), &Window::_SequencerSequencerPlay_Action);
    Menus::addHandler(this, QStringLiteral("SequencerSequencerRecord"), &Window::_SequencerSequencerRecord_Action);
}

void Window::Event_Open()
{
    Seqen_Module::Seq_LibWin_ON = true;
    g_opened = true;
    PreLoad_Lib();
    m_grid->showStore();
}

bool Window::gridShown() const
{
    return !m_grid->isHidden() && store().count > 0;
}

// ---- controls -----------------------------------------------------------------------------

QString Window::SeqGrid_GetCaption(int row, int column) const
{
    if (!store().has(row))
        return {};
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return Seq_Module::SEQ_COL[row].nameText();
    case 2:
        return Seq_Module::SEQ_COL[row].Category();
    default:
        return {};
    }
}

void Window::SeqGrid_ValueChanged(int)
{
    if (AutoSend)
        Send_sequencer();
}

void Window::CheckAuto_Action()
{
    AutoSend = !AutoSend;
    m_send->setVisible(!AutoSend);
}

// ---- commands -----------------------------------------------------------------------------

void Window::Send_sequencer()
{
    if (!gridShown())
        return;
    const int r = m_grid->Row;
    if (!store().has(r))
        return;
    Declaration_Module::EVL_EDIT.Paste_Sequencer(Seq_Module::SEQ_COL[r], true, true, true);
    if (MIDI_Module::Value_SeqPlay == 1) {
        // Playback restarts with the new sequence.
        MIDI_Module::Value_SeqPlay = 0;
        MIDI_Module::Toggle_SeqPlay();
    }
}

bool Window::_EditAddCurrent_Action()
{
    m_grid->SeqTemp_Add(Declaration_Module::EVL_EDIT.Data());
    m_grid->showStore();
    return true;
}

bool Window::_EditCopySequence_Action()
{
    if (gridShown() && store().has(m_grid->Row)) {
        Seq_Module::SEQ_COL[m_grid->Row].Copy_Sequencer_Data();
        m_grid->showStore();
    }
    return true;
}

bool Window::_EditPasteSequence_Action()
{
    if (!Declaration_Module::SEQ_COPY.OK())
        return true;
    m_grid->SeqTemp_Add(Declaration_Module::SEQ_COPY.Data());
    m_grid->showStore();
    return true;
}

bool Window::_EditDeleteSequence_Action()
{
    m_grid->SeqTemp_Delete();
    m_grid->showStore();
    return true;
}

bool Window::_EditClearAll_Action()
{
    m_grid->SeqTemp_Reset();
    m_grid->showStore();
    return true;
}

bool Window::_FileLoadSequencerTemplate_Action()
{
    Files_Module::F_LOAD(Files_Module::KindSeqTemplates, QString(), 0, 0);
    m_grid->showStore();
    return true;
}

bool Window::_FileSaveSequencerTemplates_Action()
{
    Files_Module::F_SAVE(Files_Module::KindSeqTemplates, QString(), 0, QByteArray());
    return true;
}

bool Window::_FileImportDURO5Sequences_Action()
{
    Files_Module::F_LOAD(Files_Module::KindDuro5SeqTemplates, QString(), 0, 0);
    m_grid->showStore();
    return true;
}

void Window::addBank(int bank)
{
    for (int p = 0; p < 16; ++p)
        m_grid->SeqTemp_Add(Declaration_Module::RA5_PROG(bank, p).Data());
    m_grid->showStore();
}

bool Window::_LoadfromUSER_Action(int index)
{
    addBank(index);
    return true;
}

bool Window::_LoadfromFACTORY_Action(int index)
{
    addBank(index + UserBanks);
    return true;
}

bool Window::_FileExit_Action()
{
    close();
    return true;
}

bool Window::_SequencerSend_Action()
{
    Send_sequencer();
    return true;
}

bool Window::_SequencerShowSequencer_Action()
{
    P3_FunctionsModule::ShowSequencer();
    return true;
}

bool Window::_SequencerSequencerPlay_Action(int)
{
    MIDI_Module::Toggle_SeqPlay();
    return true;
}

bool Window::_SequencerSequencerRecord_Action()
{
    MIDI_Module::Toggle_Record();
    return true;
}

// ---- layout, painting, store file ------------------------------------------------------------

void Window::ResizeMe()
{
    if (!m_grid || m_grid->RowHeight <= 0)
        return;
    m_grid->hide();
    const int rows = static_cast<int>(static_cast<double>(m_face->height() - m_grid->y()) / m_grid->RowHeight);
    m_grid->resize(m_grid->width(), qMax(0, rows) * m_grid->RowHeight);
    m_grid->showStore();
    m_send->move(m_send->x(), m_grid->y() + m_grid->height() - m_send->height());
}

void Window::paintFace(QPainter &g) const
{
    g.fillRect(QRect(QPoint(0, 0), m_face->size()), Background);
    QFont f = g.font();
    f.setFamily(QStringLiteral("System"));
    f.setPixelSize(LabelPixels);
    g.setFont(f);
    g.setPen(LabelText);
    g.drawText(QPoint(m_auto->x() + 20, m_auto->y() + 12), QStringLiteral("Auto Send"));
}

void Window::PreLoad_Lib()
{
    TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::SequencerStoreName),
                            [](const QByteArray &data) { ZUV_FileL_Module::Load_Sequencer_Templates(data); });
}

QByteArray Window::PreSave_Lib()
{
    return ZUV_FileL_Module::Save_Sequencer_Templates();
}

// ---- window events ------------------------------------------------------------------------------

void Window::closeEvent(QCloseEvent *event)
{
    // While the application runs a close only hides the window; the store stays in memory
    // and is written at quit.
    if (QCoreApplication::closingDown()) {
        Seqen_Module::Seq_LibWin_ON = false;
        event->accept();
        return;
    }
    hide();
    event->ignore();
}

void Window::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
    QMainWindow::changeEvent(event);
}

void Window::keyPressEvent(QKeyEvent *event)
{
    if (Key_Piano_Module::isShortcut(event->text(), true))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

// ---- the one window -------------------------------------------------------------------------

Window *Seq_Lib_Win()
{
    if (!g_window) {
        g_window = new Window;
        g_window->show();
        g_window->Event_Open();
    }
    return g_window;
}

Window *existing()
{
    return g_window;
}

bool openedThisRun()
{
    return g_opened;
}

bool saveStoreAtQuit()
{
    if (!g_opened)
        return true;
    return TemplateStoreFile::save(QString::fromLatin1(TemplateStoreFile::SequencerStoreName), Window::PreSave_Lib(),
                                   false);
}

void addLoadedTemplate(const QByteArray &record)
{
    Seq_Lib_Win()->SeqGrid()->SeqTemp_Add(record);
}

void showPlayState(int value)
{
    Window *w = existing();
    if (!w)
        return;
    if (OtherHostedControl *lamp = w->OtherPlay()->oControl())
        lamp->setValue(value, false);
    w->OtherPlay()->update();
}

void ShowMe()
{
    Window *w = Seq_Lib_Win();
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace Seq_Lib_Win
