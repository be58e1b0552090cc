#pragma once
// The "Program Bank Manager": one bank of the bank memory on the left (32 bank-select buttons
// above the list of the current bank's 16 programs, with Load, Save, Receive and Transmit), the
// library on the right (16 category boxes, the current category's programs and the library's
// file buttons), and two arrows between them. One window per process (P_BANK::P_BANK()); its
// close box only hides it, so its lists, switches and category keep their state until quit.
//
// The controls are created in one fixed order (P_BANKForm.cpp, which is also the tab order)
// and each event is answered by the window's handler named after the control and the event
// (P_BANKHandlers.cpp). The window's own events, layout and displays are in P_BANK.cpp.
#include "library/ui/BankCategoryBoxes.h"
#include "library/ui/CatBox_Class.h"
#include "widgets/QvLBut.h"

#include <QMainWindow>
#include <QTimer>
#include <array>

class ArrowButton;
class LedCheckClassLb;
class ListBox_ProgLib_Class;
class ListBox_Prog_Class;
class QLabel;
class QLineEdit;
class QPushButton;

namespace P_BANK {

// Bank-select button i shows bank i.
class ButB : public QvLBut
{
    Q_OBJECT
public:
    ButB(int index, QWidget *parent);
};

// Category box i shows library category i.
class CatBox : public CatBox_Class
{
    Q_OBJECT
public:
    CatBox(int index, QWidget *parent);
};

class Window : public QMainWindow, public BankCategoryBoxes<Window>
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1068;
    static constexpr int kHeight = 760;
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 200;
    static constexpr int kMaxSize = 32000;
    static constexpr int kBankButtons = 32;
    static constexpr int kCatBoxes = 30;
    static constexpr int kShownCatBoxes = 16;
    static constexpr int kControls = 85;

    Window();
    ~Window() override;

    // Control accessors (the window keeps owning them).
    QTimer *TimerReq() { return &m_timerReq; }
    QLabel *Stat() const { return m_stat; }
    ListBox_ProgLib_Class *LibGrid() const { return m_libGrid; }
    ListBox_Prog_Class *PrgGrid() const { return m_prgGrid; }
    QPushButton *but_ARROW_LibtoCatx() const { return m_arrowLibToCat; }
    QvLBut *ButB(int index) const;
    QvLBut *but_Bank_LOAD() const { return m_bankLoad; }
    QvLBut *but_Bank_SAVE() const { return m_bankSave; }
    QvLBut *but_Bank_REC() const { return m_bankRec; }
    QvLBut *but_Bank_TRAN() const { return m_bankTran; }
    QvLBut *but_Lib_LOAD() const { return m_libLoad; }
    QvLBut *but_Lib_AddCur() const { return m_libAddCur; }
    QvLBut *but_Lib_NEW() const { return m_libNew; }
    QvLBut *PushEdL() const { return m_pushEdL; }
    QvLBut *PushEdB() const { return m_pushEdB; }
    QvLBut *but_Lib_SAVE() const { return m_libSave; }
    QvLBut *but_Lib_IMPORT() const { return m_libImport; }
    LedCheckClassLb *AutoBLD() const { return m_autoBLD; }
    LedCheckClassLb *AutoLAA() const { return m_autoLAA; }
    ArrowButton *but_ARROW_toLib() const { return m_arrowToLib; }
    ArrowButton *but_ARROW_toBank() const { return m_arrowToBank; }
    QLabel *CurCLab() const { return m_curCLab; }
    CatBox_Class *CatBox(int index) const;
    QLabel *NotifyT() const { return m_notifyT; }
    QLineEdit *CatText() const { return m_catText; }
    // The content area the controls stand on (the window's size without its menu bar).
    QWidget *face() const { return m_face; }
    // Every control in creation order (the timer excluded).
    const QList<QWidget *> &controls() const { return m_controls; }

    qint64 CatToChange = 0;

    // ---- Operations ----
    void DISPLAY_BANK();
    void DISPLAY_CATS();
    void ResizeMe();
    void ShowMe();
    void Add_FromBankToLib();
    // The content area's size; the window's own parts (the menu bar) keep theirs.
    void setContentSize(int width, int height);

    // ---- Menu commands (P_BANKMenus.cpp): true when the command was handled ----
    bool _File_LoadAll_Action();
    bool _File_SaveAll_Action();
    bool _File_LoadSysexFile_Action();
    bool _File_SaveAllBanksasSysexFile_Action();
    bool _File_LoadFactoryPresets_Action();
    bool _File_ProgramBanks_Action();
    bool _File_PhantomProgramBanks_Action();
    bool _File_Quit_Action();
    bool _Bank_Copy_Action();
    bool _Bank_Paste_Action();
    bool _Bank_Rename_Action();
    bool _Bank_Initialize_Action();
    bool _Bank_EditProgramFromBank_Action();
    bool _Bank_NewBank_Action();
    bool _Bank_LoadUserBank_Action();
    bool _Bank_SaveUserBank_Action();
    bool _Bank_Search_Action();
    bool _Librarian_Copy_Action();
    bool _Librarian_Paste_Action();
    bool _Librarian_Cut_Action();
    bool _Librarian_Delete_Action();
    bool _Librarian_EditProgramFromLib_Action();
    bool _Librarian_Rename_Action();
    bool _Librarian_New_Action();
    bool _Librarian_ClearCategory_Action();
    bool _Librarian_LoadFile_Action();
    bool _Librarian_Save_Action();
    bool _Librarian_LoadSingleProgram_Action();
    bool _Librarian_LoadFromUserBank_Action();
    bool _Librarian_AddTopOffspring_Action();
    bool _MIDI_MidiSetup_Action();
    bool _MIDI_GlobalSettings_Action();
    bool _MIDI_ReceiveUserBank_Action();
    bool _MIDI_TransmitUserBank_Action();
    bool _SequencerSequencerRecord_Action();
    bool _SequencerArpOnOff_Action();
    bool _Generator_Genetics_Action();
    bool _Generator_Morpher_Action();
    bool _ViewExpanded_Action();
    bool _ViewNameOnly_Action();
    bool _ViewNamesandCategory_Action();
    bool _Options_Piano_Action();
    bool _Options_XYPad_Action();
    bool _Help_About_Action();
    bool _Help_HelpOnLine_Action();
    bool _HelpEditorHomePage_Action();
    bool _Help_OSUpdate_Action();
    bool _SequencerSequencerPlay_Action(int index);
    // The library gets the generator's top offspring (current category), then the window shows.
    void CopyFromTopToLib();
    // New Bank's save step after its question: true to go on, which needs a real save after "&OK".
    bool Bank_Warning();

    // ---- Control handlers (P_BANKHandlers.cpp) ----
    bool LibGrid_isAUTO();
    qint64 LibGrid_getParentHeight();
    qint64 LibGrid_getCurProgram();
    void LibGrid_MouseEnter();
    void LibGrid_ChangeCategory();
    bool PrgGrid_isAUTO();
    void PrgGrid_MouseEnter();
    void but_ARROW_LibtoCatx_Action();
    void ButB_Changed(QvLBut *button);
    void ButB_OpenMe(QvLBut *button);
    void but_Bank_LOAD_Changed();
    void but_Bank_SAVE_Changed();
    void but_Bank_REC_Changed();
    void but_Bank_TRAN_Changed();
    void but_Lib_LOAD_Changed();
    void but_Lib_AddCur_Changed();
    void but_Lib_NEW_Changed();
    void PushEdL_Changed();
    void PushEdB_Changed();
    void but_Lib_SAVE_Changed();
    void but_Lib_IMPORT_Changed();
    void AutoBLD_OpenMe();
    void AutoLAA_OpenMe();
    void AutoLAA_Clicked();
    void but_ARROW_toLib_Action();
    void but_ARROW_toBank_Action();
    void NotifyT_MouseEnter();
    // The rows of a category box's menu (positions 0..8, empty where a row is absent).
    QStringList categoryMenuRows(int cat) const;

protected:
    // Window events.
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class BankCategoryBoxes<Window>;
    // After a category was renamed: what else this window tells of it.
    void categoryRenamed(qint64 cat, const QString &name);
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void AddMenuHandlers();
    void makeButB(int index);
    void makeCatBox(int index);
    QvLBut *makeButton(const QRect &geometry, void (Window::*changed)(), const QString &caption, bool setCaption);
    void openControls();
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void Event_Close();
    void Event_KeyDown(const QString &key);
    QColor m_background;

    QWidget *m_face = nullptr;
    QTimer m_timerReq;
    QLabel *m_stat = nullptr;
    ListBox_ProgLib_Class *m_libGrid = nullptr;
    ListBox_Prog_Class *m_prgGrid = nullptr;
    QPushButton *m_arrowLibToCat = nullptr;
    std::array<QvLBut *, kBankButtons> m_butB{};
    QvLBut *m_bankLoad = nullptr;
    QvLBut *m_bankSave = nullptr;
    QvLBut *m_bankRec = nullptr;
    QvLBut *m_bankTran = nullptr;
    QvLBut *m_libLoad = nullptr;
    QvLBut *m_libAddCur = nullptr;
    QvLBut *m_libNew = nullptr;
    QvLBut *m_pushEdL = nullptr;
    QvLBut *m_pushEdB = nullptr;
    QvLBut *m_libSave = nullptr;
    QvLBut *m_libImport = nullptr;
    LedCheckClassLb *m_autoBLD = nullptr;
    LedCheckClassLb *m_autoLAA = nullptr;
    ArrowButton *m_arrowToLib = nullptr;
    ArrowButton *m_arrowToBank = nullptr;
    QLabel *m_curCLab = nullptr;
    std::array<CatBox_Class *, kCatBoxes> m_catBox{};
    QLabel *m_notifyT = nullptr;
    QLineEdit *m_catText = nullptr;
    QList<QWidget *> m_controls;
    bool m_opened = false;

    friend class Face;
};

// The bank manager, created (visible) on first use.
Window &P_BANK();
// The window when it exists, else null (creates nothing).
Window *instance();

} // namespace P_BANK
