// The whole drawn front panel at zoom 1.0 and 1.5 with the blank program, arranged at position 0
// and saved as pictures for review.
#include "PanelTestRig.h"

#include "editor/Section_Class.h"
#include "params/RIR_5_Module.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

using namespace PanelTestRig;

// Draws front panel sections off screen and saves them as PNG files in the test output directory.
// Control runs from reset(zoom), which stores the zoom in ScaleEdit, to building the sections,
// scaling them with that value, arranging them and grabbing the panel, so reset has to come first.
// The main test also compares the section geometry with the Group_Module tables and looks for
// drawn pixels, while the other two only save a picture.
class PanelScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void wholePanel_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<QString>("name");
        QTest::newRow("1.0") << 1.0f << QStringLiteral("editor_panel_zoom100");
        // The pictures drawn from their scaled pieces, the text at sizes between whole pixels.
        QTest::newRow("1.5") << 1.5f << QStringLiteral("editor_panel_zoom150");
    }

    void wholePanel()
    {
        QFETCH(float, zoom);
        QFETCH(QString, name);
        reset(zoom);
        // The products are cut down to whole pixels: at zoom 1.5 the panel is 5445 wide and 1102
        // high, from 1102.5.
        const int kPanelWidth = int(3630 * zoom); // the modulation matrix ends here
        const int kPanelHeight = int(735 * zoom);
        QWidget panel;
        panel.resize(kPanelWidth, kPanelHeight);
        panel.setStyleSheet(QStringLiteral("background-color: rgb(10, 10, 10);"));
        std::vector<Section_Class *> sections;
        for (int n = 1; n <= Group_Module::kSectionCount; ++n) {
            // The panel is the Qt parent and deletes the sections, so the vector keeps plain
            // pointers that must not be deleted here.
            auto *s = new Section_Class(n, &panel);
            s->Scale_Me(Group_Module::ScaleEdit);
            sections.push_back(s);
        }
        Group_Module::ArrangeEdit(0);
        for (Section_Class *s : sections) {
            const int n = int(s->GroupType);
            // The tables hold unscaled values indexed by section type. The scaled value is
            // truncated, not rounded, so a left edge of 101 at zoom 1.5 is expected at 151.
            QCOMPARE(s->pos(), QPoint(int(Group_Module::GR_L[n] * zoom), int(Group_Module::GR_T[n] * zoom)));
            QCOMPARE(s->size(), QSize(int(Group_Module::GR_W[n] * zoom), int(Group_Module::GR_H[n] * zoom)));
            // This reads the section's own flag. QWidget::isVisible() would be false here, because
            // the parent panel is never shown.
            QVERIFY(s->isVisible);
        }
        const QImage shot = panel.grab().toImage();
        QCOMPARE(shot.size(), QSize(kPanelWidth, kPanelHeight));
        const QDir output(TestSupport::outputDir());
        QVERIFY(shot.save(output.filePath(name + QStringLiteral(".png"))));
        // The same in three overlapping parts, each small enough to look at whole.
        const int kPart = int(1250 * zoom);
        const int kOverlap = int(60 * zoom);
        // Parts start kPart - kOverlap apart. At zoom 1.0 that is 0, 1190 and 2380, and the last
        // one ends at 2380 + 1250 = 3630, exactly the panel width. A change to one of these
        // numbers needs the others adjusted to keep that fit.
        for (int i = 0; i < 3; ++i) {
            const QString part = output.filePath(name + QStringLiteral("_part%1.png").arg(i + 1));
            QVERIFY(shot.copy(i * (kPart - kOverlap), 0, kPart, kPanelHeight).save(part));
        }

        // Every section painted its face: background and blue rules, and each control drew
        // something over the background inside its rectangle.
        for (Section_Class *s : sections) {
            const int n = int(s->GroupType);
            // These three types skip only the pixel checks; their position and size were compared
            // above.
            if (n == 8 || n == 9 || n == 19)
                continue;
            const QImage face = s->renderImage();
            bool rule = false;
            // Rows are scanned one by one but only every third column, which is enough to hit a
            // horizontal rule at least three pixels long.
            for (int y = 0; y < face.height() && !rule; ++y)
                for (int x = 0; x < face.width() && !rule; x += 3)
                    rule = face.pixelColor(x, y) == QColor(0, 107, 167);
            QVERIFY2(rule, qPrintable(QStringLiteral("section %1 has no rules").arg(n)));
            for (qint64 p : s->CntNo) {
                const QvLVirCont *c = Ror_2_Module::Par(p);
                if (!c->isDrawn() || c->Top < 0)
                    continue;
                bool drawn = false;
                // The control's rectangle is used directly as face pixels, with no zoom factor.
                // One pixel that is neither background nor rule colour counts as drawn and ends
                // the search.
                for (qint64 y = c->Top; y < c->Top + c->Height && !drawn; ++y)
                    for (qint64 x = c->Left; x < c->Left + c->Width && !drawn; ++x)
                        drawn = face.pixelColor(int(x), int(y)) != QColor(34, 34, 34)
                                && face.pixelColor(int(x), int(y)) != QColor(0, 107, 167);
                QVERIFY2(drawn, qPrintable(QStringLiteral("parameter %1 not drawn").arg(p)));
            }
        }
    }

    // The LFO section in the keyboard layout (flat shape strips), for review beside the module one.
    void lfoSectionInTheKeyboardLayout()
    {
        reset(1.0f);
        RIR_5_Module::Reset_Model(ModelSelect::ModelKeyboard);
        Section_Class lfo(12);
        lfo.Scale_Me(Group_Module::ScaleEdit);
        const QImage face = lfo.renderImage();
        // reset() assigns the model only in its once-per-process part, so the module layout is put
        // back here, before a failing QVERIFY could leave the function early.
        RIR_5_Module::Reset_Model(ModelSelect::ModelModule);
        const QString path = QDir(TestSupport::outputDir()).filePath(QStringLiteral("editor_lfo_keyboard_zoom100.png"));
        QVERIFY(face.save(path));
    }

    void modulationStopAtHalfZoom()
    {
        reset(0.5f);
        QWidget panel;
        // At half zoom the full panel would be 1815 pixels wide, so this window holds less than
        // half of it and the arrange position decides what the picture shows.
        panel.resize(800, 368);
        panel.setStyleSheet(QStringLiteral("background-color: rgb(10, 10, 10);"));
        for (int n = 1; n <= Group_Module::kSectionCount; ++n)
            (new Section_Class(n, &panel))->Scale_Me(Group_Module::ScaleEdit);
        Group_Module::ArrangeEdit(9);
        const QString path = QDir(TestSupport::outputDir()).filePath(QStringLiteral("editor_panel_zoom50_envelopes.png"));
        QVERIFY(panel.grab().toImage().save(path));
    }
};

RIR5_QTEST(PanelScreenshot)
#include "PanelScreenshot_qtest.moc"
