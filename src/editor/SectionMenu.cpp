/*
 * Turns a menu request on a panel section into an operation on the edit program EVL_EDIT.
 * PopParMenu builds the entries, shows them and passes the returned tag to runChoice, which calls
 * Copy_Fun_Group, paste or reset. Paste reads the section's own Copy_Group slot, reset reads the
 * program currently selected in the banks, and both write through the same edit-program methods.
 * The sequencer section branches off in both, with SEQ_COPY or the bank program itself as the
 * source.
 */
#include "editor/SectionMenu.h"

#include "core/Declaration_Module.h"
#include "core/Extra_FunctionsModule.h"
#include "core/Program_Module.h"
#include "editor/PanelHooks.h"
#include "editor/SectionTables.h"
#include "editor/Section_Class.h"
#include "widgets/PopupMenu.h"

#include <QCursor>
#include <algorithm>

namespace SectionMenu {

namespace {

constexpr int kFirstSection = 1;
constexpr int kLastSection = 20;
constexpr int kMenuSequencerSection = Extra_FunctionsModule::SeqSection;

// The selected bank and program numbers are clamped to the table size, so a selection out of range
// reads the nearest slot: bank -1 reads bank 0.
QVL_PROGRAM &currentBankProgram()
{
    const int bank = int(std::clamp<qint64>(Program_Module::Cur_SBn, 0,
                                            Declaration_Module::InstrumentBanks - 1));
    const int program = int(std::clamp<qint64>(Program_Module::Cur_SPr, 0,
                                               Declaration_Module::BankSlots - 1));
    return Declaration_Module::RA5_PROG(bank, program);
}

void paste(int section)
{
    using namespace Extra_FunctionsModule;
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    // The section number indexes Copy_OK_GRP and Copy_Group directly, so it must already be in
    // range; runChoice has limited it to 1..20.
    if (!Copy_OK_GRP[std::size_t(section)])
        return;
    if (section == kMenuSequencerSection) {
        if (Declaration_Module::SEQ_COPY.OK())
            edit.Paste_Sequencer(Declaration_Module::SEQ_COPY, false, true, true);
        return;
    }
    const QVL_PROGRAM &copy = Copy_Group[std::size_t(section)];
    if (copy.OK())
        edit.Paste_Fun_Group(copy.Data(), section, true, true);
}

void reset(int section)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    const QVL_PROGRAM &source = currentBankProgram();
    if (section == kMenuSequencerSection)
        edit.Paste_Sequencer(source, false, true, true);
    else
        edit.Paste_Fun_Group(source.Data(), section, true, true);
}

} // namespace

QList<PopupEntry> entries(int section)
{
    const QString name = QString::fromLatin1(SectionTables::menuName(section));
    // Empty and one-character names both give an empty list, on which PopParMenu returns before
    // showing anything.
    if (name.size() < 2)
        return {};
    return {PopupEntry{QStringLiteral("Copy ") + name, kTagCopy, false},
            PopupEntry{QStringLiteral("Paste ") + name, kTagPaste, false},
            PopupEntry{QStringLiteral("-"), 0, false},
            PopupEntry{QStringLiteral("Reset ") + name, kTagReset, false}};
}

void PopParMenu(Section_Class &section, int xOffset)
{
    const int number = int(section.GroupType);
    const QList<PopupEntry> list = entries(number);
    if (list.isEmpty())
        return;
    const QPoint at = QCursor::pos() - QPoint(xOffset, 0);
    runChoice(number, PopupMenu::show(list, at));
}

void runChoice(int section, int tag)
{
    if (section < kFirstSection || section > kLastSection)
        return;
    switch (tag) {
    case kTagCopy: Declaration_Module::EVL_EDIT.Copy_Fun_Group(section); break;
    case kTagPaste: paste(section); break;
    case kTagReset: reset(section); break;
    default: break;
    }
}

} // namespace SectionMenu
