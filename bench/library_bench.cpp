// The program library at scale: a library of N programs read from its store and shown in the
// library list (all in one category, the list's worst case), against the empty library and
// against reading the store's bytes alone; the store written at the quit (unchanged, and with
// one program renamed), against the quit of an empty library; the memory the library holds above
// an empty one (per byte of the library's file); and a click on a row of a list of 10,000 rows.
// Then the first change a user makes to a library just read (one program added, deleted, renamed,
// moved to another category or pasted, in a category of 10,000 and of 100,000), alone and with
// the bank manager open, its list showing the category and the change reaching it through the
// hook the application wires; a click on another category box of the bank manager, from a
// category of N programs to one of a few and back; the list's own new row count; the slowest of
// many deletes one after the other, the memory held after those changes against an empty start
// plus the library's bytes, and the quit after one change against a plain write of the same
// bytes that replaces a file of the same size the same way (temporary file, fsync, rename, fsync
// of the folder).
// Runs on the offscreen platform with a throw-away data folder.
#include "BenchMain.h"
#include "BanksWiring.h"
#include "banks/ui/P_BANK.h"
#include "core/App.h"
#include "core/DataStore.h"
#include "core/ProgramLayout.h"
#include "library/LibraryOps.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/LibraryHooks.h"
#include "library/ui/CatBox_Class.h"
#include "library/ui/ListBox_ProgLib_Class.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <utility>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

std::unique_ptr<QTemporaryDir> g_home;

// The library file the editor writes for `programs` programs of category 0, each named apart,
// and `others` programs of category 1 ("Pad") behind them.
QByteArray libraryFile(int programs, int others = 0)
{
    QByteArray file = Library_Class::openMarker();
    file.reserve(qsizetype(programs) * Library_Class::ItemSize + 1024);
    QByteArray item(Library_Class::ItemSize, '\0');
    for (int i = 0; i < programs; ++i) {
        const QByteArray name = "Program " + QByteArray::number(i);
        item.replace(ProgramLayout::NameStart, ProgramLayout::NameLength,
                     name.leftJustified(ProgramLayout::NameLength, ' ', true));
        item[ProgramLayout::Category] = 0;
        file += item;
    }
    for (int i = 0; i < others; ++i) {
        item.replace(ProgramLayout::NameStart, ProgramLayout::NameLength,
                     ("Pad " + QByteArray::number(i)).leftJustified(ProgramLayout::NameLength, ' ', true));
        item[ProgramLayout::Category] = 1;
        file += item;
    }
    file += Library_Class::closeMarker();
    Library_Class empty;
    file += empty.cat_getCategories();
    return file;
}

QString storePath()
{
    return App::path_Preferences() + Library_Class::AutoSaveName();
}

void writeStore(int programs, int others = 0)
{
    QDir().mkpath(App::path_Preferences());
    QFile f(storePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(programs + others > 0 ? libraryFile(programs, others) : QByteArray());
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The store read at start and the current category shown in the library list.
void BM_LibraryLoaded(benchmark::State &state)
{
    const int programs = int(state.range(0));
    writeStore(programs);
    ListBox_ProgLib_Class list;
    list.resize(400, 600);
    for (auto _ : state) {
        NewLibrary_Module::makeLibrary();
        list.fun_DisplayCat(0);
        if (list.count() != programs)
            state.SkipWithError("the list does not show every program");
    }
    NewLibrary_Module::resetLibrary();
    state.counters["programs"] = programs;
}
BENCHMARK(BM_LibraryLoaded)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the load: the store's bytes read, nothing made of them.
void BM_StoreBytesRead(benchmark::State &state)
{
    const int programs = int(state.range(0));
    writeStore(programs);
    for (auto _ : state) {
        const DataStore::Reading r = DataStore::readFile(storePath());
        benchmark::DoNotOptimize(r.bytes.constData());
    }
}
BENCHMARK(BM_StoreBytesRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The quit's store of the library, the library as read (nothing changed) or with one program
// renamed (the whole file written).
void BM_LibraryStoredAtQuit(benchmark::State &state)
{
    const int programs = int(state.range(0));
    const bool changed = state.range(1) != 0;
    writeStore(programs);
    NewLibrary_Module::makeLibrary();
    int round = 0;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming(); // the edit is made before the quit
            NewLibrary_Module::PLIB().set_Name(0, 0, QStringLiteral("Renamed %1").arg(++round));
            state.ResumeTiming();
        }
        if (!NewLibrary_Module::PLIB().PreSave_Lib())
            state.SkipWithError("the store was not written");
    }
    NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_LibraryStoredAtQuit)->Args({0, 0})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(5);

// What a library of N programs holds once read and shown, above an empty library, per byte of
// its file.
void BM_LibraryMemory(benchmark::State &state)
{
    const int programs = int(state.range(0));
    ListBox_ProgLib_Class list;
    list.resize(400, 600);
    writeStore(0);
    NewLibrary_Module::makeLibrary();
    list.fun_DisplayCat(0);
    const qint64 empty = residentBytes();
    writeStore(programs);
    const qint64 fileBytes = QFileInfo(storePath()).size();
    qint64 held = 0;
    for (auto _ : state) {
        NewLibrary_Module::makeLibrary();
        list.fun_DisplayCat(0);
        held = residentBytes() - empty;
    }
    state.counters["held_per_library_byte"] = double(held) / double(fileBytes);
    state.counters["held_MB"] = double(held) / 1e6;
    NewLibrary_Module::resetLibrary();
    list.fun_DisplayCat(0);
}
BENCHMARK(BM_LibraryMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void click(QWidget *w, const QPoint &at)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A click on a row of a 10,000-row list: the selection moves and the list hears of it.
void BM_ClickARowOf10000(benchmark::State &state)
{
    writeStore(10000);
    NewLibrary_Module::makeLibrary();
    ListBox_ProgLib_Class list;
    list.resize(400, 600);
    list.show();
    list.fun_DisplayCat(0);
    const int h = list.rowRect(0).height();
    int row = 0;
    for (auto _ : state) {
        click(list.viewport(), QPoint(200, h * (row++ % 10) + h / 2));
        benchmark::DoNotOptimize(list.listIndex());
    }
    NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_ClickARowOf10000)->Unit(benchmark::kMicrosecond);

// ---- the bank manager ---------------------------------------------------------------------------

// The bank manager as the user has it: its window shown at its size, its library list showing
// the current category, and the library's changes reaching it through the hook the application
// wires (a change ends with the category shown again).
std::function<void()> g_unwired, g_wired; // the library's hook without and with the bank manager

P_BANK::Window &bankManager()
{
    if (!g_wired) {
        g_unwired = LibraryHooks::libraryChanged;
        BanksWiring::connect();
        g_wired = LibraryHooks::libraryChanged;
    }
    LibraryHooks::libraryChanged = g_wired;
    P_BANK::Window &w = P_BANK::P_BANK();
    w.ShowMe();
    return w;
}

// The library emptied and the bank manager hidden, its hook taken away again, so that the
// benches after it see the library alone.
void closeBankManager(P_BANK::Window &w)
{
    NewLibrary_Module::resetLibrary();
    w.DISPLAY_CATS();
    w.hide();
    LibraryHooks::libraryChanged = g_unwired;
    QApplication::processEvents();
}

// The library read afresh, category 0 current, and shown by the bank manager with nothing left
// to draw.
void showFreshLibrary(P_BANK::Window &w)
{
    NewLibrary_Module::makeLibrary();
    NewLibrary_Module::PLIB().Current_Cat = 0;
    w.DISPLAY_CATS();
    QApplication::processEvents();
}

// A click on a category box's name, as the user makes the category current; the window then
// draws what changed.
void clickCategory(P_BANK::Window &w, int category)
{
    click(w.CatBox(category), QPoint(40, 10));
    QApplication::processEvents();
}

// From a category of N programs to one of twelve by a click on its box, and back: the list
// shows the other category, whatever it showed before. The time is the way there; the way back
// is a counter.
void BM_SwitchCategoryShown(benchmark::State &state)
{
    const int programs = int(state.range(0));
    constexpr int Few = 12;
    writeStore(programs, Few);
    P_BANK::Window &w = bankManager();
    showFreshLibrary(w);
    double back = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        clickCategory(w, 1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (w.LibGrid()->count() != Few)
            state.SkipWithError("the list does not show the other category");
        const auto returned = std::chrono::steady_clock::now();
        clickCategory(w, 0);
        back += std::chrono::duration<double>(std::chrono::steady_clock::now() - returned).count();
        if (w.LibGrid()->count() != programs)
            state.SkipWithError("the list does not show the first category again");
    }
    state.counters["back_ms"] = back * 1e3 / double(state.iterations());
    closeBankManager(w);
}
BENCHMARK(BM_SwitchCategoryShown)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The library list alone given a new row count (from, to), as a redisplay does: the list box's
// own share of a switch.
void BM_ListNewRowCount(benchmark::State &state)
{
    const int from = int(state.range(0)), to = int(state.range(1));
    ListBox_ProgLib_Class list;
    list.resize(400, 600);
    list.show();
    for (auto _ : state) {
        state.PauseTiming();
        list.setRowCount(from);
        QApplication::processEvents();
        state.ResumeTiming();
        list.setRowCount(to);
        QApplication::processEvents();
    }
    list.setRowCount(0);
}
BENCHMARK(BM_ListNewRowCount)
    ->ArgNames({"from", "to"})
    ->Args({100000, 12})
    ->Args({100000, 99999})
    ->Args({100000, 99000})
    ->Args({100000, 90000})
    ->Args({100000, 50000})
    ->Args({10000, 12})
    ->Args({12, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// ---- the first change to a library read from its store --------------------------------------

enum Change { Add, Delete, Rename, Move, Paste };

// One change to category 0 of the library, as the library list and the rename dialog make it.
void makeChange(Change change, int programs)
{
    Library_Class &lib = NewLibrary_Module::PLIB();
    lib.Current_Cat = 0;
    switch (change) {
    case Add: {
        QByteArray item = lib.getItem(0, 0);
        LibraryOps::fun_Add_Program(item, 0);
        break;
    }
    case Delete:
        LibraryOps::fun_DeleteSelected({programs / 2});
        break;
    case Rename:
        lib.set_Name(0, programs / 2, QStringLiteral("Renamed"));
        break;
    case Move:
        LibraryOps::fun_MoveFromCurCatToOtherCat({programs / 2}, 1);
        break;
    case Paste: // one program copied and pasted, as the library list's Copy and Paste do
        LibraryOps::fun_CopyProgramsFromLib({programs / 2});
        LibraryOps::fun_Add_FromCopyToLib(0);
        break;
    }
}

// The library is read afresh before each change, so every change timed is the first. Shown: the
// bank manager is open on the category, and the change reaches its list through the hook (the
// rename dialog's change redraws it the same way); the window then draws what changed.
void BM_FirstChange(benchmark::State &state)
{
    const auto change = Change(state.range(0));
    const int programs = int(state.range(1));
    const bool shown = state.range(2) != 0;
    writeStore(programs);
    P_BANK::Window *w = shown ? &bankManager() : nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (w)
            showFreshLibrary(*w);
        else
            NewLibrary_Module::makeLibrary();
        state.ResumeTiming();
        makeChange(change, programs);
        if (w) {
            if (change == Rename)
                LibraryHooks::libraryChanged();
            QApplication::processEvents();
        }
    }
    const qint64 expected = change == Add || change == Paste ? programs + 1 : change == Rename ? programs : programs - 1;
    if (NewLibrary_Module::PLIB().getCatSize(0) != expected)
        state.SkipWithError("the change was not made");
    if (w && w->LibGrid()->count() != NewLibrary_Module::PLIB().getCatSize(NewLibrary_Module::PLIB().Current_Cat))
        state.SkipWithError("the bank manager does not show the category");
    if (w)
        closeBankManager(*w);
    else
        NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_FirstChange)
    ->ArgNames({"add0_del1_ren2_move3_paste4", "programs", "shown"})
    ->ArgsProduct({{Add, Delete, Rename, Move, Paste}, {10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same first add with the bank manager's library list shown again through its hook.
void BM_FirstAddShown(benchmark::State &state)
{
    const int programs = int(state.range(0));
    writeStore(programs);
    P_BANK::Window &w = bankManager();
    for (auto _ : state) {
        state.PauseTiming();
        showFreshLibrary(w);
        state.ResumeTiming();
        makeChange(Add, programs);
        QApplication::processEvents();
    }
    if (w.LibGrid()->count() != programs + 1)
        state.SkipWithError("the list does not show the program added");
    closeBankManager(w);
}
BENCHMARK(BM_FirstAddShown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Not only the first change: programs deleted one by one from a category of 100,000 read from
// the store, a fifth of them, each timed; the slowest one is what the user waits for at worst
// (the library may tidy what it holds on one of them). Stops after ten seconds of deleting.
void BM_SlowestOfManyDeletes(benchmark::State &state)
{
    const int programs = int(state.range(0));
    writeStore(programs);
    double slowest = 0, total = 0;
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NewLibrary_Module::makeLibrary();
        Library_Class &lib = NewLibrary_Module::PLIB();
        lib.Current_Cat = 0;
        state.ResumeTiming();
        for (int n = 0; n < programs / 5 && total < 10.0; ++n) {
            const auto start = std::chrono::steady_clock::now();
            LibraryOps::fun_DeleteSelected({lib.getCatSize(0) / 2});
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, took);
            total += took;
            ++deleted;
        }
    }
    state.counters["deleted"] = deleted;
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["mean_ms"] = deleted > 0 ? total * 1e3 / deleted : 0;
    NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_SlowestOfManyDeletes)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

qint64 settledResidentBytes()
{
    malloc_trim(0); // what was freed goes back, so only what is held counts
    return residentBytes();
}

// The editor's memory after one change of each kind, against an empty start plus the library's
// bytes (the library as read holds it once).
void BM_MemoryAfterChanges(benchmark::State &state)
{
    const int programs = int(state.range(0));
    ListBox_ProgLib_Class list;
    list.resize(400, 600);
    NewLibrary_Module::resetLibrary();
    list.fun_DisplayCat(0);
    const qint64 empty = settledResidentBytes();
    writeStore(programs);
    const qint64 fileBytes = QFileInfo(storePath()).size();
    double ratio = 0;
    for (auto _ : state) {
        NewLibrary_Module::makeLibrary();
        for (Change c : {Add, Delete, Rename, Move, Paste})
            makeChange(c, programs);
        list.fun_DisplayCat(0);
        ratio = double(settledResidentBytes()) / double(empty + fileBytes);
    }
    state.counters["held_over_empty_plus_library"] = ratio;
    state.counters["empty_MB"] = double(empty) / 1e6;
    state.counters["library_MB"] = double(fileBytes) / 1e6;
    NewLibrary_Module::resetLibrary();
    list.fun_DisplayCat(0);
}
BENCHMARK(BM_MemoryAfterChanges)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same bytes written the plainest way that replaces a file as the store's write does, in the
// same folder: a new file of large writes, fsync, renamed over the old one (of the same size, so
// that both sides let go of as many old blocks), then the folder synced.
bool plainWrite(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray fresh = target + ".new";
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    constexpr qsizetype kStep = 8 << 20;
    for (qsizetype at = 0; ok && at < bytes.size(); at += kStep) {
        const qsizetype n = std::min(kStep, bytes.size() - at);
        ok = ::write(fd, bytes.constData() + at, size_t(n)) == n;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(fresh.constData(), target.constData()) == 0;
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ok = ok && folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    return ok;
}

// The quit after one program renamed, timed against the plain write of the same bytes; the two
// take turns, each going first every other round, so neither always follows the other's flush.
// Both replace a file of the store's size that is there before them.
void BM_QuitAfterOneChange(benchmark::State &state)
{
    const int programs = int(state.range(0));
    writeStore(programs);
    NewLibrary_Module::makeLibrary();
    Library_Class &lib = NewLibrary_Module::PLIB();
    const QString plainPath = storePath() + QStringLiteral(".plain");
    if (!QFile::copy(storePath(), plainPath))
        state.SkipWithError("the plain file to replace was not made");
    double quit = 0, plain = 0;
    int round = 0;
    for (auto _ : state) {
        lib.set_Name(0, programs / 2, QStringLiteral("Renamed %1").arg(++round));
        const QByteArray bytes = lib.file_LibCollect();
        double q = 0, p = 0;
        const auto timeQuit = [&] {
            ::sync();
            const auto start = std::chrono::steady_clock::now();
            if (!lib.PreSave_Lib())
                state.SkipWithError("the store was not written");
            q = secondsSince(start);
        };
        const auto timePlain = [&] {
            ::sync();
            const auto start = std::chrono::steady_clock::now();
            if (!plainWrite(plainPath, bytes))
                state.SkipWithError("the plain file was not written");
            p = secondsSince(start);
        };
        if (round % 2 == 1) {
            timeQuit();
            timePlain();
        } else {
            timePlain();
            timeQuit();
        }
        state.SetIterationTime(q);
        quit += q;
        plain += p;
    }
    state.counters["plain_write_fsync_ms"] = plain * 1e3 / double(state.iterations());
    state.counters["quit_over_plain"] = quit / plain;
    QFile::remove(plainPath);
    NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_QuitAfterOneChange)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", g_home->path().toLocal8Bit());
    return runBenchmarks<QApplication>(argc, argv);
}
