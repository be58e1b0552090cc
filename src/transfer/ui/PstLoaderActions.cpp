// The bank loader's loads, its choice of source and destination, sending, and the contents list
// with its copy and audition menu.
#include "core/Services.h"
#include "transfer/ui/PstLoader.h"
#include "transfer/ui/PstLoaderLayout.h"
#include "transfer/ui/BankWindowKit.h"

#include "core/Declaration_Module.h"
#include "library/NewLibrary_Module.h"
#include "library/Library_Class.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "transfer/Transmit_Support.h"
#include "widgets/List_BoxClass.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace PstLoader {

namespace {

namespace L = PstLoaderLayout;

// Text colours by column of the summary list. addContRow indexes this array and its own cells with
// the same counter, so both must keep three entries.
const QColor kContListColumn[3] = {{181, 139, 15}, {10, 210, 245}, {96, 152, 215}};

// Borrowed pointer to a staging bank, still owned by the shared entry in P5_Bank. It is null for a
// number outside the staging range, including the -1 that stands for no choice, and for an empty
// entry, so callers test the result instead of the range.
BankClass *staging(int bank)
{
    if (bank < 0 || bank >= Transmit_Support::StagingBanks)
        return nullptr;
    return Transmit_Support::P5_Bank[bank].get();
}

// Appends one row at the end: the row count is read before the insert and so is the index of the
// new row. The table takes ownership of the items. Column 0 stays blank in every row.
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
    // Resetting comes before listing because listLoadedBanks only appends rows and shows buttons;
    // without it the rows and source buttons of an earlier load would remain. The false below
    // means that no source or destination is chosen in advance.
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

// Returns the window to no source and no destination. The source buttons and counts are hidden
// until listLoadedBanks shows those of loaded banks, while the destination buttons are merely
// released, since any bank may be a target.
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
    // With no usable bank the user gets a notice and the function returns before show(), so this
    // path does not open the window.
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
        // No null test is needed here: the list holds just those numbers for which staging() gave
        // a bank with Bank_OK set.
        const qint64 count = staging(b)->NumberOfProg;
        addContRow(*m_contList, QStringLiteral("Bank: ") + BankNameShort(b), QString::number(count) + QStringLiteral("  programs."));
        m_pushL[b]->show();
        m_noP[b]->setText(QString::number(count));
        m_noP[b]->show();
    }
    m_contList->show();
    // A single bank from bank data is prepared for sending at once. With start 5, source 0 and
    // destination 5 are chosen and the Send button moves to row 5. The source must come first
    // because button_Source clears the destination. A start outside 0..31 leaves the choice to the
    // user, but the send-all button is hidden either way. This follows the show() of the summary
    // list because button_Source hides that list again.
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
    // Exactly one source button stays pressed, whatever state the click left it in.
    for (int i = 0; i < L::Rows; ++i)
        m_pushL[i]->setChecked(i == bank);
    source_Bank = bank;
    // A new source drops the earlier destination, so each source needs its destination chosen
    // afresh. The test keeps -1 from being used as an array index.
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
    // The Send button keeps its column and moves to the height of the chosen destination row.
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
    // An empty entry or a source out of range sends nothing and leaves the program banks without
    // an update.
    if (!bank)
        return;
    bank->Send_Bank(destination, true);
    Services::updateProgramBanks(destination);
}

void Window::PushAll_Action()
{
    Send_All();
}

void Window::Send_All()
{
    QList<int> shown;
    // isHidden() reports the button's own flag, which listLoadedBanks clears for loaded banks; it
    // does not depend on the window being on screen. An entry emptied since the load is left out.
    for (int i = 0; i < L::Rows; ++i)
        if (!m_pushL[i]->isHidden() && staging(i))
            shown.append(i);
    if (shown.isEmpty())
        return;
    // The shared pointer keeps the object alive during the call. With banks 2 and 7 shown, the
    // call is made on bank 2 and {2, 7} is passed twice.
    const std::shared_ptr<BankClass> first = Transmit_Support::P5_Bank[shown.first()];
    first->Send_Selected(shown, shown, true);
}

// ---- contents list -------------------------------------------------------------------------------

// The programs of a staging bank as the shared contents list reads them.
static std::function<QVL_PROGRAM *(int)> stagedPrograms(int bank)
{
    // Captures the bank number, not a pointer, and looks the bank up at each call, so a replaced
    // staging entry is never read through an old pointer. The result is null for a missing bank or
    // a slot outside the program range.
    return [bank](int slot) -> QVL_PROGRAM * {
        BankClass *staged = staging(bank);
        return staged && slot >= 0 && slot < BankClass::Programs ? &staged->PRG[slot] : nullptr;
    };
}

void Window::display_Content(int bank)
{
    m_contList->hide();
    BankWindowKit::showPrograms(*m_ldBank, bank, stagedPrograms(bank));
}

QList<QVL_PROGRAM> Window::selectedPrograms(int bank) const
{
    return BankWindowKit::selectedPrograms(*m_ldBank, stagedPrograms(bank));
}

void Window::CopyFrom_Bank(int bank)
{
    NewLibrary_Module::PLIB().copy_Add_ProgramsFromPstLoader(bank);
}

bool Window::LDbank_MouseDown(int x, int y, bool contextual)
{
    // Tested before the kind of press, so a disabled list answers true for both kinds and opens no
    // menu.
    if (!m_ldBank->isEnabled())
        return true;
    if (!contextual)
        return false;
    // Takes the highest-numbered source button that is both pressed and shown. If there is none,
    // source stays -1, staging() gives null and the press is reported as not handled.
    int source = -1;
    for (int i = L::Rows - 1; i >= 0 && source < 0; --i)
        if (m_pushL[i]->isChecked() && !m_pushL[i]->isHidden())
            source = i;
    if (!staging(source))
        return false;
    return BankWindowKit::contentsMenu(*m_ldBank, x, y, source, stagedPrograms(source), [this, source] { CopyFrom_Bank(source); });
}

} // namespace PstLoader
