#pragma once
// The "Bank Loader" window: where banks read from files arrive. Its loads fill the 32 staging
// banks (Transmit_Support), list the filled ones (summary list, source buttons with their program
// counts), show the programs of a chosen source bank (contents list: copy to the library's copy
// buffer, audition), and send a chosen source to a chosen bank of the instrument ("SEND") or every
// loaded bank back to its own number ("Send to Original Locations") through the transmit window.
// Its File menu (MenuPst) loads further files into it; its Quit closes the loader only.
//
// PstLoader::PstLoader() is the accessor of the one window, made on first use.
#include "core/QVL_PROGRAM.h"
#include "transfer/ui/BankWindow.h"
#include "transfer/ui/PstLoaderControls.h"
#include "widgets/StatusLine.h"

#include <QByteArray>
#include <QList>
#include <array>

class List_BoxClass;
class QLabel;
class QPushButton;
class QTableWidget;

namespace PstLoader {

class Window;

// The open loader window, or a new one (built, shown, its rows placed).
Window &PstLoader();
// The window when it exists, else null.
Window *instance();

class Window : public BankWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView NotFound{"No RIR-5 Programs Data found in this file!"};

    Window();
    ~Window() override;

    qint64 source_Bank = -1;
    qint64 destin_Bank = -1;

    // ---- loads (the file loaders, the factory presets) --------------------------------------
    // Places the 4695-byte dumps by their own bank and slot bytes; start is -1 from every caller.
    void Load_SysexToBanks(const QList<QByteArray> &messages, const QString &name, int start);
    // Places whole 65,536-byte banks from staging bank 0 on; with exactly one bank loaded and a
    // start bank 0..31, staging bank 0 becomes the source and the start bank the destination.
    void Load_BanksToBanks(const QByteArray &data, const QString &name, int start);

    // ---- choice and sending ---------------------------------------------------------------
    void button_Source(int bank);
    void button_Destination(int bank);
    void Send_Bank(int source, int destination);
    void Send_All();
    void display_Content(int bank);
    void CopyFrom_Bank(int bank);
    // The programs of staging bank `bank` whose rows are selected in the contents list, in row
    // order; a row of an absent slot gives nothing (the copy buffer takes whole programs only).
    QList<QVL_PROGRAM> selectedPrograms(int bank) const;

    // ---- controls -------------------------------------------------------------------------
    PstLoaderControls::PushL *PushL(int i) const { return m_pushL.at(i); }
    PstLoaderControls::PushA *PushA(int i) const { return m_pushA.at(i); }
    PstLoaderControls::NoP *NoP(int i) const { return m_noP.at(i); }
    List_BoxClass *LDbank() const { return m_ldBank; }
    QTableWidget *ContList() const { return m_contList; }
    StatusLine *StatC() const { return m_statC; }
    QLabel *StaticText1() const { return m_static[0]; }
    QLabel *StaticText2() const { return m_static[1]; }
    QLabel *StaticText3() const { return m_static[2]; }
    QPushButton *PushSend() const { return m_pushSend; }
    QPushButton *PushAll() const { return m_pushAll; }
    QPushButton *ButClose() const { return m_butClose; }
    // Every control in creation (= tab) order.
    const QList<QWidget *> &controls() const { return m_created; }

    // ---- handlers -------------------------------------------------------------------------
    void PushSend_Action();
    void PushAll_Action();
    void ButClose_Action();
    // A contextual press in the contents list: the copy / audition menu; true when taken.
    bool LDbank_MouseDown(int x, int y, bool contextual);

protected:
    bool contentsMouseDown(int x, int y, bool contextual) override { return LDbank_MouseDown(x, y, contextual); }

private:
    void CreateControls();
    void createOne(int kind, int index);
    void AddMenuHandlers();
    void Event_Open();
    void reset_ALL();
    void listLoadedBanks(int start, bool bankData);
    static QString BankNameShort(int bank);

    std::array<PstLoaderControls::PushL *, 32> m_pushL{};
    std::array<PstLoaderControls::PushA *, 32> m_pushA{};
    std::array<PstLoaderControls::NoP *, 32> m_noP{};
    List_BoxClass *m_ldBank = nullptr;
    QTableWidget *m_contList = nullptr;
    StatusLine *m_statC = nullptr;   // the loaded file; the window grows downwards for a long path
    std::array<QLabel *, 3> m_static{};
    QPushButton *m_pushSend = nullptr;
    QPushButton *m_pushAll = nullptr;
    QPushButton *m_butClose = nullptr;
    QList<QWidget *> m_created;
};

} // namespace PstLoader
