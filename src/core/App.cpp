#include "core/App.h"

#include "core/DataStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/KnobFilm.h"
#include "core/Miscellenous.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "params/ModelSelect.h"
#include "params/ParamHooks.h"
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardPaths>
#include <exception>

qint64 App::DB_X = 0;
qint64 App::DB_Y = 0;
qint64 App::m_Ticks = 0;

namespace {

QString g_resourceFolder;
bool g_bankLoadDue = false; // set by each start, taken by the bank list panel's open
constexpr qint64 DoubleClickTicks = 30;
constexpr qint64 DoubleClickReach = 2;
constexpr qint64 ResetPosition = -100;
constexpr qint64 TicksPerSecond = 60;

// A failure in one start-up step is reported in the log and never skips the later steps.
template <typename Step>
void runStep(const char *name, Step &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qWarning("start-up step \"%s\" failed: %s", name, e.what());
    } catch (...) {
        qWarning("start-up step \"%s\" failed", name);
    }
}

// Values the catalogue asks of the program model.
void wireModelHooks()
{
    ParamHooks::blankProgramResource = [] { return Resources::BlankProgram(); };
    ParamHooks::editProgramValue = [](qint64 n) -> qint64 {
        const QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        if (n == ProgramLayout::CutOffLow)
            return edit.get_CutOff();
        if (n == ProgramLayout::FilterStateLow)
            return edit.get_FilterState();
        return edit.byteAt(int(n));
    };
}

} // namespace

void App::Event_Open()
{
    wireModelHooks();
    // Before any store is read: what an interrupted write of the last run left beside a store.
    runStep("leftovers", [] { DataStore::removeLeftovers(); });
    runStep("model", [] { ModelSelect::MODEL_ID = ModelSelect::ModelModule; });
    runStep("drag controller", [] { Services::makeDragController(); });
    runStep("curtain", [] {
        if (Services::makeCurtain)
            Services::makeCurtain();
    });
    runStep("library", [] { Services::makeLibrary(); });
    runStep("phantom banks", [] { Services::makePhantomBanks(); });
    runStep("sequence model", [] { Services::makeSequenceModel(); });
    runStep("section geometry", [] { Services::setGroupGeometry(); });
    runStep("catalogue", [] { Ror_2_Module::Load_P12_Parameters(); });
    runStep("MIDI queues", [] { Services::makeMidiQueues(); });
    runStep("defaults", [] {
        Declarations::MACX = true;
        Services::setStartDefaults();
    });
    runStep("settings", [] { StartMeUp(); });
    runStep("edit program", [] { Declaration_Module::EVL_EDIT.INITIALIZE(); });
    // Every bank slot holds a valid program before MIDI can deliver anything.
    runStep("bank memory", [] {
        Declaration_Module::InitBankMemory();
        g_bankLoadDue = true; // the bank list panel loads the store when the main window is built
    });
    runStep("undo store", [] { Services::makeUndoStore(); });
    runStep("SysEx header", [] { Declarations::QHEAD = Declarations::defaultHeader(); });
    runStep("MIDI", [] { Services::midiInitialize(); });
}

void App::StartMeUp()
{
    runStep("program settings", [] { Services::readProgramSettings(); });
    runStep("view settings", [] { Services::readViewSettings(); });
    Declaration_Module::LIVEEDIT = true;
    runStep("knob film", [] { Load_Knob_PH(); });
}

bool App::Event_CancelClose()
{
    return Miscellenous::QuitApp();
}

bool App::_VoiceMenu_Action()
{
    Services::showMainWindow();
    return true;
}

QString App::resourceFolder()
{
    if (!g_resourceFolder.isEmpty())
        return g_resourceFolder;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}

void App::setResourceFolder(const QString &folder)
{
    g_resourceFolder = folder;
}

QString App::path_Preferences()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return QString();
    return QDir::cleanPath(base) + QStringLiteral("/Larkspire/");
}

qint64 App::ticksNow()
{
    // Monotonic time since the system started, so the first click of a run is never taken
    // as the second half of a double click at (0, 0).
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference() * TicksPerSecond / 1000;
}

bool App::is_DoubleClick(qint64 x, qint64 y)
{
    return is_DoubleClick(x, y, ticksNow());
}

bool App::is_DoubleClick(qint64 x, qint64 y, qint64 ticks)
{
    if (ticks - m_Ticks < DoubleClickTicks && DB_X - DoubleClickReach < x && x < DB_X + DoubleClickReach
        && DB_Y - DoubleClickReach < y && y < DB_Y + DoubleClickReach) {
        DB_X = ResetPosition;
        DB_Y = ResetPosition;
        m_Ticks = 0;
        return true;
    }
    DB_X = x;
    DB_Y = y;
    m_Ticks = ticks;
    return false;
}

void App::Load_Knob_PH()
{
    // Composed by the resource generator from this very file, when it is unchanged; the file
    // itself (a megabyte) is read only when it changed.
    QImage film = Resources::packedPictureOfFile(QString::fromLatin1(Resources::KnobFilmFileName));
    if (film.isNull())
        film = KnobFilm::fromFile(Resources::basicez());
    if (!film.isNull()) {
        Miscellenous::KnobFilmImage = film;
        return;
    }
    // A damaged film never stops the start: draw the knobs ourselves and say so once.
    Miscellenous::KnobFilmImage = KnobFilm::compose(KnobFilm::drawFilm(), KnobFilm::drawMask());
    Services::tellUser(QStringLiteral("The resource file \"%1\" is missing or damaged; "
                                      "a built-in copy is used instead.")
                           .arg(QString::fromLatin1(Resources::KnobFilmFileName)));
}

void App::Load_Bank_Memory_AtOpen()
{
    if (!g_bankLoadDue)
        return;
    g_bankLoadDue = false;
    Load_Bank_Memory();
}

void App::Load_Bank_Memory()
{
    const QString name = Declaration_Module::Data_All_File_Name();
    const QString store = DataStore::path(name);
    const DataStore::Reading r = DataStore::read(store, Declaration_Module::ProgAllCount);
    if (r.outcome == DataStore::Outcome::Read && r.bytes.size() == Declaration_Module::ProgAllCount) {
        Declaration_Module::FillBankMemory(r.bytes);
        return;
    }
    if (r.outcome == DataStore::Outcome::Unreadable) {
        // Told by the reader. The store stays as it is and this run's banks have no home: they
        // count as never loaded, and the quit names the store.
        Declaration_Module::FillBankMemory(QByteArray());
        Declaration_Module::BankMemoryLoaded = false;
        return;
    }
    if (r.outcome == DataStore::Outcome::Missing || (r.outcome == DataStore::Outcome::Read && r.bytes.isEmpty())) {
        Declaration_Module::FillBankMemory(QByteArray());
        return;
    }
    // The wrong size: kept for the user before the factory banks take over. A store cut short
    // still gives its whole programs, in their slots; the factory banks fill the rest. The store
    // stays at its name (a copy goes aside) until the quit writes the bank memory in its place,
    // so no end before that leaves the banks store missing; the bank memory is filled before the
    // notice, which is the last step.
    const qint64 whole = r.bytes.size() / QVL_PROGRAM::Size * QVL_PROGRAM::Size;
    QByteArray image;
    if (r.bytes.size() < Declaration_Module::ProgAllCount && whole > 0) {
        Declaration_Module::FillFromFactory(Resources::FactoryPayload());
        image = Declaration_Module::AllBankBytes().replace(0, whole, r.bytes.left(whole));
    }
    const QString copy = DataStore::setAside(store, DataStore::SetAside::Copy);
    const bool kept = !copy.isEmpty();
    Declaration_Module::FillBankMemory(image);
    if (!kept)
        Declaration_Module::BankMemoryLoaded = false;
    const QString used = !image.isEmpty()
        ? QStringLiteral("its %1 whole programs are used, the factory banks fill the rest").arg(whole / QVL_PROGRAM::Size)
        : QStringLiteral("the factory banks are used");
    Services::tellUser(kept ? QStringLiteral("The saved banks (%1) have the wrong size. The file was kept as "
                                             "\"%2\" and %3.").arg(name, copy, used)
                            : QStringLiteral("The saved banks (%1) have the wrong size; %2 and the saved file "
                                             "is left as it is.").arg(name, used));
}
