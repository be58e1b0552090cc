/*
 * Turns the content of one SysEx file into library records. Extract() splits it and collects the
 * messages of program-dump size in SYX, the user is asked how to sort them, and each dump is then
 * unpacked and added to the store. Answer and Told report the outcome to the caller, so they are
 * reset before the import can return.
 */
#include "library/SysexClass.h"

#include "core/ProgramLayout.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "core/QuestionBox.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

namespace {

constexpr int kTypeAt = 3;         // 0-based: F0 10 5A <type>
constexpr char kProgramDump = 0x02;

} // namespace

// False means the list is full. A message of another size is skipped with true, so it neither
// counts towards the limit nor ends the import.
bool SysexClass::additem(const QByteArray &message)
{
    if (message.size() != ZUV_Zip::kProgramDumpSize)
        return true;
    if (SYX.size() >= MaxMessages)
        return false;
    SYX.append(message);
    return true;
}

bool SysexClass::Extract(const QByteArray &content)
{
    SYX.clear();
    ZUV_FileL_Module::SortSysexFile(content);
    for (const QByteArray &m : std::as_const(ZUV_FileL_Module::SysexCol)) {
        if (!additem(m)) {
            SYX.clear();
            return false;
        }
    }
    return true;
}

qint64 SysexClass::syxType(qint64 index) const
{
    if (index < 0 || index >= SYX.size())
        return 0;
    const QByteArray &m = SYX.at(index);
    // The size is tested first, which guarantees that the type byte exists.
    return m.size() == ZUV_Zip::kProgramDumpSize && m.at(kTypeAt) == kProgramDump ? ProgramDumpKind : 0;
}

bool SysexClass::Load_To_PrgLibrary(const QByteArray &content)
{
    Answer = -1;
    Told = false;
    if (!Extract(content)) {
        Told = true;
        ZZZZZ::Notice(QStringLiteral("Nothing was imported: this file holds more than %1 programs, more than one "
                                     "import takes. Split it into smaller files and import each.")
                          .arg(MaxMessages));
        return false;
    }
    if (SYX.isEmpty())
        return false;
    const int answer = Answer = ZZZZZ::MOKBox(QStringLiteral("Sort bank programs into corresponding library categories?"),
                                     true, true, true);
    // Any other answer leaves the library untouched, and Answer still holds what was chosen.
    if (answer != QuestionBox::Ok && answer != QuestionBox::No)
        return false;
    Library_Class &lib = NewLibrary_Module::PLIB();
    for (qint64 i = 0; i < SYX.size(); ++i) {
        if (syxType(i) != ProgramDumpKind)
            continue;
        QByteArray record = ZUV_Zip::UnPackData(SYX.at(i));
        if (record.size() != Library_Class::ItemSize)
            continue;
        qint64 category = lib.Current_Cat;
        if (answer == QuestionBox::Ok) {
            // The cast keeps a byte of 144 from turning into -112 where char is signed.
            category = static_cast<unsigned char>(record.at(ProgramLayout::Category));
            if (!Library_Class::validCategory(category))
                category = 0;
        }
        lib.AddItem(record, category);
    }
    return true;
}
