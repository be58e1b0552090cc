/*
 * Builds text listings of banks and a category-ordered dump, reading each program through
 * RA5_PROG. For the export, the list from SortedUserPrograms goes to SaveAllBanksasSysexFile_A,
 * which gives every entry a new bank and slot from its position.
 */
#include "playlists/BankListing.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"

namespace BankListing {

namespace {

const QString kLineEnd = QStringLiteral("\n");
const QString kCategoryGap = QStringLiteral("    ");

} // namespace

QString PrintBank(int bank, bool numbers, bool categories)
{
    QString text = QStringLiteral("Bank ") + Declaration_Module::FormatBankSmall(bank) + kLineEnd + kLineEnd;
    for (int p = 0; p < ProgramsPerBank; ++p) {
        QVL_PROGRAM &program = Declaration_Module::RA5_PROG(bank, p);
        // Slots are shown from 1 and padded to two digits: p = 0 gives "01 ", p = 15 gives "16 ".
        if (numbers)
            text += QStringLiteral("%1 ").arg(p + 1, 2, 10, QLatin1Char('0'));
        text += QString::fromLatin1(program.NameCL());
        if (categories && program.Cat() > 0)
            text += kCategoryGap + program.Category();
        text += kLineEnd;
    }
    return text;
}

QString PrintBanks(int first, bool numbers, bool categories)
{
    QString text;
    for (int b = first; b < first + UserBanks; ++b)
        text += PrintBank(b, numbers, categories) + kLineEnd + kLineEnd;
    return text;
}

std::vector<QVL_PROGRAM> SortedUserPrograms()
{
    std::vector<QVL_PROGRAM> list;
    list.reserve(UserBanks * ProgramsPerBank);
    // One pass over all user programs per category replaces a sort and keeps bank and slot order
    // within each group.
    for (int c = 0; c < Categories; ++c)
        for (int b = 0; b < UserBanks; ++b)
            for (int p = 0; p < ProgramsPerBank; ++p) {
                QVL_PROGRAM &program = Declaration_Module::RA5_PROG(b, p);
                if (program.Cat() != c)
                    continue;
                QVL_PROGRAM copy;
                copy.SetData(program.Data());
                list.push_back(copy);
            }
    return list;
}

QByteArray SaveAllBanksasSysexFile_A(const std::vector<QVL_PROGRAM> &list)
{
    // Checked before indexing; entries beyond the first 256 are not written.
    if (list.size() < size_t(UserBanks * ProgramsPerBank))
        return QByteArray();
    QByteArray file;
    for (int j = 0; j < UserBanks; ++j)
        for (int k = 0; k < ProgramsPerBank; ++k)
            file += list[size_t(j * ProgramsPerBank + k)].Format_Program_ROM(j, k);
    return file;
}

} // namespace BankListing
