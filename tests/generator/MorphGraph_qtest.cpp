// The morph graph painted in a small host (a canvas over a position slider moved with the
// mouse), and the XY pad's parameter menu shown as a real pop-up and answered with keys.
#include "core/GeneratParClass.h"
#include "core/MorpherModule.h"
#include "core/QVL_PROGRAM.h"
#include "generator/ui/MorphGraph.h"
#include "generator/ui/PadMenuView.h"
#include "params/Ror_2_Module.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

namespace {

constexpr int PulseWidth1 = 5; // range 0..127, section 1

// The graph's canvas keeps a buffer picture; the engine paints into it on every slider move.
class GraphHost : public QWidget
{
public:
    GeneratParClass engine;
    MorphGraph graph{engine};
    QImage buffer{607, 130, QImage::Format_ARGB32_Premultiplied};
    QSlider *slider;

    GraphHost()
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x20, 0x21, 0x24));
        setPalette(pal);
        resize(627, 180);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        slider->setPageStep(10);
        slider->setGeometry(10, 150, 607, 20);
        buffer.fill(Qt::black);
        graph.mh_InitializeMe(10, 10, 607, 130);
        QObject::connect(slider, &QSlider::valueChanged, this, [this](int p) { redraw(p); });
    }
    void redraw(int position)
    {
        QPainter g(&buffer);
        graph.mh_SetGraph(g, position);
        g.end();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.drawImage(10, 10, buffer);
    }
};

QRgb at(const QImage &img, double x, int y)
{
    return img.pixel(int(x), y) & 0xFFFFFF;
}

} // namespace

class MorphGraphTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Ror_2_Module::Load_P12_Parameters(); }

    void drawsThreeMarksPerColumnAndFollowsTheSlider()
    {
        GraphHost host;
        host.show();
        // Nothing to draw before a morph: the canvas keeps its picture.
        host.redraw(0);
        QCOMPARE(at(host.buffer, 300, 60), 0x000000u);

        host.engine.MOM_P12.INITIALIZE();
        host.engine.DAD_P12.INITIALIZE();
        host.engine.MOM_P12.setByte(PulseWidth1, 0);
        host.engine.DAD_P12.setByte(PulseWidth1, 127);
        host.engine.Morph_Function();
        host.redraw(0);
        const size_t column = 12; // the pulse width's entry
        QCOMPARE(host.engine.GenPar_Inx[column], PulseWidth1);
        const double x = column * double(host.engine.mh_Spacer) + 1.5;
        const QRgb colour = GeneratParClass::mh_Kolory(1);
        QCOMPARE(at(host.buffer, x, 0), colour);   // A at the top edge
        QCOMPARE(at(host.buffer, x, 127), colour); // B's mark from row 127
        // The name columns are drawn in their own colour.
        QCOMPARE(host.engine.mh_Par_G.back(), 100);

        // A page step to the right moves only the step's mark.
        QTest::mouseClick(host.slider, Qt::LeftButton, {}, QPoint(590, 10));
        QCOMPARE(host.slider->value(), 10);
        QCOMPARE(host.engine.mh_Par_RA[column], 12);
        QCOMPARE(at(host.buffer, x, 12), colour);
        QCOMPARE(host.engine.mh_Par_MA[column], 0);
        QCOMPARE(host.engine.mh_Par_DA[column], 127);

        host.update();
        QVERIFY(host.grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/generator-morph-graph.png")));

        // With one column left nothing is painted; the old picture stays.
        const QImage before = host.buffer;
        for (int k = 1; k <= host.engine.GenPar_Count; ++k)
            host.engine.set_ParFilter(k, true);
        host.redraw(50);
        QCOMPARE(host.buffer, before);
    }

    void padMenuAnswersNoneAnEntryOrDismissal()
    {
        PadMenuView::install();
        GeneratParClass engine;
        // Each case: the keys typed into the open menu, the answer expected.
        const struct { QList<int> keys; int answer; } cases[] = {
            {{Qt::Key_Escape}, GeneratParClass::PadDismissed},
            {{Qt::Key_Down, Qt::Key_Return}, GeneratParClass::PadNone},
            // NONE, OSCILLATOR 1, OSCILLATOR 2, GLIDE, MIXER: its first parameter is entry 0.
            {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}, 0},
            {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}, 10},
        };
        for (const auto &c : cases) {
            QStringList seen;
            std::function<void(int)> type = [&](int i) {
                QWidget *popup = QApplication::activePopupWidget();
                if (!popup) {
                    QTimer::singleShot(10, [&, i] { type(i); });
                    return;
                }
                if (i == 0)
                    for (QAction *a : static_cast<QMenu *>(popup)->actions())
                        seen << a->text();
                QTest::keyClick(popup, Qt::Key(c.keys[i]));
                if (i + 1 < c.keys.size())
                    QTimer::singleShot(10, [&, i] { type(i + 1); });
            };
            QTimer::singleShot(10, [&] { type(0); });
            QCOMPARE(engine.Pad_Pop(), c.answer);
            QCOMPARE(seen.size(), 19);
            QCOMPARE(seen.first(), QStringLiteral("NONE"));
            QCOMPARE(seen.last(), QStringLiteral("MODULATION"));
        }
        GeneratParClass::setPadMenuRunner({});
    }
};

RIR5_QTEST(MorphGraphTest)
#include "MorphGraph_qtest.moc"
