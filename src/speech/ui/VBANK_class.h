#pragma once
// The speech-mode bank manager (the main window's V_BANK): the list of the 32 banks, the 16
// programs of the current bank and the EDIT button on the left, the library's current category
// on the right, worked from the keyboard and spoken. The arrows, category boxes, switches and
// the category list exist as on the bank manager window but lie hidden or out of view.
//
// The controls are created in one fixed order (VBANKForm.cpp, also the tab order) and each
// event is answered by the container's handler named after the control and the event
// (VBANKHandlers.cpp; the category boxes' and rename field's are shared with the bank manager
// window, BankCategoryBoxes). The container's own events, layout, displays and commands are in
// VBANK_class.cpp. The bank menus' commands are the main window's, working on PrgGrid and
// LibGrid; the view registers only the few names the main window lacks.
#include "library/ui/BankCategoryBoxes.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class ArrowButton;
class Bank_V_Select;
class CatBox_Class;
class Cat_V_Select;
class LedCheckClassLb;
class ListBox_ProgLib_Class;
class ListBox_Prog_Class;
class QLabel;
class QLineEdit;
class QPushButton;
class VButton_Class;

class VBANK_class : public QWidget, public BankCategoryBoxes<VBANK_class>
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1068;
    static constexpr int kHeight = 760;
    static constexpr int kCatBoxes = 30;
    static constexpr int kUsedCatBoxes = 16;

    // What the view asks of the windows above it; an empty hook does nothing.
    struct Hooks
    {
        std::function<void(const QString &name)> editorsListMenu; // "Piano", "Pad"
        std::function<void(qint64 cat, const QString &name)> setBrowserCategoryCaption;
        std::function<void()> openUserGuide;
        std::function<void(int mode)> viewMode; // the program lists' look, 0 to 2
    };
    static Hooks &hooks();

    explicit VBANK_class(QWidget *parent = nullptr);
    ~VBANK_class() override;

    // ---- Control accessors (the container keeps owning them) ----
    Bank_V_Select *BankSel_List() const { return m_bankSel; }
    ListBox_Prog_Class *PrgGrid() const { return m_prgGrid; }
    VButton_Class *PushEdit() const { return m_pushEdit; }
    Cat_V_Select *CatSel_List() const { return m_catSel; }
    ListBox_ProgLib_Class *LibGrid() const { return m_libGrid; }
    QTimer *TimerReq() { return &m_timerReq; }
    QLabel *Stat() const { return m_stat; }
    QPushButton *but_ARROW_LibtoCatx() const { return m_arrowLibToCat; }
    ArrowButton *but_ARROW_toLib() const { return m_arrowToLib; }
    ArrowButton *but_ARROW_toBank() const { return m_arrowToBank; }
    QLabel *CurCLab() const { return m_curCLab; }
    CatBox_Class *CatBox(int index) const;
    QLabel *NotifyT() const { return m_notifyT; }
    QLineEdit *CatText() const { return m_catText; }
    LedCheckClassLb *AutoLAA() const { return m_autoLAA; }
    LedCheckClassLb *AutoBLD() const { return m_autoBLD; }
    // Every control in creation order (the timer excluded).
    const QList<QWidget *> &controls() const { return m_controls; }

    qint64 CatToChange = 0;

    // ---- Control handlers (VBANKHandlers.cpp) ----
    void BankSel_List_Action(int bank);
    bool BankSel_List_KeyDown(const QString &key);
    bool PrgGrid_isAUTO();
    void PrgGrid_MouseEnter();
    void PrgGrid_GotFocus();
    bool PrgGrid_KeyDown(const QString &key);
    void PushEdit_GotFocus();
    bool PushEdit_KeyDown(const QString &key);
    void PushEdit_Action();
    void CatSel_List_Action(int category);
    bool LibGrid_isAUTO();
    qint64 LibGrid_getParentHeight();
    qint64 LibGrid_getCurProgram();
    void LibGrid_MouseEnter();
    void LibGrid_ChangeCategory();
    void LibGrid_GotFocus();
    void but_ARROW_LibtoCatx_Action();
    void but_ARROW_toLib_Action();
    void but_ARROW_toBank_Action();
    void NotifyT_MouseEnter();
    void AutoLAA_OpenMe();
    void AutoLAA_Clicked();
    void AutoBLD_OpenMe();

    // ---- Container events ----
    // Open runs once, when the view is first shown: the form's places hold until then.
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void Event_Resized();
    bool Event_KeyDown(const QString &key);

    // ---- Operations ----
    void DISPLAY_BANK();
    void DISPLAY_CATS();
    void ResizeMe();
    void Add_FromBankToLib();
    void CopyFromTopToLib();
    bool Bank_Warning();
    // New Bank on the current bank: true when its programs were reset.
    bool NewBank();

    // ---- The menu names the main window does not serve ----
    bool _Help_HelpOnLine_Action();
    bool _Options_Piano_Action();
    bool _Options_XYPad_Action();
    bool _ViewExpanded_Action();
    bool _ViewNameOnly_Action();
    bool _ViewNamesandCategory_Action();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class BankCategoryBoxes<VBANK_class>;
    // After a category was renamed: what else this window tells of it.
    void categoryRenamed(qint64 cat, const QString &name);
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void makeCatBox(int index);
    void AddMenuHandlers();

    Bank_V_Select *m_bankSel = nullptr;
    ListBox_Prog_Class *m_prgGrid = nullptr;
    VButton_Class *m_pushEdit = nullptr;
    Cat_V_Select *m_catSel = nullptr;
    ListBox_ProgLib_Class *m_libGrid = nullptr;
    QTimer m_timerReq;
    QLabel *m_stat = nullptr;
    QPushButton *m_arrowLibToCat = nullptr;
    ArrowButton *m_arrowToLib = nullptr;
    ArrowButton *m_arrowToBank = nullptr;
    QLabel *m_curCLab = nullptr;
    std::array<CatBox_Class *, kCatBoxes> m_catBox{};
    QLabel *m_notifyT = nullptr;
    QLineEdit *m_catText = nullptr;
    LedCheckClassLb *m_autoLAA = nullptr;
    LedCheckClassLb *m_autoBLD = nullptr;
    QList<QWidget *> m_controls;
    QColor m_background;
    bool m_opened = false;
};
