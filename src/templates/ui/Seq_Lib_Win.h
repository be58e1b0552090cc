#pragma once
// The "Step Sequencer Templates" window: the sequencer template store in a row grid, a SEND
// button, "Auto Send", and the sequencer's PLAY lamp. Applying a template copies its sequencer
// part into the edit program, switches the sequencer on and sends the program as one
// edit-buffer dump. The window exists once; closing it only hides it while the application
// runs. The store file "rir5seqlib.ini" is read when the window first opens and written at quit.
#include "templates/ui/TemplateWindow.h"

class OtherContainerClass;
class QLabel;
class SeqGridCont;

namespace Seq_Lib_Win {

class Window : public TemplateWindow
{
    Q_OBJECT
public:
    static constexpr int InitialWidth = 471;
    static constexpr int InitialHeight = 314;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    SeqGridCont *SeqGrid() const { return grid(); }
    OtherContainerClass *OtherPlay() const { return m_play; }
    QLabel *StaticText1() const { return m_playLabel; }

    void PreLoad_Lib();
    // The store's container, for the store file and the quit sequence.
    static QByteArray PreSave_Lib();
    void Send_sequencer();

    // Menu commands (true: handled).
    bool _EditAddCurrent_Action();
    bool _EditClearAll_Action();
    bool _EditDeleteSequence_Action();
    bool _EditCopySequence_Action();
    bool _EditPasteSequence_Action();
    bool _FileSaveSequencerTemplates_Action();
    bool _FileLoadSequencerTemplate_Action();
    bool _FileImportDURO5Sequences_Action();
    bool _LoadfromUSER_Action(int index);
    bool _LoadfromFACTORY_Action(int index);
    bool _FileExit_Action();
    bool _SequencerSend_Action();
    bool _SequencerShowSequencer_Action();

    // Seq_LibWin_ON, then the store file into the store, then the grid (once, at creation).
    void Event_Open();

    // The caption of a cell: number, name, category.
    QString SeqGrid_GetCaption(int row, int column) const { return captionOf(row, column); }

protected:
    void sendSelected() override { Send_sequencer(); }
    QColor faceFill() const override;
    void closingForGood() override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void addBank(int bank);

    OtherContainerClass *m_play = nullptr;
    QLabel *m_playLabel = nullptr;
};

// The one window, made and opened on first use (and shown then).
Window *Seq_Lib_Win();
// The main window's "Sequencer Templates": the window on screen and in front.
void ShowMe();
// The window when it exists, else null (nothing is created).
Window *existing();
// True once the window was opened in this run: only then is the store file written at quit.
bool openedThisRun();

// What the rest of the application asks of the window (wired in the application):
// the quit sequence's store: writes "rir5seqlib.ini" when the window was opened in this run
// (also while it is hidden); false when the write failed.
bool saveStoreAtQuit();
// The template loader's records, appended through the window's grid (made when needed).
void addLoadedTemplate(const QByteArray &record);
// The sequencer's play state on the window's PLAY lamp, without running the lamp's action.
void showPlayState(int value);

} // namespace Seq_Lib_Win
