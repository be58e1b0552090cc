#pragma once
// The "Save As SysEx File" window: the user chooses any of the 32 banks of the bank memory with
// the bank buttons (pressed = chosen), looks at the bank switched on last, copies or auditions its
// programs, and "Save Selected Banks" writes the chosen banks as one raw SysEx file of program
// dumps (banks in rising order, programs 0..15, each with its own bank and program bytes).
// It works on the bank memory alone and never writes it.
//
// PstSaver::PstSaver() is the accessor of the one window; the main window's command calls
// PstSaver::PstSaver().ShowMe().
#include "core/QVL_PROGRAM.h"
#include "transfer/ui/BankWindow.h"
#include "transfer/ui/PstLoaderControls.h"

#include <array>

class List_BoxClass;
class QLabel;
class QPushButton;
class QTableWidget;

namespace PstSaver {

class Window;

Window &PstSaver();
Window *instance();

class Window : public BankWindow
{
    Q_OBJECT
public:
    static constexpr int Width = 526;
    static constexpr int Height = 680;
    static constexpr int MinWidth = 500;

    Window();

    void ShowMe();
    void button_Source(int bank);
    void display_Content(int bank);
    void CopyFrom_Bank(int bank);
    // The whole file of the chosen banks; empty when none is chosen or a program is not whole.
    QByteArray chosenBanksData(bool *incomplete = nullptr) const;
    void ButClose_Action();
    bool LDbank_MouseDown(int x, int y, bool contextual);
    // The programs of `bank` at the rows selected in the contents list, in row order.
    QList<QVL_PROGRAM> selectedPrograms(int bank) const;

    PstLoaderControls::PushL *PushL(int i) const { return m_pushL.at(i); }
    PstLoaderControls::NoP *NoP(int i) const { return m_noP.at(i); }
    List_BoxClass *LDbank() const { return m_ldBank; }
    QTableWidget *ContList() const { return m_contList; }
    QLabel *StatC() const { return m_statC; }
    QPushButton *ButClose() const { return m_butClose; }

protected:
    bool contentsMouseDown(int x, int y, bool contextual) override { return LDbank_MouseDown(x, y, contextual); }

private:
    void reset_ALL();

    std::array<PstLoaderControls::PushL *, 32> m_pushL{};
    std::array<PstLoaderControls::NoP *, 32> m_noP{};
    List_BoxClass *m_ldBank = nullptr;
    QTableWidget *m_contList = nullptr;
    QLabel *m_statC = nullptr;
    QPushButton *m_butClose = nullptr;
    int m_shownBank = -1;
};

} // namespace PstSaver
