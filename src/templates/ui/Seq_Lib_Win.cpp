/*
 * Runs the menu commands and the single window over the sequencer template store. Commands that
 * add, delete or clear go through the grid's SeqTemp_ calls and end with showStore(), because
 * adding a record neither shows nor redraws anything. Sending takes the selected row from
 * Seq_Module::SEQ_COL and pastes it into EVL_EDIT. Event_Open reads the store file before the grid
 * is first shown, and the quit sequence writes the store back only if that opening happened. The
 * free functions at the end share g_seqWindow and g_seqOpened with the class.
 */
#include "templates/ui/Seq_Lib_Win.h"

#include "core/Declaration_Module.h"
#include "core/Seqen_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "menus/MenuSeqTemplBar.h"
#include "menus/ui/Menus.h"
#include "menus/ui/ToolWindowMenus.h"
#include "midi/MIDI_Module.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"
#include "templates/ui/SeqGridCont.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/QvLBut.h"
#include "widgets/OneWindow.h"

#include <QLabel>
#include <QMenuBar>

namespace Seq_Lib_Win {

namespace {

Window *g_seqWindow = nullptr;
// Set in Event_Open and not cleared by the destructor, so the quit sequence can still save the
// store after the window object is gone.
bool g_seqOpened = false;

const QColor SeqBackground(0x20, 0x21, 0x24);
const QColor PlayText(0xE0, 0xE0, 0xE0);
constexpr int LabelPixels = 11;
// Program banks are numbered with the user banks first: factory menu index 2 becomes bank 18.
constexpr int UserBanks = 16;

//                         left top width height
const QRect SeqGridRect(      3,   2,  321,  244);
const QRect SeqSendRect(      339, 258, 63,  18);
const QRect SeqAutoRect(      336, 4,   15,  15);
const QRect PlayRect(      348, 45,  29,  14);
const QRect PlayLabelRect( 349, 26,  25,  15);

Seq_Module::TemplateStore seqStore()
{
    return Seq_Module::sequencerStore();
}

} // namespace

Window::Window(QWidget *parent)
    : TemplateWindow(parent)
{
    setWindowTitle(QStringLiteral("Step Sequencer Templates"));
    Menus::setMenuBar(this, MenuSeqTemplBar::MenuSeqTemplBar());
    CreateControls();
    AddMenuHandlers();
    // The menu bar has to be set by now: its height comes on top of InitialHeight, so the face
    // below keeps the full 314 pixels.
    resize(InitialWidth, InitialHeight + menuBar()->sizeHint().height());
}

Window::~Window()
{
    // Only the registered window clears the pointer; destroying another instance leaves existing()
    // as it was.
    if (g_seqWindow == this)
        g_seqWindow = nullptr;
    Seqen_Module::Seq_LibWin_ON = false;
}

void Window::CreateControls()
{
    // Made as a child of face() because its rectangle is in face coordinates; grid() returns null
    // until this call has run.
    placeControls(new SeqGridCont(face()), SeqGridRect, SeqSendRect, SeqAutoRect);

    m_play = new OtherContainerClass(face());
    m_play->move(PlayRect.topLeft());
    m_play->setToolTip(QStringLiteral("Play"));
    m_play->Make_Play_Cnt();

    m_playLabel = new QLabel(QStringLiteral("Play"), face());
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
    ToolWindowMenus::addSequencerTransport(this);
}

void Window::Event_Open()
{
    Seqen_Module::Seq_LibWin_ON = true;
    g_seqOpened = true;
    // The store is filled first, since showStore() decides between showing and hiding the grid by
    // what the store holds at that moment.
    PreLoad_Lib();
    grid()->showStore();
}

// ---- commands -----------------------------------------------------------------------------

void Window::Send_sequencer()
{
    if (!gridShown())
        return;
    const int r = grid()->Row;
    // Row starts at -1, so the index is checked against the store before SEQ_COL is read with it.
    if (!seqStore().has(r))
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
    // SeqTemp_Add refuses a block that is not a whole record; that result is dropped here, and the
    // true returned to the menu means handled, not added.
    grid()->SeqTemp_Add(Declaration_Module::EVL_EDIT.Data());
    grid()->showStore();
    return true;
}

bool Window::_EditCopySequence_Action()
{
    if (gridShown() && seqStore().has(grid()->Row)) {
        Seq_Module::SEQ_COL[grid()->Row].Copy_Sequencer_Data();
        grid()->showStore();
    }
    return true;
}

bool Window::_EditPasteSequence_Action()
{
    if (!Declaration_Module::SEQ_COPY.OK())
        return true;
    // The copy is appended as the last template, whatever row is selected.
    grid()->SeqTemp_Add(Declaration_Module::SEQ_COPY.Data());
    grid()->showStore();
    return true;
}

bool Window::_EditDeleteSequence_Action()
{
    grid()->SeqTemp_Delete();
    grid()->showStore();
    return true;
}

bool Window::_EditClearAll_Action()
{
    grid()->SeqTemp_Reset();
    grid()->showStore();
    return true;
}

bool Window::_FileLoadSequencerTemplate_Action()
{
    Files_Module::F_LOAD(Files_Module::KindSeqTemplates, QString(), 0, 0);
    grid()->showStore();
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
    grid()->showStore();
    return true;
}

void Window::addBank(int bank)
{
    // Sixteen appends behind the existing templates, then a single showStore() for all of them.
    for (int p = 0; p < 16; ++p)
        grid()->SeqTemp_Add(Declaration_Module::RA5_PROG(bank, p).Data());
    grid()->showStore();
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
    // close() ends in TemplateWindow::closeEvent, which hides the window while the application
    // runs, so this command does not destroy it.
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

// ---- painting, store file -------------------------------------------------------------------

QColor Window::faceFill() const
{
    return SeqBackground;
}


void Window::PreLoad_Lib()
{
    TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::SequencerStoreName),
                            [](const QByteArray &data) { return ZUV_FileL_Module::Load_Sequencer_Templates(data); });
}

QByteArray Window::PreSave_Lib()
{
    return ZUV_FileL_Module::Save_Sequencer_Templates();
}

void Window::closingForGood()
{
    Seqen_Module::Seq_LibWin_ON = false;
}

// ---- the one window -------------------------------------------------------------------------

Window *Seq_Lib_Win()
{
    return OneWindow::make(g_seqWindow);
}

Window *existing()
{
    return g_seqWindow;
}

bool openedThisRun()
{
    return g_seqOpened;
}

bool saveStoreAtQuit()
{
    // Without an opening the file was never read into the store, so writing now would replace the
    // saved templates with a store that lacks them; skipping counts as success.
    if (!g_seqOpened)
        return true;
    return TemplateStoreFile::save(QString::fromLatin1(TemplateStoreFile::SequencerStoreName), Window::PreSave_Lib(),
                                   false);
}

void addLoadedTemplate(const QByteArray &record)
{
    // Seq_Lib_Win() may create the window here, and its opening reads the store file first, so the
    // record lands behind the saved templates. The caller still has to call showStore().
    Seq_Lib_Win()->SeqGrid()->SeqTemp_Add(record);
}

void showPlayState(int value)
{
    // existing() rather than Seq_Lib_Win(): a change of play state must not bring up a window that
    // was not asked for.
    Window *w = existing();
    if (!w)
        return;
    if (OtherHostedControl *lamp = w->OtherPlay()->oControl())
        lamp->setValue(value, false);
    w->OtherPlay()->update();
}

void ShowMe()
{
    OneWindow::bringForward(Seq_Lib_Win());
}

} // namespace Seq_Lib_Win
