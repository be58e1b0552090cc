// The program library at scale: a library of N programs read from its store and shown in the
// library list (all in one category, the list's worst case), against the empty library and
// against reading the store's bytes alone; the store written at the quit (unchanged, and with
// one program renamed), against the quit of an empty library; the memory the library holds above
// an empty one (per byte of the library's file); and a click on a row of a list of 10,000 rows.
// Runs on the offscreen platform with a throw-away data folder.
#include "core/App.h"
#include "core/DataStore.h"
#include "core/ProgramLayout.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/ListBox_ProgLib_Class.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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
