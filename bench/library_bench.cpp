// The program library at scale: a library of N programs read from its store and shown in the
// library list (all in one category, the list's worst case), against the empty library and
// against reading the store's bytes alone; the store written at the quit (unchanged, and with
// one program renamed), against the quit of an empty library; the memory the library holds above
// an empty one (per byte of the library's file); and a click on a row of a list of 10,000 rows.
// Then the first change a user makes to a library just read (one program added, deleted, renamed,
// moved to another category or pasted, in a category of 10,000 and of 100,000), the slowest of
// many deletes one after the other, the memory held after those changes against an empty start
// plus the library's bytes, and the quit after one change against a plain write of the same
// bytes with fsync.
// Runs on the offscreen platform with a throw-away data folder.
#include "core/App.h"
#include "core/DataStore.h"
#include "core/ProgramLayout.h"
#include "library/LibraryOps.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/ListBox_ProgLib_Class.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

std::unique_ptr<QTemporaryDir> g_home;

// The library file the editor writes for `programs` programs of category 0, each named apart.
QByteArray libraryFile(int programs)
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
    file += Library_Class::closeMarker();
    Library_Class empty;
    file += empty.cat_getCategories();
    return file;
}

QString storePath()
{
    return App::path_Preferences() + Library_Class::AutoSaveName();
}

void writeStore(int programs)
{
    QDir().mkpath(App::path_Preferences());
    QFile f(storePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(programs > 0 ? libraryFile(programs) : QByteArray());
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
    const int h = list.visualItemRect(list.item(0)).height();
    int row = 0;
    for (auto _ : state) {
        click(list.viewport(), QPoint(200, h * (row++ % 10) + h / 2));
        benchmark::DoNotOptimize(list.listIndex());
    }
    NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_ClickARowOf10000)->Unit(benchmark::kMicrosecond);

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
        lib.copy_Add_ProgramsFromLib({programs / 2}, 0, true);
        lib.copy_PasteToLib(0);
        break;
    }
}

// The library is read afresh before each change, so every change timed is the first.
void BM_FirstChange(benchmark::State &state)
{
    const auto change = Change(state.range(0));
    const int programs = int(state.range(1));
    writeStore(programs);
    for (auto _ : state) {
        state.PauseTiming();
        NewLibrary_Module::makeLibrary();
        state.ResumeTiming();
        makeChange(change, programs);
    }
    const qint64 expected = change == Add || change == Paste ? programs + 1 : change == Rename ? programs : programs - 1;
    if (NewLibrary_Module::PLIB().getCatSize(0) != expected)
        state.SkipWithError("the change was not made");
    NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_FirstChange)
    ->ArgNames({"add0_del1_ren2_move3_paste4", "programs"})
    ->ArgsProduct({{Add, Delete, Rename, Move, Paste}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same first add with the library list shown again, as the list's host does after it.
void BM_FirstAddShown(benchmark::State &state)
{
    const int programs = int(state.range(0));
    writeStore(programs);
    ListBox_ProgLib_Class list;
    list.resize(400, 600);
    for (auto _ : state) {
        state.PauseTiming();
        NewLibrary_Module::makeLibrary();
        list.fun_DisplayCat(0);
        state.ResumeTiming();
        makeChange(Add, programs);
        list.fun_DisplayCat(0);
    }
    NewLibrary_Module::resetLibrary();
    list.fun_DisplayCat(0);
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

// The same bytes written the plainest way to the same folder: one file, large writes, fsync.
bool plainWrite(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    constexpr qsizetype kStep = 8 << 20;
    for (qsizetype at = 0; ok && at < bytes.size(); at += kStep) {
        const qsizetype n = std::min(kStep, bytes.size() - at);
        ok = ::write(fd, bytes.constData() + at, size_t(n)) == n;
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The quit after one program renamed, timed against the plain write of the same bytes; the two
// take turns, each going first every other round, so neither always follows the other's flush.
void BM_QuitAfterOneChange(benchmark::State &state)
{
    const int programs = int(state.range(0));
    writeStore(programs);
    NewLibrary_Module::makeLibrary();
    Library_Class &lib = NewLibrary_Module::PLIB();
    const QString plainPath = storePath() + QStringLiteral(".plain");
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
            QFile::remove(plainPath);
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
    NewLibrary_Module::resetLibrary();
}
BENCHMARK(BM_QuitAfterOneChange)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", g_home->path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
