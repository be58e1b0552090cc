/*
 * Turns a numeric file kind into a file type, runs the open or save dialog for it and moves the
 * bytes between the chosen file and the loaders and savers of ZUV_FileL_Module. F_LOAD, F_SAVE and
 * Save_Sysex_As meet in SetFileDial, which sets DefExt and the dialog title before ShowMeOpen
 * reads them. The bytes travel in FILEMANData: a save must fill it before SetFileDial runs, and a
 * load finds the content there afterwards. The chosen path travels in
 * ZUV_FileL_Module::FILEMANFileName.
 */
#include "sysex/Files_Module.h"

#include "sysex/FileDialogs.h"
#include "sysex/File_Manager.h"
#include "sysex/SysexHooks.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZZZZZ.h"

#include <QDir>
#include <QFileInfo>

namespace Files_Module {

std::optional<QByteArray> FILEMANData;
QString DefExt;

namespace {

// Smallest file, in bytes, that F_LOAD hands to a loader: 9 bytes are refused with a message, 10
// go on.
constexpr int kMinLoaded = 10;

// A kind without a case gives nullptr, on which SetFileDial stops before any dialog. KindRawSysex
// has no case, so F_SAVE changes it to KindSysex first.
const T5FileType *typeOfKind(int kind)
{
    switch (kind) {
    case KindSeqTemplates:
        return &T5_FileTypes::T5SequencerTemplates();
    case KindSysex:
        return &T5_FileTypes::RawSysex();
    case KindFltTemplates:
        return &T5_FileTypes::T5FilterTemplates();
    case KindDuro5SeqTemplates:
        return &T5_FileTypes::duro5SequencerTemplates();
    case KindAllData:
        return &T5_FileTypes::T5_AllData();
    default:
        return nullptr;
    }
}

} // namespace

// The tail must include its dot: ".SYX" matches, "syx" does not.
bool CheckExtensions(const QString &tail)
{
    static const QStringList kKnown = {QStringLiteral(".rir5_prog"), QStringLiteral(".m_m"), QStringLiteral(".syx"),
                                       QStringLiteral(".m_s"), QStringLiteral(".rir5"), QStringLiteral(".rir5_bank")};
    for (const QString &e : kKnown) {
        if (tail.compare(e, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString withDefaultExtension(const QString &path, const QString &defExt)
{
    if (path.endsWith(defExt, Qt::CaseInsensitive))
        return path;
    // The name's own extension, whatever its length ("mine.syx" in a program dialog stays).
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a known ending counts as an extension, so "take.1" with ".syx" becomes "take.1.syx". A
    // dot at position 0 starts the name and is not taken for an extension.
    if (dot > 0 && CheckExtensions(name.mid(dot)))
        return path;
    return path + defExt;
}

// Relies on the title and DefExt being set beforehand. FILEMANFileName changes only when a path
// was chosen; after a cancel it keeps what it held.
bool ShowMeOpen(int mode, const QString &filter, const QString & /*typeName*/, const QString &name)
{
    FileDialogs *dialogs = FileDialogsHost::get();
    if (!dialogs || (mode != ModeOpen && mode != ModeSave))
        return false;
    const QString title = ZUV_FileL_Module::FILEMANDialogTitle;
    if (mode == ModeOpen) {
        const QString path = dialogs->openFile(title, filter, name);
        if (path.isEmpty())
            return false;
        ZUV_FileL_Module::FILEMANFileName = path;
        return true;
    }
    const QString path = File_Manager::askSavePath(title, filter, name, DefExt);
    if (path.isEmpty())
        return false;
    ZUV_FileL_Module::FILEMANFileName = path;
    return true;
}

std::optional<QByteArray> Load_File(const QString &path)
{
    bool failed = false;
    QByteArray data = ZZZZZ::Open_File(path, &failed);
    // nullopt keeps a failed read apart from a file that is really empty, which gives an empty
    // array.
    if (failed)
        return std::nullopt;
    return data;
}

bool SetFileDial(int kind, int mode, const QString &name)
{
    const T5FileType *type = typeOfKind(kind);
    if (!type)
        return false;
    DefExt = type->extensionList().value(0);
    ZUV_FileL_Module::FILEMANFileName = name;
    if (mode == ModeOpen) {
        ZUV_FileL_Module::FILEMANDialogTitle = QStringLiteral("Load ") + type->Name;
        // Emptied before the dialog so that a cancel leaves no bytes of an earlier file behind.
        FILEMANData = QByteArray();
        if (!ShowMeOpen(ModeOpen, type->filter(), type->Name, QString()))
            return false;
        // The result is true once a file was chosen, even when reading it failed, so the caller
        // must still test FILEMANData.
        FILEMANData = Load_File(ZUV_FileL_Module::FILEMANFileName);
        return true;
    }
    if (mode == ModeSave) {
        ZUV_FileL_Module::FILEMANDialogTitle = QStringLiteral("Save ") + type->Name + QStringLiteral(" As");
        if (!ShowMeOpen(ModeSave, type->filter(), type->Name, name))
            return false;
        return ZZZZZ::Save_Settings(ZUV_FileL_Module::FILEMANFileName, FILEMANData.value_or(QByteArray()));
    }
    return false;
}

void F_LOAD(int kind, const QString &name, int target, int /*spare*/)
{
    if (!SetFileDial(kind, ModeOpen, name))
        return;
    if (!FILEMANData) // could not be read: told by the reader
        return;
    // A caller that names no target reads the file itself and says what it refuses.
    const bool loadsHere = kind == KindSeqTemplates || kind == KindDuro5SeqTemplates || kind == KindFltTemplates
                           || (kind == KindSysex && (target == TargetLibrary || target == TargetBanks));
    if (!loadsHere)
        return;
    if (FILEMANData->size() < kMinLoaded) {
        File_Manager::tellNothingLoaded(QStringLiteral("This file is too short (%1 bytes) to hold anything the editor reads")
                                            .arg(FILEMANData->size()));
        return;
    }
    const QByteArray &data = *FILEMANData;
    if (kind == KindSeqTemplates || kind == KindDuro5SeqTemplates || kind == KindFltTemplates) {
        const ZUV_FileL_Module::Loaded loaded = kind == KindFltTemplates ? ZUV_FileL_Module::Load_Flt_Templates(data)
                                                                         : ZUV_FileL_Module::Load_Sequencer_Templates(data);
        // No records and no damage means an empty template file. Damage is reported even when some
        // records came through, and records without damage pass silently here.
        if (loaded.records == 0 && loaded.damage.isEmpty())
            File_Manager::tellNothingLoaded(QStringLiteral("This file holds no templates"));
        else if (!loaded.damage.isEmpty())
            ZZZZZ::Notice(QStringLiteral("This template file is damaged: %1; %2.")
                              .arg(loaded.damage, ZUV_FileL_Module::wholeRecordsLoaded(loaded.records, QStringLiteral("template"),
                                                                                     QStringLiteral("templates"))));
    } else if (kind == KindSysex && target == TargetLibrary)
        ZUV_FileL_Module::LoadSysexFileToLibrary(data);
    else if (kind == KindSysex && target == TargetBanks)
        ZUV_FileL_Module::LoadSysexFileToBanks(data);
}

void F_SAVE(int kind, const QString &name, int /*spare*/, const QByteArray &data)
{
    // Starts as an empty array so that a kind with no branch below reaches the final test with
    // nothing to write and opens no dialog. It also makes the dereference there valid after a
    // failed load left nullopt.
    FILEMANData = QByteArray();
    ZUV_FileL_Module::FILEMANFileName.clear();
    if (kind == KindSeqTemplates) {
        if (SysexHooks::sequencerTemplates().isEmpty())
            return;
        FILEMANData = ZUV_FileL_Module::Save_Sequencer_Templates();
    } else if (kind == KindFltTemplates) {
        if (SysexHooks::filterTemplates().isEmpty())
            return;
        FILEMANData = ZUV_FileL_Module::Save_Flt_Templates();
    } else if (kind == KindSysex) {
        FILEMANData = ZUV_FileL_Module::SaveAllBanksasSysexFile();
    } else if (kind == KindRawSysex) {
        FILEMANData = data;
        kind = KindSysex;
    }
    if (!FILEMANData->isEmpty())
        SetFileDial(kind, ModeSave, name);
}

void Save_Sysex_As(const QString &name, const QByteArray &data)
{
    ZUV_FileL_Module::FILEMANFileName = name;
    FILEMANData = data;
    // Empty data opens no dialog, yet it has already replaced FILEMANData.
    if (!data.isEmpty())
        SetFileDial(KindSysex, ModeSave, name);
}

} // namespace Files_Module
