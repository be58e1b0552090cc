/*
 * Loads and saves single programs, banks, the whole data set and snapshots. A load asks for a file
 * through File_Load_As, checks what came back and passes the bytes to the module that takes them
 * in. Most saves build their content first and give it to File_Save_As, which asks for the path
 * and writes; App_Save_ALL_UserData goes through the Files_Module dialog instead. FILEMAN_FileName
 * is shared by these steps, and the loaders read it right after File_Load_As to recognise a
 * cancelled dialog. Drop_File takes its path from the caller and leaves that name alone.
 */
#include "sysex/File_Manager.h"

#include "core/Declaration_Module.h"
#include "sysex/FileDialogs.h"
#include "sysex/Files_Module.h"
#include "sysex/SysexHooks.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_FileL_Module.h"
#include "sysex/ZUV_Format.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace File_Manager {

// Path of the latest load or save that went through File_Load_As or File_Save_As, cleared as
// either begins. A cancelled dialog and an empty file can both give an empty array; this name
// tells them apart.
QString FILEMAN_FileName;

namespace {

constexpr int kMinProgramFile = 5;
constexpr int kMinBankFile = 5;
constexpr int kBankMessages = 16;
constexpr int kMinSnapFile = 200;
constexpr int kMinSnapContent = 20;
constexpr int kMinDropFile = 10;
constexpr qint64 kMaxDropFile = 4 * ZUV_FileL_Module::ImageBytes; // far above any accepted form

const char kSynthName[] = "RIR-5";

// 4096 and 4097 (a bare record), 4693..4696 (an edit-buffer or program dump, maybe one byte more).
bool isProgramFileSize(qsizetype n)
{
    // A first sieve by size alone: 4694 passes as an edit dump with one byte more, 4696 as a
    // program dump with one, and 4697 fails. Load_Program_Single_File judges the content.
    return n == 4096 || n == 4097 || (n >= ZUV_Zip::kEditDumpSize && n <= ZUV_Zip::kProgramDumpSize + 1);
}

// The order of the two types can matter: File_Save_As takes its default extension from the first
// pattern in the joined text.
QString filterOf(const T5FileType &a, const T5FileType &b)
{
    return T5FileType::join({&a, &b});
}

} // namespace

// Turns characters that would read as a folder, a drive or an extension into spaces: "Lead/Pad:1."
// becomes "Lead Pad 1". A name made of nothing else comes back empty.
QString checkFileName(const QString &name)
{
    static const QString kReplaced = QStringLiteral("/\\|.,:;");
    QString out = name;
    for (QChar &c : out) {
        if (kReplaced.contains(c))
            c = QLatin1Char(' ');
    }
    return out.trimmed();
}

// The extension must come off before checkFileName, which would turn its dot into a space. With
// ".abc" as the extension, "Pad.ABC" gives "Pad.abc", while "Pad v1.2" gives "Pad v1 2.abc" as
// long as ".2" is not a known extension. An empty name stays empty, so the dialog is not offered a
// bare extension.
QString proposedName(const QString &name, const QString &extension)
{
    QString base = name.trimmed();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts the name, not an extension.
    if (dot > 0) {
        const QString tail = base.mid(dot);
        if (Files_Module::CheckExtensions(tail) || tail.compare(extension, Qt::CaseInsensitive) == 0)
            base.truncate(dot);
    }
    base = checkFileName(base);
    return base.isEmpty() ? base : base + extension;
}

QString firstExtension(const QString &filter)
{
    // "Programs (*.abc *.xyz)" gives ".abc". "*.*" gives an empty text, because the part after the
    // dot may not contain a star.
    static const QRegularExpression kPattern(QStringLiteral("\\*(\\.[^\\s;)*]+)"));
    return kPattern.match(filter).captured(1);
}

// An empty result means no path to write to: no dialogs installed, a cancelled dialog or a refused
// replacement.
QString askSavePath(const QString &title, const QString &filter, const QString &name, const QString &extension)
{
    FileDialogs *dialogs = FileDialogsHost::get();
    if (!dialogs)
        return QString();
    const QString chosen = dialogs->saveFile(title, filter, proposedName(name, extension));
    if (chosen.isEmpty())
        return QString();
    const QString path = Files_Module::withDefaultExtension(chosen, extension);
    // The dialog knew just the name it returned. If "Bass" became "Bass.abc", that is another
    // file, whose replacement has to be confirmed here; an answer other than 1 leaves it
    // untouched.
    if (path != chosen && QFileInfo::exists(path)) {
        const int answer = ZZZZZ::MOKBox(QStringLiteral("\"%1\" already exists. Replace it?")
                                             .arg(QFileInfo(path).fileName()),
                                         true, true, false);
        if (answer != 1)
            return QString();
    }
    return path;
}

// Three outcomes: no value when the read failed, an empty array with an empty FILEMAN_FileName
// when nothing was chosen, otherwise the file's bytes. Callers must test both the value and the
// name.
std::optional<QByteArray> File_Load_As(const QString &title, const QString &filter, const QString &name)
{
    FILEMAN_FileName.clear();
    FileDialogs *dialogs = FileDialogsHost::get();
    if (!dialogs)
        return QByteArray();
    const QString path = dialogs->openFile(title, filter, checkFileName(name));
    if (path.isEmpty())
        return QByteArray();
    FILEMAN_FileName = path;
    bool failed = false;
    QByteArray data = ZZZZZ::Open_File(path, &failed);
    if (failed)
        return std::nullopt;
    return data;
}

// False stands for a cancelled dialog as well as for a failed write; FILEMAN_FileName is empty in
// the first case and holds the path in the second.
bool File_Save_As(const QByteArray &content, const QString &title, const QString &filter, const QString &name)
{
    FILEMAN_FileName.clear();
    const QString path = askSavePath(title, filter, name, firstExtension(filter));
    if (path.isEmpty())
        return false;
    FILEMAN_FileName = path;
    return ZZZZZ::Save_Settings(path, content);
}

bool Save_Single_Program_As(const QByteArray &content, const QString &name)
{
    // Saving is stricter than loading: the extra byte that isProgramFileSize tolerates is refused
    // here, before a dialog opens.
    if (content.size() != ZUV_Zip::kEditDumpSize && content.size() != ZUV_Zip::kProgramDumpSize)
        return false; // never a file with a short program in it
    return File_Save_As(content, QStringLiteral("Save RIR-5 Program"),
                        filterOf(T5_FileTypes::T5_SingleProgram(), T5_FileTypes::RawSysex()), name);
}

// The text continues the sentence, so why must come without a full stop.
void tellNothingLoaded(const QString &why)
{
    ZZZZZ::Notice(why + QStringLiteral("; nothing was loaded."));
}

bool Load_RAM_Program_As()
{
    const auto data = File_Load_As(QStringLiteral("Load RIR-5 Program"),
                                   filterOf(T5_FileTypes::T5_SingleProgram(), T5_FileTypes::RawSysex()), QString());
    if (!data || FILEMAN_FileName.isEmpty()) // unreadable (already told) or cancelled
        return false;
    // Load_Program_Single_File stands last because it does the loading; the size tests keep it
    // from running on anything else.
    if (data->size() < kMinProgramFile || !isProgramFileSize(data->size())
        || !ZUV_FileL_Module::Load_Program_Single_File(*data)) {
        tellNothingLoaded(QStringLiteral("This file holds no RIR-5 program"));
        return false;
    }
    return true;
}

bool Load_Single_Bank_As(int targetBank)
{
    const auto data = File_Load_As(QStringLiteral("Load RIR-5 Program Bank"),
                                   filterOf(T5_FileTypes::T5_ProgramBank(), T5_FileTypes::RawSysex()), QString());
    // Unreadable (already told) or cancelled (no file name): nothing to say.
    if (!data || FILEMAN_FileName.isEmpty())
        return false;
    // A bank file is 16 program dumps and nothing else; anything short of that is refused
    // whole, so that a bank never takes a partial or foreign file.
    auto isProgramDump = [](const QByteArray &m) {
        // A whole message is required, from its opening F0 to the closing F7, at the exact dump
        // size.
        return m.size() == ZUV_Zip::kProgramDumpSize && m.startsWith(QByteArray::fromHex("F0105A02")) && m.endsWith('\xF7');
    };
    // The order of the tests counts: SortSysexFile has to run before SysexCol is read as its
    // result.
    if (data->size() < kMinBankFile || ZUV_FileL_Module::SortSysexFile(*data) != kBankMessages
        || !std::all_of(ZUV_FileL_Module::SysexCol.cbegin(), ZUV_FileL_Module::SysexCol.cend(), isProgramDump)) {
        ZZZZZ::Notice(QStringLiteral("No RIR-5 Program Bank found in this file!"));
        return false;
    }
    // The programs are joined in the order of the file; no slot number is read from the dumps
    // here.
    QByteArray bank;
    for (const QByteArray &m : ZUV_FileL_Module::SysexCol)
        bank += ZUV_Zip::UnPackData(m);
    // True says that the bank was handed over; the hook reports nothing back.
    SysexHooks::loadBanksToBanks(bank, FILEMAN_FileName, targetBank);
    return true;
}

bool Save_Single_Bank_As(int bank, const QString &name)
{
    if (bank < 0 || bank >= Declaration_Module::InstrumentBanks)
        return false;
    QByteArray joined;
    // The joined bytes are not what is saved. They just show by their total whether each slot
    // holds its data, as one short program makes the sum miss BankBytes.
    for (int p = 0; p < Declaration_Module::BankSlots; ++p)
        joined += Declaration_Module::RA5_PROG(bank, p).GetData();
    if (joined.size() != Declaration_Module::BankBytes) {
        ZZZZZ::Notice(QStringLiteral("Program Bank not complete!"));
        return false;
    }
    // Fills Q_BANK_Q, so it must come before the loop that collects the messages.
    ZUV_Format::Format_Program_Bank(bank, true);
    QByteArray content;
    for (const QByteArray &m : ZUV_Format::Q_BANK_Q)
        content += m;
    return File_Save_As(content, QStringLiteral("Save ") + QLatin1String(kSynthName) + QStringLiteral(" Program Bank"),
                        filterOf(T5_FileTypes::T5_ProgramBank(), T5_FileTypes::RawSysex()), name);
}

// The size limits of Drop_File do not apply to a file chosen here; Load_Synth_All gets the bytes
// as read.
void App_Load_ALL_UserData()
{
    const auto data = File_Load_As(QStringLiteral("Load RIR-5 Programs"),
                                   filterOf(T5_FileTypes::T5_AllData(), T5_FileTypes::T5_Library()), QString());
    if (!data || FILEMAN_FileName.isEmpty()) // unreadable (already told) or cancelled
        return;
    ZUV_FileL_Module::Load_Synth_All(*data, FILEMAN_FileName);
}

void App_Save_ALL_UserData()
{
    // This name belongs to ZUV_FileL_Module and is not the FILEMAN_FileName above. The content
    // must be in FILEMANData before SetFileDial is called, user data first and factory data after
    // it.
    ZUV_FileL_Module::FILEMANFileName.clear();
    Files_Module::FILEMANData = ZUV_FileL_Module::Format_USER() + ZUV_FileL_Module::Format_FACTORY();
    Files_Module::SetFileDial(Files_Module::KindAllData, Files_Module::ModeSave, QString());
}

bool Save_Snap_Shots(const QString &name)
{
    QByteArray content = ZUV_FileL_Module::openMarker(ZUV_FileL_Module::TagLibrary);
    for (const QByteArray &record : SysexHooks::snapshots())
        content += record;
    // The opening marker counts towards the 20 bytes. The closing one is added after the test, or
    // it would count as content too.
    if (content.size() < kMinSnapContent) {
        ZZZZZ::Notice(QStringLiteral("Nothing to save."));
        return false;
    }
    content += ZUV_FileL_Module::closeMarker(ZUV_FileL_Module::TagLibrary);
    return File_Save_As(content, QStringLiteral("Save RIR-5 Program Library"), T5_FileTypes::T5_Library().filter(), name);
}

bool Load_Snap_Shots()
{
    const auto data = File_Load_As(QStringLiteral("Load RIR-5 Programs"), T5_FileTypes::T5_Library().filter(), QString());
    if (!data || FILEMAN_FileName.isEmpty()) // unreadable (already told) or cancelled
        return false;
    // The notice at the end is reached by a file under 200 bytes, or by one that gave no snapshot
    // and shows no damage, so that a file is not reported twice.
    if (data->size() >= kMinSnapFile) {
        if (ZUV_FileL_Module::Load_Snap_File(*data))
            return true;
        // A damaged file with no whole snapshot was told by the reader.
        if (!ZUV_FileL_Module::damageOf(ZUV_FileL_Module::locateContainer(ZUV_FileL_Module::TagLibrary, *data)).isEmpty())
            return false;
    }
    tellNothingLoaded(QStringLiteral("This file holds no snapshot"));
    return false;
}

// An empty path or something that is not a file is dropped without a word. A kind other than the
// two below loads nothing and gets no notice.
void Drop_File(const QString &path, const QString &kind, int /*bank*/)
{
    if (path.isEmpty())
        return;
    // The size is checked before anything is read.
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    const bool program = kind == QLatin1String("ProgEdit");
    const bool allData = kind == QLatin1String("AllData");
    // A dropped file the target takes nothing from is told, as a chosen one is.
    const auto refuse = [&] {
        if (program)
            tellNothingLoaded(QStringLiteral("This file holds no RIR-5 program"));
        else if (allData)
            ZUV_FileL_Module::tellNotAllData(path);
    };
    // For a program the exact sizes apply on top of the general limits: 5000 bytes lie within the
    // limits but are refused unread.
    if (info.size() < kMinDropFile || info.size() > kMaxDropFile || (program && !isProgramFileSize(info.size()))) {
        refuse();
        return;
    }
    bool failed = false;
    const QByteArray data = ZZZZZ::Open_File(path, &failed);
    if (failed)
        return; // told by the reader
    // Tested again on the bytes really read, since the file may have changed after its size was
    // taken.
    if (data.size() < kMinDropFile) {
        refuse();
        return;
    }
    if (program) {
        if (!isProgramFileSize(data.size()) || !ZUV_FileL_Module::Load_Program_Single_File(data))
            refuse();
    } else if (allData) {
        ZUV_FileL_Module::Load_Synth_All(data, path);
    }
}

} // namespace File_Manager
