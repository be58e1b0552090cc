/*
 * Lets the user press any set of bank buttons and writes the programs of those banks from the bank
 * memory to one SysEx file. The pressed state of the buttons is itself the record of what is
 * chosen, and chosenBanksData reads it when saving. Separately, m_shownBank holds the one bank
 * whose programs are listed, and the copy and audition menu works on that. ShowMe clears both, so
 * each opening starts with nothing chosen.
 */
#include "transfer/ui/PstSaver.h"
#include "transfer/ui/BankWindowKit.h"

#include "core/Declaration_Module.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "menus/MenuAppSx.h"
#include "sysex/Files_Module.h"
#include "core/ZZZZZ.h"
#include "widgets/List_BoxClass.h"

#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace PstSaver {

namespace {

namespace K = BankWindowKit;
// Becomes null by itself when the window is destroyed, so it never dangles.
QPointer<Window> g_saverWindow;

} // namespace

Window &PstSaver()
{
    return BankWindow::single(g_saverWindow);
}

// Gives null when there is no window, and does not create one.
Window *instance()
{
    return g_saverWindow;
}

Window::Window()
    : BankWindow(QStringLiteral("Save As SysEx File"), MenuAppSx::MenuAppSx())
{
    QWidget *const content = BankWindow::content();
    content->setMinimumSize(MinWidth, Height);
    // The menu bar's height is added so that the content keeps its full design height below it.
    resize(Width, Height + menuBar()->sizeHint().height());

    m_statC = K::label(content, QStringLiteral("-"), QRect(11, 3, 655, 14));
    K::label(content, QStringLiteral("Include in SysEx File:"), QRect(10, 19, 125, 16));
    K::label(content, QStringLiteral("Contents:"), QRect(145, 19, 117, 16));
    for (int i = 0; i < K::Rows; ++i) {
        m_pushL[i] = new PstLoaderControls::PushL(i, content);
        K::setUpBankButton(*m_pushL[i], 11, K::SourcePx);
        connect(m_pushL[i], &QPushButton::clicked, this, [this, i] { button_Source(i); });
        m_noP[i] = static_cast<PstLoaderControls::NoP *>(K::countLabel(new PstLoaderControls::NoP(i, content)));
    }
    m_ldBank = new List_BoxClass(content);
    K::setUpContentsList(*m_ldBank);
    watchContents(m_ldBank);
    m_contList = new QTableWidget(content);
    K::setUpSummaryList(*m_contList);
    m_butClose = K::button(content, QStringLiteral("Save Selected Banks"), QRect(352, 653, 143, 24));
    m_butClose->setDefault(true);
    setDefaultButton(m_butClose);
    connect(m_butClose, &QPushButton::clicked, this, &Window::ButClose_Action);
    // The rows are placed in a second pass because their tops derive from the y position of the
    // summary list, which does not exist yet when the buttons are made.
    for (int i = 0; i < K::Rows; ++i) {
        const int top = K::rowTop(m_contList->y(), i);
        m_pushL[i]->move(m_pushL[i]->x(), top);
        m_noP[i]->move(m_noP[i]->x(), top);
    }
    // Must stay last, as it touches the lists, buttons and counts created above.
    reset_ALL();
}

void Window::ShowMe()
{
    reset_ALL();
    show();
    raise();
    activateWindow();
}

// Releases every bank button and empties both lists. All 32 buttons stay on view because any bank
// of the memory can be saved.
void Window::reset_ALL()
{
    m_ldBank->hide();
    m_ldBank->DeleteAllRows();
    m_shownBank = -1;
    for (int i = 0; i < K::Rows; ++i) {
        m_pushL[i]->show();
        m_pushL[i]->setChecked(false);
        m_noP[i]->hide();
    }
    m_contList->setRowCount(0);
    m_contList->hide();
}

void Window::button_Source(int bank)
{
    if (bank < 0 || bank >= K::Rows)
        return;
    // Flips this button and leaves the others alone, which is what allows several banks to be
    // chosen. display_Content reads the new state, so the flip comes first.
    m_pushL[bank]->setChecked(!m_pushL[bank]->isChecked());
    display_Content(bank);
}

void Window::display_Content(int bank)
{
    m_contList->hide();
    // Cleared first, so that switching a bank off leaves no bank for the menu, even if other banks
    // are still chosen. The index is not checked here; button_Source does that.
    m_shownBank = -1;
    if (!m_pushL[bank]->isChecked()) {
        m_ldBank->DeleteAllRows();
        m_ldBank->hide();
        m_ldBank->setColumnWidths(QStringLiteral("80,160,140"));
        return;
    }
    K::showPrograms(*m_ldBank, bank, [bank](int slot) { return &Declaration_Module::RA5_PROG(bank, slot); });
    m_shownBank = bank;
}

// Joins 16 dumps for each pressed button. With banks 1 and 3 chosen the result is 32 dumps, those
// of bank 1 first. One empty dump voids the whole result, so a partial file is never returned. An
// empty result can therefore mean two things, and `incomplete` tells them apart: true for a failed
// dump, false when nothing was chosen.
QByteArray Window::chosenBanksData(bool *incomplete) const
{
    QByteArray data;
    bool whole = true;
    for (int b = 0; b < K::Rows; ++b) {
        if (!m_pushL[b]->isChecked())
            continue;
        for (int p = 0; p < 16; ++p) {
            const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(Declaration_Module::RA5_PROG(b, p), b, p);
            whole = whole && !dump.isEmpty();
            data += dump;
        }
    }
    if (incomplete)
        *incomplete = !whole;
    return whole ? data : QByteArray();
}

void Window::ButClose_Action()
{
    bool incomplete = false;
    const QByteArray data = chosenBanksData(&incomplete);
    // Tested before isEmpty(), because a failed dump also yields empty data and would otherwise be
    // reported as no selection.
    if (incomplete) {
        // A short or missing dump would make a file the loader reads wrongly: write nothing.
        ZZZZZ::Notice(QStringLiteral("Program Bank not complete!"));
    } else if (data.isEmpty()) {
        ZZZZZ::Notice(QStringLiteral("No Banks selected!"));
    } else {
        Files_Module::F_SAVE(Files_Module::KindRawSysex, QString(), 0, data);
    }
    // Reached in all three cases, so the window closes after a notice too.
    close();
}

QList<QVL_PROGRAM> Window::selectedPrograms(int bank) const
{
    if (bank < 0 || bank >= K::Rows)
        return {};
    return K::selectedPrograms(*m_ldBank, [bank](int slot) { return &Declaration_Module::RA5_PROG(bank, slot); });
}

void Window::CopyFrom_Bank(int bank)
{
    NewLibrary_Module::PLIB().copy_Add_ProgramsFromPstSaver(bank);
}

bool Window::LDbank_MouseDown(int x, int y, bool contextual)
{
    if (!contextual)
        return false;
    // The menu acts on the bank the list shows (the one switched on last), whatever else is chosen.
    const int bank = m_shownBank;
    // No bank is listed after a reset or after a bank was switched off, so there is nothing for
    // the menu to act on.
    if (bank < 0)
        return false;
    return K::contentsMenu(*m_ldBank, x, y, bank, [bank](int slot) { return &Declaration_Module::RA5_PROG(bank, slot); },
                           [this, bank] { CopyFrom_Bank(bank); });
}

} // namespace PstSaver
