// The bank loader's loads, its choice of source and destination, sending, and the contents list
// with its copy and audition menu.
#include "transfer/ui/PstLoader.h"
#include "transfer/ui/PstLoaderLayout.h"
#include "transfer/ui/WinSend_supportModuleRange.h"

#include "core/Declaration_Module.h"
#include "library/NewLibrary_Module.h"
#include "library/Library_Class.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZZZZZ.h"
#include "sysex/ui/PopMenu.h"
#include "transfer/Transmit_Support.h"
#include "widgets/List_BoxClass.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace PstLoader {

namespace {

namespace L = PstLoaderLayout;

const QString kEmptySlot = QStringLiteral("          empty");
const QColor kContListColumn[3] = {{181, 139, 15}, {10, 210, 245}, {96, 152, 215}};

BankClass *staging(int bank)
{
    if (bank < 0 || bank >= Transmit_Support::StagingBanks)
        return nullptr;
    return Transmit_Support::P5_Bank[bank].get();
}

void addContRow(QTableWidget &list, const QString &bank, const QString &count)
{
    const int row = list.rowCount();
    list.insertRow(row);
    const QString cells[3] = {QString(), bank, count};
    for (int c = 0; c < 3; ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        item->setForeground(kContListColumn[c]);
        list.setItem(row, c, item);
    }
}

} // namespace

// ---- loads ---------------------------------------------------------------------------------------

void Window::Load_SysexToBanks(const QList<QByteArray> &messages, const QString &name, int start)
{
    m_statC->setText(name);
    reset_ALL();
    Transmit_Support::LoadSysexColection(messages);
    listLoadedBanks(start, false);
}

void Window::Load_BanksToBanks(const QByteArray &data, const QString &name, int start)
{
    m_statC->setText(name);
    reset_ALL();
    Transmit_Support::LoadBankColection(data);
    listLoadedBanks(start, true);
}

void Window::reset_ALL()
{
    m_ldBank->hide();
    source_Bank = -1;
    destin_Bank = -1;
    for (int i = 0; i < L::Rows; ++i) {
        m_pushL[i]->hide();
        m_pushL[i]->setChecked(false);
        m_pushA[i]->setChecked(false);
        m_noP[i]->hide();
    }
    m_ldBank->DeleteAllRows();
    m_contList->setRowCount(0);
}

void Window::listLoadedBanks(int start, bool bankData)
{
    QList<int> loaded;
    for (int b = 0; b < L::Rows; ++b)
        if (const BankClass *bank = staging(b); bank && bank->Bank_OK)
            loaded.append(b);
    if (loaded.isEmpty()) {
        ZZZZZ::Notice(QString(NotFound));
        return;
    }
    m_pushAll->show();
    m_contList->setColumnWidth(0, 10);
    m_contList->setColumnWidth(1, 100);
    addContRow(*m_contList, QString(), QString());
    addContRow(*m_contList, QString(), QString());
    for (int b : loaded) {
        const qint64 count = staging(b)->NumberOfProg;
        addContRow(*m_contList, QStringLiteral("Bank: ") + BankNameShort(b), QString::number(count) + QStringLiteral("  programs."));
        m_pushL[b]->show();
        m_noP[b]->setText(QString::number(count));
        m_noP[b]->show();
    }
    m_contList->show();
    if (bankData && loaded.size() == 1) {
        if (start >= 0 && start < L::Rows) {
            button_Source(0);
            button_Destination(start);
        }
        m_pushAll->hide();
    }
    show();
    raise();
    activateWindow();
}

// ---- choice and sending --------------------------------------------------------------------------

void Window::button_Source(int bank)
{
    if (bank < 0 || bank >= L::Rows)
        return;
    for (int i = 0; i < L::Rows; ++i)
        m_pushL[i]->setChecked(i == bank);
    source_Bank = bank;
    if (destin_Bank >= 0)
        m_pushA[destin_Bank]->setChecked(false);
    destin_Bank = -1;
    display_Content(bank);
}

void Window::button_Destination(int bank)
{
    if (bank < 0 || bank >= L::Rows)
        return;
    for (int i = 0; i < L::Rows; ++i)
        m_pushA[i]->setChecked(i == bank);
    destin_Bank = bank;
    m_pushSend->move(m_pushSend->x(), m_pushA[bank]->y());
    m_pushSend->show();
}

void Window::PushSend_Action()
{
    if (source_Bank < 0) {
        ZZZZZ::Notice(QStringLiteral("Please select source."));
        return;
    }
    if (destin_Bank < 0) {
        ZZZZZ::Notice(QStringLiteral("Please select destination."));
        return;
    }
    Send_Bank(int(source_Bank), int(destin_Bank));
}

void Window::Send_Bank(int source, int destination)
{
    // The staging bank is held for the whole modal transmission, whatever replaces the entry.
    const std::shared_ptr<BankClass> bank = source >= 0 && source < L::Rows ? Transmit_Support::P5_Bank[source] : nullptr;
    if (!bank)
        return;
    bank->Send_Bank(destination, true);
    SysexHooks::updateProgramBanks(destination);
}

void Window::PushAll_Action()
{
    Send_All();
}

void Window::Send_All()
{
    QList<int> shown;
    for (int i = 0; i < L::Rows; ++i)
        if (!m_pushL[i]->isHidden() && staging(i))
            shown.append(i);
    if (shown.isEmpty())
        return;
    const std::shared_ptr<BankClass> first = Transmit_Support::P5_Bank[shown.first()];
    first->Send_Selected(shown, shown, true);
}

// ---- contents list -------------------------------------------------------------------------------

void Window::display_Content(int bank)
{
    m_contList->hide();
    m_ldBank->DeleteAllRows();
    m_ldBank->hide();
    m_ldBank->setColumnCount(3);
    m_ldBank->setColumnWidths(QStringLiteral("80,160,140"));
    BankClass *staged = staging(bank);
    for (int r = 0; r < BankClass::Programs; ++r) {
        QVL_PROGRAM *program = staged ? &staged->PRG[r] : nullptr;
        if (program && program->OK())
            m_ldBank->AddRow({staged->get_Prog_Format(r), program->nameText(), program->Category()});
        else
            m_ldBank->AddRow({QString(), QString(), kEmptySlot});
    }
    m_ldBank->show();
}

QList<QVL_PROGRAM> Window::selectedPrograms(int bank) const
{
    QList<QVL_PROGRAM> out;
    const BankClass *staged = staging(bank);
    if (!staged)
        return out;
    for (qint64 r : WinSend_supportModule::Get_ProgramRange(*m_ldBank, -1))
        if (r < BankClass::Programs && staged->PRG[r].OK())
            out.append(staged->PRG[r]);
    return out;
}

void Window::CopyFrom_Bank(int bank)
{
    NewLibrary_Module::PLIB().copy_Add_ProgramsFromPstLoader(bank);
}

bool Window::LDbank_MouseDown(int x, int y, bool contextual)
{
    if (!m_ldBank->isEnabled())
        return true;
    if (!contextual)
        return false;
    int source = -1;
    for (int i = L::Rows - 1; i >= 0 && source < 0; --i)
        if (m_pushL[i]->isChecked() && !m_pushL[i]->isHidden())
            source = i;
    const int r = m_ldBank->ListIndex();
    BankClass *staged = staging(source);
    if (!staged || r < 0)
        return false;
    const QList<qint64> rows = WinSend_supportModule::Get_ProgramRange(*m_ldBank, -1);
    QStringList entries;
    if (rows.size() == 1) {
        const QVL_PROGRAM &program = staged->PRG[r];
        if (!program.OK())
            return true;   // an absent slot: nothing to copy or audition
        entries << QStringLiteral("Copy  ") + Declaration_Module::FormatPrg(source, r) + QStringLiteral("  ") + program.trimName()
                << QStringLiteral("-") << QStringLiteral("Audit - send to edit buffer");
    } else {
        entries << QStringLiteral("Copy  Programs");
    }
    const QPoint at = m_ldBank->viewport()->mapToGlobal(QPoint(x, y));
    const qint64 chosen = Program_Module::PopMenu(entries, at.x(), at.y());
    if (chosen == 0)
        CopyFrom_Bank(source);
    else if (chosen == 2)
        ZZZZZ::Send_Edit_Program(staged->PRG[r], true);
    return true;
}

} // namespace PstLoader
