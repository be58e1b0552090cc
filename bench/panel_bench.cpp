// What a musician feels on the drawn panel: a knob drag until its NRPN reaches the transport,
// the whole panel repainted at three zooms (and the first repaint at a zoom, which scales every
// picture anew), and one section repainted after one knob changed.
// Runs on the offscreen platform with the generated pictures of build/Resources.
#include "BenchMain.h"
#include "core/App.h"
#include "core/Declaration_Module.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "editor/Group_Module.h"
#include "editor/OLEDClass.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelPaint.h"
#include "editor/PanelWiring.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "params/ModelSelect.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "prefs/Preferences_Module.h"
#include "widgets/WidgetPictures.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// A transport that only counts what it is handed and notes when: the drag measures the editor
// up to the moment the NRPN's last byte group is handed over, not a list of messages.
class CountingTransport : public LoopbackTransport
{
public:
    bool write(const QByteArray &, bool) override
    {
        ++handed;
        lastHanded = std::chrono::steady_clock::now();
        return true;
    }
    long handed = 0;
    std::chrono::steady_clock::time_point lastHanded;
};

CountingTransport *g_port = nullptr;
EditACon *g_area = nullptr;
QWidget *g_content = nullptr; // the work area holding it

void buildOnce()
{
    if (g_area)
        return;
    ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    Group_Module::set_Group_LTWH();
    Ror_2_Module::Load_P12_Parameters();
    Declaration_Module::InitBankMemory();
    App::Load_Knob_PH();
    g_port = new CountingTransport;
    g_port->setDestinations({QStringLiteral("rir5:sound")});
    g_port->destinations();
    g_port->openOutputAt(0);
    MIDI_Module::setTransport(g_port);
    PanelWiring::installModelHooks();
    Services::sendNRPN = [](int n, int v) { MIDI_Module::Send_NRPN(n, v); };
    Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = 1;
    // The edit area in a work area of its own, as the main window holds it: the arrangement
    // places the program display and the envelope graphs in their sections through it (left
    // where they were made, they would cover the top left of the panel).
    g_content = new QWidget;
    P3_FunctionsModule::WorkArea work;
    work.content = g_content;
    work.VOC = new VoicesCont(g_content);
    P3_FunctionsModule::setWorkArea(work);
    g_area = work.VOC->EdP();
    // The envelope graphs redraw on every envelope change, as the main window wires them.
    Services::envelopeSetValue = [](int envelope, int stage, int value) {
        (envelope == 0 ? g_area->EnvA() : g_area->EnvB())->set_eValue(stage, value);
    };
    Declaration_Module::EVL_EDIT.INITIALIZE();
}

// The whole panel at a zoom, laid out at the first scroll stop, in one widget of its size.
// False (the benchmark skipped with a reason) when the generated pictures are not found: a panel
// without them draws next to nothing and would time far too fast.
bool layOut(benchmark::State &state, float zoom)
{
    buildOnce();
    if (Resources::VevLabel().isNull()) {
        state.SkipWithError("the generated pictures are missing: build rir5_resources");
        return false;
    }
    Group_Module::ScaleEdit = zoom;
    g_area->ScaleSections(zoom);
    const int w = int(Group_Module::panelWidth() * zoom);
    const int h = int((Group_Module::GR_T[20] + Group_Module::GR_H[20]) * zoom);
    g_area->resize(w, h);
    Group_Module::ArrangeEdit(0);
    return true;
}

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint centreOf(const QvLVirCont &c)
{
    return QPoint(int(c.Left + c.Width / 2), int(c.Top + c.Height / 2));
}

// One drag step of a knob (up and down in turn), timed from the mouse event until the NRPN is
// handed to the transport; what the step does after that (redraws) is not counted.
void dragKnob(benchmark::State &state, int parameter)
{
    if (!layOut(state, 1.0f))
        return;
    const QvLVirCont &knob = *Ror_2_Module::Par(parameter);
    Section_Class *section = Section_Class::section(knob.Section);
    const QPoint at = centreOf(knob);
    sendMouse(section, QEvent::MouseButtonPress, at, Qt::LeftButton);
    const long before = g_port->handed;
    int step = 0;
    for (auto _ : state) {
        const QPoint to = at - QPoint(0, (step++ & 1) ? 0 : 3);
        const auto start = std::chrono::steady_clock::now();
        sendMouse(section, QEvent::MouseMove, to, Qt::LeftButton);
        state.SetIterationTime(std::chrono::duration<double>(g_port->lastHanded - start).count());
    }
    sendMouse(section, QEvent::MouseButtonRelease, at, Qt::NoButton);
    state.counters["nrpn_per_step"] = double(g_port->handed - before) / 4.0 / double(state.iterations());
}

void BM_DragKnobToNrpn(benchmark::State &state)
{
    dragKnob(state, 95); // a plain knob of the volume section
}
BENCHMARK(BM_DragKnobToNrpn)->UseManualTime();

void BM_DragEnvelopeKnobToNrpn(benchmark::State &state)
{
    dragKnob(state, 81); // ENV 1 attack: the envelope graph follows
}
BENCHMARK(BM_DragEnvelopeKnobToNrpn)->UseManualTime();

// Every section of the panel painted into one image of the panel's size. The CPU time is the
// whole process's: what the raster engine hands to worker threads is counted too.
void BM_FullPanelRepaint(benchmark::State &state)
{
    const float zoom = float(state.range(0)) / 100.0f;
    if (!layOut(state, zoom))
        return;
    QImage image(g_area->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g_area->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FullPanelRepaint)->Arg(50)->Arg(100)->Arg(150)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The first repaint at a zoom: every picture is scaled anew (the kept scaled pieces dropped).
void BM_FirstPanelRepaintAtAZoom(benchmark::State &state)
{
    const float zoom = float(state.range(0)) / 100.0f;
    if (!layOut(state, zoom))
        return;
    QImage image(g_area->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        PanelPaint::setPictureCacheEnabled(true);
        g_area->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FirstPanelRepaintAtAZoom)->Arg(100)->Arg(150)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// One knob of the modulation matrix changes: its section repaints the region it asked for.
void BM_SectionRepaintAfterOneKnob(benchmark::State &state)
{
    if (!layOut(state, 1.0f))
        return;
    const int parameter = int(state.range(0));
    const QvLVirCont &knob = *Ror_2_Module::Par(parameter);
    Section_Class *section = Section_Class::section(knob.Section);
    QImage image(section->size(), QImage::Format_ARGB32_Premultiplied);
    const QRegion dirty(int(knob.Left), int(knob.Top), int(knob.Width), int(knob.Height));
    int value = 0;
    for (auto _ : state) {
        section->Param_SetValue(parameter, (value++) & 63);
        section->render(&image, dirty.boundingRect().topLeft(), dirty);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SectionRepaintAfterOneKnob)->Arg(95)->Arg(121)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The controls draw the generated pictures, as the editor's start-up gives them (a provider
    // set before the application exists: nothing is drawn till then).
    WidgetPictures::setResourceProvider(&Resources::itemPicture);
    return runBenchmarks<QApplication>(argc, argv);
}
