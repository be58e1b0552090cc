/*
 * Brings programs from files into the library, judging a file by its content and size, not by its
 * name. Library text is tested first and goes to no other loader. Other content goes to the
 * single-program and SysEx loaders: Load_LibraryPrg_As tries SysEx first, while Import_Data, which
 * also serves dropped files, tries the single program first. The answer and told values passed
 * between the steps keep a cancel quiet and a failure from being reported twice.
 */
#include "library/LibraryImport.h"

#include "core/Program_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/SysexClass.h"
#include "sysex/File_Manager.h"
#include "core/QuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

#include <QFileInfo>

namespace LibraryImport {

namespace {

// Lower than the limit for dropped files: 2000 bytes chosen in a dialog go on to the loaders, but
// the same file dropped is refused as too short.
constexpr qsizetype kMinDialogContent = 1000;
constexpr char kSox = char(0xF0);
constexpr char kEox = char(0xF7);

QString dialogTitle()
{
    return QStringLiteral("Load ") + NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Programs");
}

// After a library file: the hosts show the categories and the current bank again.
void redrawAfterLibraryFile()
{
    LibraryHooks::libraryChanged();
    Services::updateProgramBanks(int(Program_Module::Cur_SBn));
}

// On failure nothing is redrawn, and the callers pass the false on without trying another loader.
bool loadLibraryFile(const QByteArray &content)
{
    if (!NewLibrary_Module::PLIB().file_LoadTold(content))
        return false;
    redrawAfterLibraryFile();
    return true;
}

// The file chosen in a dialog: false (after telling why) when there is nothing to read,
// and quietly false after a cancel or a file that could not be read (its reader told).
bool chosenContent(const std::optional<QByteArray> &content)
{
    // An empty result is quiet only when no file name was set. A named file of 0 bytes goes on to
    // the size check and is reported.
    if (!content || (content->isEmpty() && File_Manager::FILEMAN_FileName.isEmpty()))
        return false;
    if (content->size() < kMinDialogContent) {
        File_Manager::tellNothingLoaded(QStringLiteral("This file is too short (%1 bytes) to hold an RIR-5 program").arg(content->size()));
        return false;
    }
    return true;
}

void tellNoProgram()
{
    File_Manager::tellNothingLoaded(QStringLiteral("This file holds no RIR-5 program that the library can take"));
}

} // namespace

// True does not prove that something was added: it also comes back after a cancelled dialog or a
// file that is too short. False follows a failed library file, a cancelled sort question or
// content that no loader took.
bool Load_LibraryPrg_As()
{
    const std::optional<QByteArray> content =
        File_Manager::File_Load_As(dialogTitle(), T5_FileTypes::T5_Library().filter(), QString());
    if (!chosenContent(content))
        return true;
    if (Library_Class::isLibraryText(*content))
        return loadLibraryFile(*content);
    int answer = -1;
    bool told = false;
    if (Load_LibraryPrgSysex_File(*content, &answer, &told))
        return true;
    // Cancel has to end the load here, or the single-program loader below could still add what the
    // user just declined.
    if (answer == QuestionBox::Cancel)
        return false;
    if (Load_Program_Single_to_Lib(*content))
        return true;
    if (!told)
        tellNoProgram();
    return false;
}

bool Load_LibraryPrg_Import_As()
{
    // The filter only narrows what the dialog lists; Import_Data decides by content.
    const QString filter = T5FileType::join({&T5_FileTypes::RawSysex(), &T5_FileTypes::T5_SingleProgram(),
                                             &T5_FileTypes::T5_ProgramBank(), &T5_FileTypes::T5_Library()});
    const std::optional<QByteArray> content = File_Manager::File_Load_As(dialogTitle(), filter, QString());
    if (!chosenContent(content))
        return true;
    return Import_Data(*content);
}

bool Import_Data(const QByteArray &content)
{
    if (Library_Class::isLibraryText(content))
        return loadLibraryFile(content);
    if (Load_Program_Single_to_Lib(content))
        return true;
    int answer = -1;
    bool told = false;
    if (Load_LibraryPrgSysex_File(content, &answer, &told))
        return true;
    if (!told && answer != QuestionBox::Cancel)
        tellNoProgram();
    return false;
}

void Drop_File_toLib(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return; // a folder or nothing: never a document
    bool failed = false;
    const QByteArray content = ZZZZZ::Open_File(path, &failed);
    if (failed)
        return; // told by the reader
    // The limit is one bare record and comes before the test for library text, so a library file
    // under 4096 bytes is refused as well.
    if (content.size() < Library_Class::ItemSize) {
        File_Manager::tellNothingLoaded(QStringLiteral("This file is too short (%1 bytes) to hold an RIR-5 program").arg(content.size()));
        return;
    }
    Import_Data(content);
}


// The size alone picks the reading: a bare record is used as it is, the two dump sizes are
// unpacked first. Any other size leaves the record empty, and SetData decides on that.
bool Load_Program_Single_to_Lib(const QByteArray &content)
{
    QByteArray record;
    if (content.size() == Library_Class::ItemSize) {
        record = content;
    } else if (content.size() == ZUV_Zip::kEditDumpSize || content.size() == ZUV_Zip::kProgramDumpSize) {
        const QByteArray inner =
            ZUV_FileL_Module::GET_DATA_FROM_FILE(QByteArray(1, kSox), QByteArray(1, kEox), content);
        // The start and end bytes are put back around the extracted data, so UnPackData receives a
        // framed message.
        record = ZUV_Zip::UnPackData(kSox + inner + kEox);
    }
    QVL_PROGRAM program;
    if (!program.SetData(record))
        return false;
    const int category = program.Cat(); // above 15 reads (and is stored) as 0
    QByteArray block = program.GetData();
    Library_Class &lib = NewLibrary_Module::PLIB();
    if (!lib.AddItem(block, category))
        return false;
    // Set before the hosts are told, so that they redraw with the category that received the
    // program. A failed AddItem returns earlier and leaves the current category alone.
    lib.Current_Cat = category;
    LibraryHooks::libraryChanged();
    return true;
}

// The answer and told values are copied out on failure too, since that is when the callers need
// them to choose between silence, another loader and a message. Either pointer may be null.
bool Load_LibraryPrgSysex_File(const QByteArray &content, int *answer, bool *told)
{
    SysexClass sysex;
    const bool added = sysex.Load_To_PrgLibrary(content);
    if (answer)
        *answer = sysex.Answer;
    if (told)
        *told = sysex.Told;
    if (added)
        LibraryHooks::libraryChanged();
    return added;
}

} // namespace LibraryImport
