// Every parameter the catalogue places on a panel section is drawn by that section and can be
// changed with the mouse: for each descriptor with a section 1..20 and a control kind, in both
// instrument layouts and at two zooms, the hit test at the control's centre finds it, one wheel step and the
// control's own press gesture (real events on the section canvas) change the program byte and
// send the parameter's NRPN through the loopback port. In the editor area of a window of 380 × 64,
// 380 × 431 (the narrowest), 700 × 64, 700 × 431, 800 × 600 and 1600 × 1000, at every zoom step, each
// placed control is brought into view with real clicks on the ends of the section bar and of
// the vertical bar (its halves, in the lowest window, where it is shorter than its two ends),
// where the mouse finds it, and the panel never draws outside its pane, and it paints every
// pixel of it. The wheel over the panel where no control is, or over its bar, scrolls it.
#include "PanelTestRig.h"
#include "SectionTestKit.h"

#include "editor/EditACon.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/Section_Class.h"
#include "editor/SectionTables.h"
#include "editor/VoicesCont.h"
#include "editor/Wood_Class.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/ScrollCont.h"
#include "params/RIR_5_Module.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace PanelTestRig;
using namespace SectionTestKit;

namespace {

constexpr int kFirstSection = 1;
constexpr int kLastPanelSection = 20;
constexpr int kReverbSelect = 51; // kept above its canvas on purpose: the reverb has one algorithm
constexpr int kCutoff = 34;
constexpr int kFilterState = 38;

// Controls that stand on the panel but are deliberately out of the mouse's reach.
const std::set<qint64> kInert = {kReverbSelect};

// What must be true of the edit program before a control is shown: its alternate partner is
// hidden and the control itself visible (LFO sync, envelope routing, effect type and sync).
const std::map<qint64, std::vector<std::pair<int, int>>> kShownWhen = {
    {58, {{64, 0}}}, {68, {{64, 1}}}, {59, {{65, 0}}}, {69, {{65, 1}}},
    {90, {{89, 1}}},
    {45, {{43, 1}, {47, 0}}}, {47, {{43, 1}}}, {48, {{43, 1}, {47, 1}}},
};

void hoverAt(QWidget *w, const QPoint &at)
{
    QTest::mouseMove(w, at + QPoint(1, 1));
    QTest::mouseMove(w, at);
}

void wheelAt(QWidget *w, const QPoint &at, int angleY)
{
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// One real click on a bar's first end (back) or its last end (on): 3 pixels from its edge, in
// the bar's half where it is shorter than its two ends.
void clickEnd(Hor_ScrollClass *bar, bool last)
{
    const int length = bar->barLength();
    const int p = last ? length - 1 - std::min(3, length / 4) : std::min(3, length / 4);
    const QPoint at = bar->isHorizontal() ? QPoint(p, bar->height() / 2) : QPoint(bar->width() / 2, p);
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
}

// A wheel turn as the window system delivers it: to the widget under the pointer, then on to
// its parents while none takes it (an event sent in code goes to its receiver alone).
void wheelFromTheWindow(QWidget *target, QPoint at, int angleY)
{
    for (QWidget *w = target; w != nullptr; w = w->parentWidget()) {
        QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        if (e.isAccepted() || w->isWindow())
            return;
        at = w->mapToParent(at);
    }
}

// The value of a parameter as the edit program holds it (cutoff and filter state take two bytes).
int programValue(qint64 n)
{
    if (n == kCutoff)
        return Declaration_Module::EVL_EDIT.get_CutOff();
    if (n == kFilterState)
        return Declaration_Module::EVL_EDIT.get_FilterState();
    return editByte(int(n));
}

void prepare(qint64 n, int startValue)
{
    const auto rule = kShownWhen.find(n);
    if (rule != kShownWhen.end())
        for (const auto &[other, value] : rule->second)
            receive(other, value);
    receive(int(n), startValue);
    port()->clearSent();
}

// The point of a control where its own press gesture changes the value, in section pixels.
QPoint pressPoint(const QvLVirCont &c)
{
    const QPoint centre = centreOf(c);
    switch (c.CntType) {
    case QvLVirCont::KindArpKnob: // the top LED of the column on its left
        return QPoint(int(c.Left) + 10, int(c.Top) + 10);
    case QvLVirCont::KindRouting: // the step button at the foot of the selector
        return QPoint(centre.x(), int(c.Top + c.Height) - 5);
    case QvLVirCont::KindLedStrip: // the last LED of the strip
        return ModelSelect::MODEL_ID == ModelSelect::ModelKeyboard
                   ? QPoint(int(c.Left + c.Width) - 5, centre.y())
                   : QPoint(centre.x(), int(c.Top + c.Height) - 3);
    case QvLVirCont::KindOctave: // the rightmost LED of the row
        return QPoint(int(c.Left + c.Width) - 5, centre.y());
    default:
        return centre;
    }
}

// True when the section's face has something other than background and rules in the box.
bool drawsInItsBox(const QImage &face, const QvLVirCont &c)
{
    const QColor background(34, 34, 34);
    const QColor rule(0, 107, 167);
    for (qint64 y = std::max<qint64>(c.Top, 0); y < std::min<qint64>(c.Top + c.Height, face.height()); ++y)
        for (qint64 x = std::max<qint64>(c.Left, 0); x < std::min<qint64>(c.Left + c.Width, face.width()); ++x) {
            const QColor p = face.pixelColor(int(x), int(y));
            if (p != background && p != rule)
                return true;
        }
    return false;
}

// The last message group sent: the parameter's NRPN with the value the program now holds.
void verifySentValue(const QvLVirCont &c)
{
    const QList<QByteArray> out = sent();
    QVERIFY2(out.size() >= 4, qPrintable(QStringLiteral("parameter %1 sent nothing").arg(c.xIndex)));
    QCOMPARE(out.mid(out.size() - 4), nrpn(int(c.NRPN), programValue(c.xIndex)));
}

// The editor area as the main window lays it out in a window whose content is `size`: the two
// side panels and the editor container, registered as the work area and wired to the panel.
class EditorWindow
{
public:
    explicit EditorWindow(const QSize &size)
    {
        m_content = std::make_unique<QWidget>();
        m_content->resize(size);
        P3_FunctionsModule::WorkArea a;
        a.content = m_content.get();
        a.WoodL = new Wood_Class(m_content.get());
        a.WoodR = new Wood_Class(m_content.get());
        a.WoodR->woodType = 1;
        a.VOC = voc = new VoicesCont(m_content.get());
        P3_FunctionsModule::setWorkArea(a);
        PanelWiring::installWindowHooks();
        Group_Module::iLOADED = true;
        Group_Module::PanelScrollTop = 0;
        m_content->show();
        voc->Show_Voice();
        voc->show();
        P3_FunctionsModule::ResizeAll();
    }
    ~EditorWindow()
    {
        P3_FunctionsModule::setWorkArea({});
        PanelHooks::resetToDefaults();
        Group_Module::PanelScrollTop = 0;
    }

    EditACon *area() const { return voc->EdP(); }
    Hor_ScrollClass *sections() const { return voc->Scroll_C()->HorEScr(); }
    Hor_ScrollClass *vertical() const { return voc->PanelScroll(); }
    // The pane: the container above its bottom bar.
    QRect pane() const { return QRect(0, 0, voc->width(), voc->height() - voc->Scroll_C()->height()); }

    VoicesCont *voc = nullptr;

private:
    std::unique_ptr<QWidget> m_content;
};

// Every control placed on a panel section (parameters and function controls) with the section
// that draws it, as the edit program shows them now.
struct Placed
{
    QString name;
    qint64 section;
    const ControlRect *rect;
    qint64 number = -1; // a parameter's number (the hit test finds it), -1 for a function control
};

std::vector<Placed> placedControls()
{
    std::vector<Placed> out;
    for (qint64 n = 0; n < Ror_2_Module::ParameterCount; ++n) {
        const QvLVirCont *c = Ror_2_Module::Par(n);
        if (c != nullptr && c->Section >= kFirstSection && c->Section <= kLastPanelSection && c->isDrawn()
            && kInert.count(n) == 0)
            out.push_back({QStringLiteral("%1 %2").arg(n).arg(c->get_Label()), c->Section, c, n});
    }
    std::vector<const QvLOtherCont *> others = {Ror_2_Module::VolCntr.get(), Ror_2_Module::SeqPlayCntr.get(),
                                                Ror_2_Module::SeqRecCntr.get(), Ror_2_Module::TapCntr.get(),
                                                Ror_2_Module::HoldCntr.get(), Ror_2_Module::FactCntr.get(),
                                                Ror_2_Module::BankCntr.get(), Ror_2_Module::ManCntr.get()};
    for (const auto &p : Ror_2_Module::ProgCntr)
        others.push_back(p.get());
    for (const QvLOtherCont *o : others)
        if (o != nullptr && o->Visible)
            out.push_back({o->Caption + QStringLiteral(" (%1)").arg(o->xIndex), o->Group, o});
    return out;
}

// True when the control's centre lies inside the visible pane (and inside its section), where
// the mouse meets its section and, for a parameter, the section's hit test finds it.
bool inSight(const EditorWindow &w, const Placed &p)
{
    const Section_Class *s = Section_Class::section(p.section);
    const QPoint centre = SectionTestKit::centreOf(*p.rect);
    if (s == nullptr || !s->isVisibleTo(w.area()) || !s->rect().contains(centre))
        return false;
    const QPoint inArea = s->mapTo(w.area(), centre);
    if (!w.area()->rect().contains(inArea))
        return false;
    const QWidget *under = w.voc->childAt(w.area()->mapTo(w.voc, inArea));
    if (under != s)
        return false;
    return p.number < 0 || s->FindControl(centre.x(), centre.y()) == p.number;
}

// The panel stays inside its pane, beside the vertical bar, and the bars show their own pixels.
void verifyDrawnInsideThePane(const EditorWindow &w, const QString &where)
{
    const QRect area = w.area()->geometry();
    QVERIFY2(w.pane().contains(area), qPrintable(where + QStringLiteral(": the panel reaches out of its pane")));
    QVERIFY2(!w.vertical()->isVisible() || !area.intersects(w.vertical()->geometry()),
             qPrintable(where + QStringLiteral(": the panel lies under the vertical bar")));
    const QImage shot = w.voc->grab().toImage();
    for (QWidget *bar : {static_cast<QWidget *>(w.voc->Scroll_C()), static_cast<QWidget *>(w.vertical())}) {
        if (!bar->isVisible())
            continue;
        const QImage own = bar->grab().toImage().convertToFormat(shot.format());
        QVERIFY2(shot.copy(bar->geometry()) == own, qPrintable(where + QStringLiteral(": drawn over a scroll bar")));
    }
}

} // namespace

class PanelReach : public QObject
{
    Q_OBJECT

    static void addRows(qint64 model, const char *modelName, float zoom)
    {
        reset(zoom);
        RIR_5_Module::Reset_Model(model);
        for (qint64 n = 0; n < Ror_2_Module::ParameterCount; ++n) {
            const QvLVirCont *c = Ror_2_Module::Par(n);
            if (c == nullptr || c->Section < kFirstSection || c->Section > kLastPanelSection)
                continue;
            if (kInert.count(n) != 0)
                continue;
            QTest::addRow("%s zoom %.2f %lld %s", modelName, double(zoom), n, qPrintable(c->get_Label()))
                << model << zoom << n;
        }
    }

    static QvLVirCont &start(qint64 model, float zoom, qint64 n)
    {
        reset(zoom);
        RIR_5_Module::Reset_Model(model);
        return par(n);
    }

private slots:
    void cleanupTestCase()
    {
        RIR_5_Module::Reset_Model(ModelSelect::ModelModule);
    }

    void everyPlacedDescriptorIsListedByItsSection()
    {
        for (qint64 model : {ModelSelect::ModelModule, ModelSelect::ModelKeyboard}) {
            reset(1.0f);
            RIR_5_Module::Reset_Model(model);
            int placed = 0;
            for (qint64 n = 0; n < Ror_2_Module::ParameterCount; ++n) {
                const QvLVirCont &c = par(n);
                if (c.Section < kFirstSection || c.Section > kLastPanelSection)
                    continue;
                ++placed;
                const QString what = QStringLiteral("model %1 parameter %2 section %3").arg(model).arg(n).arg(c.Section);
                QVERIFY2(c.CntType >= 0, qPrintable(what + QStringLiteral(" has no control kind")));
                QVERIFY2(c.NRPN >= 0, qPrintable(what + QStringLiteral(" is never sent")));
                const std::vector<int> list = SectionTables::parameterList(int(c.Section));
                QVERIFY2(std::find(list.begin(), list.end(), int(n)) != list.end(),
                         qPrintable(what + QStringLiteral(" is not in its section's list")));
            }
            // And every listed number belongs to the section that lists it.
            for (int s = kFirstSection; s <= kLastPanelSection; ++s)
                for (int n : SectionTables::parameterList(s))
                    QCOMPARE(par(n).Section, qint64(s));
            QVERIFY(placed > 150);
        }
    }

    void hitAtTheCentreAndOneWheelStep_data()
    {
        QTest::addColumn<qint64>("model");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<qint64>("number");
        for (float zoom : {1.0f, 0.5f}) { // 0.5 is the zoom of a first start
            addRows(ModelSelect::ModelModule, "module", zoom);
            addRows(ModelSelect::ModelKeyboard, "keyboard", zoom);
        }
    }

    void hitAtTheCentreAndOneWheelStep()
    {
        QFETCH(qint64, model);
        QFETCH(float, zoom);
        QFETCH(qint64, number);
        QvLVirCont &c = start(model, zoom, number);
        prepare(number, int(c.Min));
        QVERIFY2(c.isDrawn(), "hidden although its display condition holds");
        auto section = showSection(int(c.Section));
        QVERIFY2(drawsInItsBox(section->renderImage(), c), "nothing drawn in the control's box");
        const QPoint at = centreOf(c);
        QVERIFY(section->rect().contains(at));
        QCOMPARE(section->FindControl(at.x(), at.y()), number);
        hoverAt(section.get(), at);
        wheelAt(section.get(), at, -120); // towards the user: one step up
        QCOMPARE(programValue(number), int(c.Min) + 1);
        QCOMPARE(c.xValue, c.Min + 1);
        verifySentValue(c);
    }

    void pressGestureChangesTheValue_data() { hitAtTheCentreAndOneWheelStep_data(); }

    void pressGestureChangesTheValue()
    {
        QFETCH(qint64, model);
        QFETCH(float, zoom);
        QFETCH(qint64, number);
        QvLVirCont &c = start(model, zoom, number);
        prepare(number, int(c.Min));
        // A value label of more than two states asks its value from the pop-up: the next one.
        ModuleNew::setValuePopup([&c](qint64, qint64, qint64) { return c.Min + 1; });
        auto section = showSection(int(c.Section));
        const QPoint at = pressPoint(c);
        QCOMPARE(section->FindControl(at.x(), at.y()), number);
        QTest::mousePress(section.get(), Qt::LeftButton, {}, at);
        QPoint end = at;
        if (c.CntType == QvLVirCont::KindKnob) {
            end = at - QPoint(0, 20); // vertical mode: up raises
            QTest::mouseMove(section.get(), end);
        }
        QTest::mouseRelease(section.get(), Qt::LeftButton, {}, end);
        QVERIFY2(programValue(number) > int(c.Min), "the gesture left the value at its minimum");
        QCOMPARE(qint64(programValue(number)), c.xValue);
        verifySentValue(c);
    }

    // The panel's function controls beside the parameters, with real events on their sections:
    // the volume knob sends control change 7, PLAY and RECORD the sequencer's NRPNs, and
    // TAP TEMPO is drawn but never hit.
    void functionControlsOfTheVolumeSequencerAndClockSections()
    {
        start(ModelSelect::ModelModule, 1.0f, 95);
        auto volumeSection = showSection(5);
        volumeSection->Par_Set_Volume(64);
        const QPoint knob = centreOf(*Ror_2_Module::VolCntr);
        QCOMPARE(volumeSection->FindControl(knob.x(), knob.y()), qint64(QvLOtherCont::CodeVolume));
        QTest::mousePress(volumeSection.get(), Qt::LeftButton, {}, knob);
        QTest::mouseMove(volumeSection.get(), knob - QPoint(0, 10));
        QTest::mouseRelease(volumeSection.get(), Qt::LeftButton, {}, knob - QPoint(0, 10));
        QCOMPARE(sent().last(), bytes({0xB0, 0x07, 74}));
        QCOMPARE(Ror_2_Module::VolCntr->xValue, qint64(74));
        QCOMPARE(editByte(95), 0); // the volume is no byte of the program

        port()->clearSent();
        auto sequencer = showSection(18);
        QTest::mouseClick(sequencer.get(), Qt::LeftButton, {}, centreOf(*Ror_2_Module::SeqPlayCntr));
        QCOMPARE(sent(), nrpn(4198, 1));
        QCOMPARE(Ror_2_Module::SeqPlayCntr->xValue, qint64(1));
        port()->clearSent();
        QTest::mouseClick(sequencer.get(), Qt::LeftButton, {}, centreOf(*Ror_2_Module::SeqRecCntr));
        QCOMPARE(sent(), nrpn(4198, 0) + nrpn(4199, 1)); // recording stops playback first
        QCOMPARE(MIDI_Module::Value_SeqRec, qint64(1));
        QCOMPARE(Ror_2_Module::SeqRecCntr->xValue, qint64(1));
        QCOMPARE(Ror_2_Module::SeqPlayCntr->xValue, qint64(0));

        port()->clearSent();
        auto clock = showSection(14);
        const QPoint tap = centreOf(*Ror_2_Module::TapCntr);
        QCOMPARE(clock->FindControl(tap.x(), tap.y()), Section_Class::kNothing);
        QTest::mouseClick(clock.get(), Qt::LeftButton, {}, tap);
        QVERIFY(sent().isEmpty());
    }

    // Every zoom step the editor offers, in a small and a large window: walking the section bar
    // and the vertical bar brings each placed control's centre into the pane, and the panel never
    // draws outside it.
    void everyControlCanBeScrolledIntoViewAtEveryZoom_data()
    {
        QTest::addColumn<QSize>("window");
        // The content of a main window of 700 x 450 and of the lowest one it allows (64 below
        // its menu bar).
        // The narrowest window (380 pixels, every zoom up to the largest): sections wider than
        // the view are walked in steps too.
        QTest::newRow("380x64 (narrowest)") << QSize(380, 64);
        QTest::newRow("380x431 (narrowest)") << QSize(380, 431);
        QTest::newRow("700x64") << QSize(700, 64);
        QTest::newRow("700x431") << QSize(700, 431);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }

    void everyControlCanBeScrolledIntoViewAtEveryZoom()
    {
        QFETCH(QSize, window);
        reset(1.0f);
        RIR_5_Module::Reset_Model(ModelSelect::ModelModule);
        // Each window starts at the first section, as the editor's one window does: the row
        // before left its last section shown, and a new bar at 0 would not arrange the panel.
        Ror_2_Module::DispIndex = 0;
        EditorWindow w(window);
        w.voc->ScaleVoice(VoicesCont::kMinZoom);
        int zooms = 0;
        for (float zoom = 0.0f; zoom != Group_Module::ScaleEdit; w.voc->ZoomIn(VoicesCont::kZoomStep)) {
            zoom = Group_Module::ScaleEdit;
            ++zooms;
            const QString where = QStringLiteral("zoom %1").arg(double(zoom));
            std::vector<Placed> missing = placedControls();
            QVERIFY(missing.size() > 150);
            const auto look = [&] {
                missing.erase(std::remove_if(missing.begin(), missing.end(), [&](const Placed &c) { return inSight(w, c); }),
                              missing.end());
            };
            // Back to the first section and the panel's top, clicking the bars' first ends.
            while (w.sections()->mValue > 0 || (w.vertical()->isVisible() && w.vertical()->mValue > 0)) {
                const QPoint before(w.sections()->mValue, w.vertical()->mValue);
                clickEnd(w.sections(), false);
                if (w.vertical()->isVisible())
                    clickEnd(w.vertical(), false);
                QVERIFY2(QPoint(w.sections()->mValue, w.vertical()->mValue) != before,
                         qPrintable(where + QStringLiteral(": a click on a bar's first end moved nothing")));
            }
            // Along the sections a click on the section bar's last end at a time; at each
            // position down (or up) the panel a click on the vertical bar's end at a time.
            for (int p = 0;; ++p) {
                QCOMPARE(w.sections()->mValue, p);
                const bool down = p % 2 == 0;
                for (int clicks = 0;; ++clicks) {
                    look();
                    const int top = w.vertical()->mValue;
                    if (!w.vertical()->isVisible() || (down ? top >= w.vertical()->Max : top <= 0))
                        break;
                    clickEnd(w.vertical(), down);
                    QVERIFY2(w.vertical()->mValue != top,
                             qPrintable(where + QStringLiteral(": a click on the vertical bar's %1 end did not move "
                                                               "the panel from %2")
                                                    .arg(down ? QStringLiteral("lower") : QStringLiteral("upper"))
                                                    .arg(top)));
                    QVERIFY(clicks < 1000);
                }
                if (p == 0 || p == w.sections()->Max)
                    verifyDrawnInsideThePane(w, where + QStringLiteral(" position %1").arg(p));
                if (p >= w.sections()->Max)
                    break;
                clickEnd(w.sections(), true);
            }
            if (std::abs(zoom - 1.0f) < 0.001f) { // for a reviewer: scrolled down and along
                w.sections()->SetPosition(2, true);
                if (w.vertical()->isVisible())
                    w.vertical()->SetPosition(w.vertical()->Max, true);
                w.voc->grab().save(TestSupport::outputDir()
                                   + QStringLiteral("/editor_area_%1x%2_zoom100_scrolled.png")
                                         .arg(window.width()).arg(window.height()));
            }
            QStringList names;
            for (const Placed &c : missing)
                names << c.name;
            QVERIFY2(missing.empty(), qPrintable(where + QStringLiteral(": never in sight: ") + names.join(", ")));
        }
        QCOMPARE(zooms, 26); // 25 % .. 150 % in steps of 5
        // For a reviewer: at the largest zoom, a view inside the modulation matrix where it is
        // wider than the pane.
        for (int p = 0; p <= w.sections()->Max; ++p) {
            w.sections()->SetPosition(p, true);
            const QRect matrix = Section_Class::section(13)->geometry();
            if (matrix.left() < 0 && matrix.right() >= w.area()->width()) {
                w.voc->grab().save(TestSupport::outputDir()
                                   + QStringLiteral("/editor_area_%1x%2_zoom150_modulation.png")
                                         .arg(window.width()).arg(window.height()));
                break;
            }
        }
    }

    // After a zoom the view stays filled: the far end of the panel lies at the pane's right edge
    // when the panel is wider than the pane, and the whole panel from its left edge when it fits.
    void zoomingKeepsTheViewFilled()
    {
        reset(1.0f);
        RIR_5_Module::Reset_Model(ModelSelect::ModelModule);
        EditorWindow w(QSize(1600, 1000));
        w.voc->ScaleVoice(0.75f);
        w.sections()->SetPosition(12, true); // the modulation matrix
        const Section_Class *modulation = Section_Class::section(13);
        for (float zoom : {1.0f, 0.5f, 0.3f, 0.25f}) {
            w.voc->ScaleVoice(zoom);
            const int panel = int(Group_Module::panelWidth() * zoom);
            if (panel > w.area()->width())
                QVERIFY(std::abs(modulation->x() + modulation->width() - w.area()->width()) <= 1);
            else
                QCOMPARE(Section_Class::section(5)->x(), 0);
            QCOMPARE(Ror_2_Module::DispIndex, qint64(12));
        }
    }

    // The editor area paints every pixel of its pane, whatever lay under it: the area fills only
    // between its shown sections and each section fills its own box. Rendered over two different
    // colours at every scroll position, at the first start's zoom and the largest, the pictures
    // are the same.
    void theAreaPaintsEveryPixelOfItsPane()
    {
        reset(1.0f);
        RIR_5_Module::Reset_Model(ModelSelect::ModelModule);
        EditorWindow w(QSize(1600, 1000));
        for (float zoom : {0.5f, 1.5f}) {
            w.voc->ScaleVoice(zoom);
            for (int p = 0; p <= w.sections()->Max; ++p) {
                w.sections()->SetPosition(p, true);
                QImage drawn[2];
                const QColor under[2] = {Qt::magenta, Qt::green};
                for (int i = 0; i < 2; ++i) {
                    drawn[i] = QImage(w.area()->size(), QImage::Format_ARGB32_Premultiplied);
                    drawn[i].fill(under[i]);
                    w.area()->render(&drawn[i], QPoint(), QRegion(), QWidget::DrawChildren);
                }
                QVERIFY2(drawn[0] == drawn[1],
                         qPrintable(QStringLiteral("zoom %1 position %2: part of the pane left unpainted")
                                        .arg(double(zoom)).arg(p)));
            }
        }
    }

    // In the lowest window (the panel's pane 16 pixels high, its bar shorter than its two
    // ends), the wheel turned toward the user over a place of the panel where no control is,
    // or over its bar, moves the panel down by a step (half the pane); turned away, back up.
    // Over a control the wheel turns the control and the panel stays.
    void theWheelOverThePanelAndItsBarScrollsIt()
    {
        reset(1.0f);
        RIR_5_Module::Reset_Model(ModelSelect::ModelModule);
        Ror_2_Module::DispIndex = 0;
        EditorWindow w(QSize(380, 64));
        w.voc->ScaleVoice(0.5f);
        Hor_ScrollClass *bar = w.vertical();
        QVERIFY(bar->isVisible());
        QCOMPARE(w.pane().height(), 16);
        const int step = w.voc->panelStep();
        QCOMPARE(step, 8);
        // Where the mouse meets the panel, the widget under a point and the control there.
        const auto under = [&](QPoint inVoc) { return w.voc->childAt(inVoc); };
        const auto controlAt = [&](QPoint inVoc) {
            auto *section = qobject_cast<Section_Class *>(under(inVoc));
            return section ? section->FindControl(section->mapFrom(w.voc, inVoc).x(), section->mapFrom(w.voc, inVoc).y())
                           : Section_Class::kNothing;
        };
        const auto turn = [&](QPoint inVoc, int angleY) {
            QWidget *target = under(inVoc);
            const QPoint local = target->mapFrom(w.voc, inVoc);
            hoverAt(target, local);
            wheelFromTheWindow(target, local, angleY);
        };
        // The first place of the pane, left to right and down, with (or without) a control.
        const auto find = [&](bool withControl) {
            for (int y = 1; y < w.pane().height() - 1; ++y)
                for (int x = 1; x < w.area()->width() - 1; ++x) {
                    const QPoint at(x, y);
                    if (under(at) != nullptr && w.area()->isAncestorOf(under(at)) && (controlAt(at) >= 0) == withControl)
                        return at;
                }
            return QPoint(-1, -1);
        };
        const QPoint free = find(false);
        QVERIFY(free.x() >= 0);
        turn(free, -120);
        QCOMPARE(bar->mValue, step);
        QCOMPARE(Group_Module::PanelScrollTop, step);
        turn(free, 120);
        QCOMPARE(bar->mValue, 0);
        // Over the bar, whose own step is one pixel: the panel's step.
        wheelAt(bar, QPoint(8, 8), -240);
        QCOMPARE(bar->mValue, 2 * step);
        wheelAt(bar, QPoint(8, 8), 120);
        QCOMPARE(bar->mValue, step);
        // The end of the way holds.
        bar->SetPosition(bar->Max, true);
        wheelAt(bar, QPoint(8, 8), -120);
        QCOMPARE(bar->mValue, bar->Max);
        // A control takes the turn itself: down the panel to the first one in the pane.
        bar->SetPosition(0, true);
        QPoint control = find(true);
        while (control.x() < 0 && bar->mValue < bar->Max) {
            clickEnd(bar, true);
            control = find(true);
        }
        QVERIFY(control.x() >= 0);
        const int top = bar->mValue;
        const QByteArray before = Declaration_Module::EVL_EDIT.GetData();
        const qint64 volume = Ror_2_Module::VolCntr->xValue;
        turn(control, -120);
        QCOMPARE(bar->mValue, top);
        QVERIFY2(Declaration_Module::EVL_EDIT.GetData() != before || Ror_2_Module::VolCntr->xValue != volume,
                 qPrintable(QStringLiteral("control %1 did not turn").arg(controlAt(control))));
    }

    // The deliberately unreachable control lies outside its canvas, so no point of the panel
    // reaches it; the controls drawn over its place take the clicks.
    void reverbSelectLiesOutsideItsCanvas()
    {
        QvLVirCont &c = start(ModelSelect::ModelModule, 1.0f, kReverbSelect);
        auto section = showSection(int(c.Section));
        QVERIFY(c.Top + c.Height < 0);
        for (int y = 0; y < section->height(); y += 2)
            for (int x = 0; x < section->width(); x += 2)
                QVERIFY(section->FindControl(x, y) != kReverbSelect);
    }
};

RIR5_QTEST(PanelReach)
#include "PanelReach_qtest.moc"
