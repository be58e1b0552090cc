/*
 * Owns the single library store and builds the names and captions for banks and categories. The
 * store sits in g_store: PLIB() hands it out by reference and creates an empty one on first use,
 * while makeLibrary() and resetLibrary() put a new object in its place. The caption functions keep
 * no state of their own and take zero-based banks and programs.
 */
#include "library/NewLibrary_Module.h"

#include "core/CategoryNames.h"
#include "core/Declaration_Module.h"
#include "library/Library_Class.h"

#include <memory>

namespace NewLibrary_Module {

QString SYNTH_NAME = QStringLiteral("RIR-5");
qint64 RowsHeight = RowExpanded;
bool Win_Lib_prg = false;

namespace {
std::unique_ptr<Library_Class> g_store;
} // namespace

// Replacing the store destroys the old object, so a reference taken here must not be kept across
// makeLibrary() or resetLibrary().
Library_Class &PLIB()
{
    if (!g_store)
        g_store = std::make_unique<Library_Class>();
    return *g_store;
}

void makeLibrary()
{
    g_store = std::make_unique<Library_Class>();
    g_store->PreLoad_Lib();
}

void resetLibrary()
{
    g_store = std::make_unique<Library_Class>();
}

QString Default_Category(qint64 category)
{
    return CategoryNames::fixedName(int(category));
}

bool isDefaultCategoryName(qint64 category, const QString &name)
{
    return name == Default_Category(category);
}

QString Format_BankProg(qint64 bank, qint64 program)
{
    return Declaration_Module::FormatBankSmall(bank) + QStringLiteral(" Prog ") + QString::number(program + 1);
}

QString Bank_Name_Short(qint64 bank)
{
    return Declaration_Module::FormatBankSmall(bank);
}

QString Bank_Name_Long(qint64 bank)
{
    return Declaration_Module::FormatBank(bank);
}

QString Bank_Prog_Name_Short(qint64 bank, qint64 program)
{
    return Declaration_Module::FormatPrg(bank, program);
}

WriteQuestion writeQuestion(qint64 bank, qint64 first, qint64 last)
{
    if (first == last) {
        // The name is read from the slot as it stands now, so the question has to be built before
        // the write.
        const QByteArray name = Declaration_Module::RA5_PROG(int(bank), int(first)).NameCL().trimmed();
        return {QStringLiteral("Write/Replace Program: "),
                Format_BankProg(bank, first) + QLatin1Char(' ') + QString::fromLatin1(name) + QStringLiteral(" in the Bank?")};
    }
    return {QStringLiteral("Write/Replace Programs: "), Format_BankProg(bank, first) + QStringLiteral("  . . . ")
                                                             + Format_BankProg(bank, last) + QStringLiteral(" in the Bank?")};
}

} // namespace NewLibrary_Module
