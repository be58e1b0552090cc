// The stores' writing and the start's loading for the store kill test: see StoreWriter.h.
#include "StoreWriter.h"

#include "core/App.h"
#include "core/DataStore.h"
#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "core/GeneratParClass.h"
#include "library/LibraryServices.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/QSnapShots.h"
#include "performance/PadPresetClass.h"
#include "phantom/FileH.h"
#include "phantom/PhantomClass.h"
#include "prefs/Preferences_Module.h"
#include "prefs/SettingsLinks.h"
#include "sysex/FileDialogs.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZZZZZ.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

constexpr int kLibraryItemsMax = 5;
constexpr int kPhantomBanksMax = 3;
constexpr int kTemplatesMax = 4;
constexpr int kRenamedPrograms = 8;

ScriptedFileDialogs g_dialogs;
ScriptedQuestionBox g_box(QuestionBox::Ok);
QStringList g_told;

// The generator's and the morpher's settings, and the pad's presets, as their windows hold them.
GeneratParClass &generator()
{
    static GeneratParClass engine;
    return engine;
}

GeneratParClass &morpher()
{
    static GeneratParClass engine;
    return engine;
}

std::unique_ptr<PadPresetClass> &pads()
{
    static std::unique_ptr<PadPresetClass> presets = std::make_unique<PadPresetClass>();
    return presets;
}

// The collection written in a loop: a collection of its own, never read from the store.
PhantomClass &writtenCollection()
{
    static PhantomClass collection;
    return collection;
}

QString userFolder()
{
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("user")) + QLatin1Char('/');
}

QByteArray program(const QString &name, int category)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.SetNameA(name);
    p.SetCat(category);
    return p.GetData();
}

// Every model that is stored, given the content of generation g.
void setGeneration(int g)
{
    const QString tag = QStringLiteral("Gen %1").arg(g);

    Declaration_Module::InitBankMemory();
    for (int k = 0; k < kRenamedPrograms; ++k)
        Declaration_Module::RA5_PROG((g + 5 * k) % 32, (g + k) % 16).SetData(program(tag + QStringLiteral(" B%1").arg(k), k));
    Declaration_Module::BankMemoryLoaded = true;
    Declaration_Module::EVL_EDIT.SetData(program(tag + QStringLiteral(" edit"), g % 16));

    NewLibrary_Module::resetLibrary();
    Library_Class &library = NewLibrary_Module::PLIB();
    for (int i = 0; i <= g % kLibraryItemsMax; ++i) {
        QByteArray item = program(tag + QStringLiteral(" L%1").arg(i), (g + i) % 16);
        library.AddItem(item, (g + i) % 16);
    }
    library.Cat_Label[16] = tag;

    PhantomClass &collection = writtenCollection();
    collection.uCount = -1;
    collection.DATA.clear();
    collection.BANK_NAME.clear();
    for (int b = 0; b <= g % kPhantomBanksMax; ++b) {
        QByteArray bank;
        for (int p = 0; p < PhantomClass::Programs; ++p)
            bank += program(tag + QStringLiteral(" P%1.%2").arg(b).arg(p), p);
        collection.add_Bank(bank, tag + QStringLiteral(" bank %1").arg(b));
    }
    collection.ACTIVE = true;
    collection.phan_BANK = 0;
    for (int p = 0; p < PhantomClass::Programs; ++p)
        collection.PHAN_P[size_t(p)].SetData(collection.get_prgData(0, p));

    Seq_Module::sequencerStore().clear();
    Seq_Module::filterStore().clear();
    for (int i = 0; i <= g % kTemplatesMax; ++i) {
        Seq_Module::sequencerStore().add(program(tag + QStringLiteral(" S%1").arg(i), 0));
        Seq_Module::filterStore().add(program(tag + QStringLiteral(" F%1").arg(i), 0));
    }

    generator() = GeneratParClass();
    morpher() = GeneratParClass();
    // An entry of the parameter list and an LED, as the panes set them.
    generator().set_ParFilter(g % (generator().GenPar_Count + 1), true);
    morpher().set_ButFilter(g % (GeneratParClass::LastButtonRestored + 1), true);

    pads() = std::make_unique<PadPresetClass>();
    pads()->AddPreset(tag.toLatin1(), g % 100, PadPresetClass::None, (g + 1) % 100, PadPresetClass::None);
    pads()->set_CurPad(pads()->Size());

    QSnapShots::clear();
    for (int i = 0; i < 2; ++i) {
        QVL_PROGRAM snap;
        snap.SetData(program(tag + QStringLiteral(" snap %1").arg(i), i));
        QSnapShots::AddSnapShot(snap);
    }

    SettingsLinks::restoreLoadValues();
    Preferences_Module::RestoreInitialValues();
    SettingsLinks::Values &v = SettingsLinks::values();
    // Values held by one file each: the port numbers, in both settings files, stay as they are.
    *v.MIDI_IN_STRING = tag + QStringLiteral(" in");
    (*v.ssA)[33] = tag;
    *v.MIDIVolume = 1 + g % 127;
    *v.ClockOn = g % 2 == 1;
    Preferences_Module::PrefColor[1] = tag;
    // The application sets a wheel direction at start; no file holds another.
    Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = g % 2 == 1 ? 1 : -1;
    Preferences_Module::ED_WIN_W = 1000 + g;
}

// Every store of the data folder, in the order of the quit, through the writers the quit calls.
void writeStores(PhantomClass &collection)
{
    using namespace Preferences_Module;
    ReadWriteMIDI(QStringLiteral("W"));
    ZUV_FileL_Module::PreSave_ALL(false);
    NewLibrary_Module::PLIB().PreSave_Lib();
    ReadWriteIni(QStringLiteral("W"));
    collection.PreSave_PHANTOM(collection.Path_PhantomData());
    TemplateStoreFile::save(QString::fromLatin1(TemplateStoreFile::SequencerStoreName),
                            ZUV_FileL_Module::Save_Sequencer_Templates(), false);
    TemplateStoreFile::save(QString::fromLatin1(TemplateStoreFile::FilterStoreName), ZUV_FileL_Module::Save_Flt_Templates(),
                            false);
    generator().File_Save_Instance(GeneratParClass::GeneratorInstance);
    morpher().File_Save_Instance(GeneratParClass::MorpherInstance);
    // As the pad window writes its store.
    DataStore::write(DataStore::path(PAD_File_Name()), pads()->Pad_Collect());
    ReadWrite_PREF(false);
}

// One user file through each Save As path, each answered with its own path.
void writeUserFiles()
{
    const QString folder = userFolder();
    QDir().mkpath(folder);
    auto to = [&](const char *name) {
        g_dialogs.clear();
        g_dialogs.push(folder + QString::fromLatin1(name));
    };
    to("program.rir5_prog");
    File_Manager::Save_Single_Program_As(ZZZZZ::Format_T5_PROGRAM_Edit(Declaration_Module::EVL_EDIT), QStringLiteral("program"));
    to("bank.rir5_bank");
    File_Manager::Save_Single_Bank_As(3, QStringLiteral("bank"));
    to("snapshots.rir5_lib");
    File_Manager::Save_Snap_Shots(QStringLiteral("snapshots"));
    to("all.rir5");
    File_Manager::App_Save_ALL_UserData();
    to("sequencer.rir5_seq");
    Files_Module::F_SAVE(Files_Module::KindSeqTemplates, QStringLiteral("sequencer"), 0, QByteArray());
    to("filter.rir5_filter");
    Files_Module::F_SAVE(Files_Module::KindFltTemplates, QStringLiteral("filter"), 0, QByteArray());
    to("banks.syx");
    Files_Module::F_SAVE(Files_Module::KindSysex, QStringLiteral("banks"), 0, QByteArray());
    to("raw.syx");
    Files_Module::Save_Sysex_As(QStringLiteral("raw"), ZZZZZ::Format_T5_PROGRAM_Edit(Declaration_Module::EVL_EDIT));
    to("library.rir5_lib");
    NewLibrary_Module::PLIB().file_Save_Library_As(QStringLiteral("library"));
    to("collection.rir_5_banks");
    writtenCollection().menu_FileSaveBankCollectionFile();
    to("phantom.rir5_bank");
    writtenCollection().menu_ExportBank(0);
    g_dialogs.clear();
}

// The stores' start steps, in the editor's order, then the windows that read a store when they
// are first made (the template windows, the generator's and morpher's panes, the pad).
void loadAtStart()
{
    DataStore::removeLeftovers();
    NewLibrary_Module::makeLibrary();
    FileH::makePhC();
    Preferences_Module::ReadWriteIni(QStringLiteral("R"));
    Preferences_Module::ReadWrite_PREF(true);
    Preferences_Module::ReadWriteMIDI(QStringLiteral("R"));
    App::Load_Bank_Memory();
    TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::SequencerStoreName),
                            &ZUV_FileL_Module::Load_Sequencer_Templates);
    TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::FilterStoreName), &ZUV_FileL_Module::Load_Flt_Templates);
    generator().File_Load_Instance(GeneratParClass::GeneratorInstance);
    morpher().File_Load_Instance(GeneratParClass::MorpherInstance);
    // As the pad window reads its store when it is first made.
    const DataStore::Reading pad =
        DataStore::read(DataStore::path(Preferences_Module::PAD_File_Name()), DataStore::LargestSmallStore);
    if (pad.outcome == DataStore::Outcome::Read && pad.bytes.size() >= PadPresetClass::RecordSize)
        pads()->Pad_Add(pad.bytes.left(PadPresetClass::RecordSize));
    else
        g_told << QStringLiteral("the pad store was not taken");
}

} // namespace

namespace StoreWriter {

void setUp()
{
    FileDialogsHost::set(&g_dialogs);
    ZZZZZ::setQuestionBox(&g_box);
    LibraryServices::install();
    Services::tellUser = [](const QString &text) { g_told << text; };
    // As the application wires them: the template loaders add to the stores, the savers list them.
    SysexHooks::addSequencerTemplate = [](const QByteArray &r) { Seq_Module::sequencerStore().add(r); };
    SysexHooks::sequencerTemplates = [] { return Seq_Module::sequencerStore().records(); };
    SysexHooks::addFilterTemplate = [](const QByteArray &r) { Seq_Module::filterStore().add(r); };
    SysexHooks::filterTemplates = [] { return Seq_Module::filterStore().records(); };
    QDir().mkpath(App::path_Preferences());
}

void writeGeneration(int g)
{
    setGeneration(g);
    writeStores(writtenCollection());
    writeUserFiles();
}

StartReport start(const QString &resaveHome)
{
    g_box.clear();
    g_told.clear();
    loadAtStart();
    StartReport report;
    report.notices = g_box.notices() + g_told;
    report.entries = QDir(App::path_Preferences()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(resaveHome));
    QDir().mkpath(App::path_Preferences());
    writeStores(FileH::PhC());
    qputenv("XDG_CONFIG_HOME", home);
    return report;
}

} // namespace StoreWriter
