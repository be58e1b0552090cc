// Renders every drawn control in its states into PNG files under the test output folder
// (widgets/<control>-<state>.png, and one sheet of all of them), for a reviewer to look at.
#include "WidgetTestKit.h"
#include "support/TestSupport.h"
#include "widgets/ArrowButton.h"
#include "widgets/BarIndicClass.h"
#include "widgets/HorScrollClass.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/LedCheckClass.h"
#include "widgets/LedCheckClassLb.h"
#include "widgets/List_BoxClass.h"
#include "widgets/LscrollClass.h"
#include "widgets/MChannelClass.h"
#include "widgets/MSButton.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/QvLBut.h"
#include "widgets/ScrollCont.h"
#include "widgets/WidgetHooks.h"
#include "widgets/msCheckClass.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QPainter>
#include <QtTest>
#include <functional>

// Puts the controls into chosen states, saves a picture of each and finally gathers the pictures
// on one sheet. initTestCase has to run first, since it settles the picture source and creates the
// folder the later steps write to. The test functions build controls on the stack and pass them to
// shoot(), which saves a file and appends name and image to a shared list. cleanupTestCase draws
// the sheet from that list and checks that a file exists for each entry. Apart from one check of
// the bar's position, nothing here judges how the pictures look.
class ScreenshotsTest : public QObject
{
    Q_OBJECT

private:
    // Holds no trailing slash, so each writer adds its own separator.
    QString dir;
    // File name without extension, paired with its image, in the order taken; the sheet keeps that
    // order. An entry promises a PNG of the same name, which cleanupTestCase looks for.
    QList<QPair<QString, QImage>> shots;

    // Puts the control on a dark panel, renders it and writes the picture.
    void shoot(const QString &name, QWidget *control)
    {
        QWidget panel;
        panel.setAutoFillBackground(true);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, QColor(0x30, 0x30, 0x34));
        panel.setPalette(pal);
        // Remembered because the control is only lent to the panel.
        QWidget *oldParent = control->parentWidget();
        const QPoint oldPos = control->pos();
        control->setParent(&panel);
        control->move(6, 6);
        // setParent hides a widget, so without this call the grab would show an empty panel.
        control->show();
        panel.resize(control->width() + 12, control->height() + 12);
        const QImage img = panel.grab().toImage();
        // Has to happen before the panel goes out of scope: a QWidget deletes its children, and
        // the callers' controls live on the stack. It also stands before the QVERIFY2, which
        // returns early when saving fails.
        control->setParent(oldParent);
        control->move(oldPos);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY2(img.save(file), qPrintable(file));
        shots.append({name, img});
    }

    void writeSheet()
    {
        const int scale = 2;
        int w = 0, h = 0;
        // A first pass finds the sheet's size, because a QImage cannot grow while it is painted.
        // At a device pixel ratio of 1, a 90 by 18 button gives a 102 by 30 picture, hence a row
        // 60 + 6 = 66 high and 204 + 220 = 424 wide.
        for (const auto &s : shots) {
            w = qMax(w, s.second.width() * scale + 220);
            h += s.second.height() * scale + 6;
        }
        QImage sheet(w, h, QImage::Format_ARGB32);
        sheet.fill(QColor(0x18, 0x18, 0x18));
        QPainter p(&sheet);
        p.setPen(Qt::white);
        int y = 0;
        for (const auto &s : shots) {
            // The point given to drawText is the text's baseline, so 14 pixels down keeps the name
            // inside its own row.
            p.drawText(QPoint(4, y + 14), s.first);
            p.drawImage(QRect(220, y, s.second.width() * scale, s.second.height() * scale), s.second);
            y += s.second.height() * scale + 6;
        }
        p.end();
        QVERIFY(sheet.save(dir + QStringLiteral("/all-controls.png")));
    }

private slots:
    void initTestCase()
    {
        // The generated resource pictures (this program takes the core's, as the editor does)
        // when the resource folder is there, else the stand-ins.
        if (WidgetPictures::picture(QStringLiteral("ButtSlvL18")).isNull()) {
            qInfo("resource folder not found: drawing the stand-in pictures");
            WidgetTestKit::useStandInPictures();
        }
        dir = TestSupport::outputDir() + QStringLiteral("/widgets");
        // QImage::save does not create folders, so each later picture would fail without this.
        QVERIFY(QDir().mkpath(dir));
    }
    // QtTest runs this after the last test function, when the list of pictures is complete.
    void cleanupTestCase()
    {
        writeSheet();
        for (const auto &s : shots)
            QVERIFY(QFile::exists(dir + QLatin1Char('/') + s.first + QStringLiteral(".png")));
    }

    void buttons()
    {
        QvLBut b;
        b.open();
        b.resize(90, 18);
        b.SetMe(QStringLiteral("LIBRARIAN"), 9999, QvLBut::StyleSilver18);
        shoot(QStringLiteral("QvLBut-202-up"), &b);
        b.Down = true;
        shoot(QStringLiteral("QvLBut-202-down"), &b);
        // The same object passes through the states one after another, so the press has to be
        // undone before the next style is shown.
        b.Down = false;
        b.resize(90, 15);
        b.SetMe(QStringLiteral("GLOBALS"), 9999, QvLBut::StyleSilver15);
        shoot(QStringLiteral("QvLBut-201-up"), &b);
        b.resize(40, 14);
        b.SetMe(QStringLiteral("T1"), 9999, QvLBut::StyleTrack);
        shoot(QStringLiteral("QvLBut-77-off"), &b);
        b.SetValue(true, QColor(), QColor());
        shoot(QStringLiteral("QvLBut-77-on"), &b);
        // Value is still true from the step before, so this shows the button pressed while
        // switched on.
        b.Down = true;
        shoot(QStringLiteral("QvLBut-77-down"), &b);
        QvLBut plain;
        plain.open();
        plain.resize(80, 18);
        plain.Caption = QStringLiteral("Style 0");
        plain.Justific = 1;
        plain.FontSize = 11;
        plain.topOffset = 2;
        plain.BackColor = QColor(0x50, 0x50, 0x58);
        plain.BackColorDn = QColor(0x30, 0x30, 0x38);
        plain.BackColorOn = QColor(0x20, 0x70, 0xB0);
        plain.UpFrame = QColor(0xA0, 0xA0, 0xA0);
        plain.DnFrame = QColor(0x10, 0x10, 0x10);
        plain.ForeColor = Qt::white;
        plain.ForeColorOn = QColor(0xFF, 0xFF, 0xEE);
        shoot(QStringLiteral("QvLBut-0-up"), &plain);
        // Hands the button its own colours for the on state, so the picture shows BackColorOn and
        // ForeColorOn as set above.
        plain.SetValue(true, plain.BackColorOn, plain.ForeColorOn);
        shoot(QStringLiteral("QvLBut-0-on"), &plain);
        plain.Down = true;
        shoot(QStringLiteral("QvLBut-0-down"), &plain);

        MSButton ms;
        ms.resize(198, 16);
        ms.Style = MSButton::StylePictures;
        ms.Caption = QStringLiteral("MIDI IN - KEYBOARD CONTROLLER");
        ms.open();
        shoot(QStringLiteral("MSButton-up"), &ms);
        ms.Down = true;
        shoot(QStringLiteral("MSButton-down"), &ms);

        ArrowButton a;
        a.resize(34, 141);
        a.Facing = ArrowButton::FacingRight;
        shoot(QStringLiteral("ArrowButton-right-up"), &a);
        a.Facing = ArrowButton::FacingLeft;
        a.Arbdowm = true;
        shoot(QStringLiteral("ArrowButton-left-down"), &a);
    }

    void scrollBars()
    {
        Hor_ScrollClass wide;
        wide.resize(301, 15);
        // Orient 1 lays the bar out horizontally; the vertical ones keep the initial value.
        wide.Orient = 1;
        wide.Max = 13;
        wide.slidSize = 120;
        wide.GetCaption = [] { return QStringLiteral("FILTER"); };
        wide.SetPosition(5, false);
        shoot(QStringLiteral("Hor_ScrollClass-horizontal"), &wide);
        Hor_ScrollClass vert;
        vert.resize(16, 160);
        vert.Max = 20;
        vert.SetPosition(8, false);
        shoot(QStringLiteral("Hor_ScrollClass-vertical"), &vert);

        HorScrollClass fixed;
        fixed.resize(301, 15);
        fixed.Orient = 1;
        fixed.Max = 13;
        fixed.GetCaption = [] { return QStringLiteral("7"); };
        fixed.SetPosition(7, false);
        shoot(QStringLiteral("HorScrollClass-horizontal"), &fixed);
        HorScrollClass fixedV;
        fixedV.resize(16, 160);
        fixedV.Max = 10;
        // Position equals Max, so the picture shows the slider at the end of its travel.
        fixedV.SetPosition(10, false);
        shoot(QStringLiteral("HorScrollClass-vertical-end"), &fixedV);

        LscrollClass morph;
        morph.resize(280, 16);
        morph.Orient = 1;
        // Reads Value at each call instead of holding a finished text, so the caption can follow
        // the position. The captured reference is good for as long as the bar itself exists.
        morph.GetCaption = [&morph] { return QString::number(morph.Value) + QStringLiteral(" %"); };
        morph.SetPosition(40);
        shoot(QStringLiteral("LscrollClass-horizontal"), &morph);
        LscrollClass list;
        list.resize(16, 200);
        list.Max = 21;
        list.SetPosition(10);
        shoot(QStringLiteral("LscrollClass-vertical"), &list);
        LscrollClass tiny;
        tiny.resize(16, 32);
        shoot(QStringLiteral("LscrollClass-vertical-32px"), &tiny);

        ScrollCont bottom;
        // Names section 5 alone and gives an empty text for the others; the section bar is moved
        // to 5 below so that the name applies.
        bottom.SectionName = [](int n) { return n == 5 ? QStringLiteral("FILTER") : QString(); };
        bottom.resize(950, 16);
        bottom.ResizeS();
        bottom.HorEScr()->SetPosition(5, false);
        bottom.HorScale()->SetPosition(75, false);
        shoot(QStringLiteral("ScrollCont-950"), &bottom);
    }

    void checkBoxesAndSelector()
    {
        LedCheckClassLb lb;
        lb.resize(140, 16);
        lb.Caption = QStringLiteral("Auto Audition");
        lb.tSize = 10;
        shoot(QStringLiteral("LedCheckClassLb-off"), &lb);
        lb.SetValue(true);
        shoot(QStringLiteral("LedCheckClassLb-on"), &lb);
        LedCheckClass bare;
        bare.open();
        shoot(QStringLiteral("LedCheckClass-off"), &bare);
        bare.SetValue(true);
        shoot(QStringLiteral("LedCheckClass-on"), &bare);
        msCheckClass ms;
        ms.open();
        ms.SetValue(true);
        shoot(QStringLiteral("msCheckClass-on"), &ms);

        MChannelClass ch;
        ch.open();
        // Channel 0 is the All Channels entry, and setting it this way raises no signal.
        ch.SetChannel(0);
        shoot(QStringLiteral("MChannelClass-all"), &ch);
        ch.SetChannel(16);
        shoot(QStringLiteral("MChannelClass-16"), &ch);
    }

    void sequencerControls()
    {
        int play = 0;
        // The hook refers to the local variable, so changing play later changes its answer without
        // installing it again.
        WidgetHooks::SeqPlayState = [&play] { return play; };
        OtherContainerClass off;
        off.Make_Play_Cnt();
        shoot(QStringLiteral("OtherContainerClass-play-off"), &off);
        play = 1;
        // A second container is built after play became 1, so the on state is in place before its
        // control is made.
        OtherContainerClass on;
        on.Make_Play_Cnt();
        shoot(QStringLiteral("OtherContainerClass-play-on"), &on);
        // The hook outlives this function while play does not, so it is replaced before returning.
        WidgetHooks::SeqPlayState = [] { return 0; };

        // The position line over a stand-in grid of 30-pixel steps, 6 ticks per step.
        BarIndicClass bar;
        bar.ClockDivider = [] { return 6; };
        bar.SequencerLen = [] { return 7; }; // 8 steps, so the line is not wrapped to step 0
        bar.Runner_START();
        // 18 ticks at 6 per step move the line on by exactly three steps, the value compared
        // below.
        for (int i = 0; i < 6 * 3; ++i)
            bar.Runner_RUN();
        QImage grid(240, 60, QImage::Format_ARGB32);
        grid.fill(QColor(0x20, 0x20, 0x20));
        {
            QPainter p(&grid);
            p.setPen(QColor(0x50, 0x50, 0x50));
            for (int x = 0; x < 240; x += 30)
                p.drawLine(x, 0, x, 59);
            // Drawn after the grid lines so that the position line lies on top; the block's end
            // then finishes the painter before the image is saved.
            bar.Draw_PosB(p);
        }
        QCOMPARE(bar.cur_position, qint64(3 * BarIndicClass::StepWidth));
        const QString file = dir + QStringLiteral("/BarIndicClass-step3.png");
        QVERIFY(grid.save(file));
        // shoot() takes widgets, whereas this picture is painted straight into an image, so it is
        // saved and listed by hand to reach the sheet.
        shots.append({QStringLiteral("BarIndicClass-step3"), grid});
    }

    void listBox()
    {
        List_BoxClass list;
        list.resize(400, 200);
        // Headings, widths and each row below supply four values to match this count.
        list.setColumnCount(4);
        list.setHeadings({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category"),
                          QStringLiteral("Send")});
        list.setColumnWidths(QStringLiteral("50,140,120,60"));
        const QStringList cats{QStringLiteral("Bass"), QStringLiteral("Lead"), QStringLiteral("Pad")};
        // The remainder cycles through the three categories, so the five rows read Bass, Lead,
        // Pad, Bass, Lead.
        for (int r = 0; r < 5; ++r)
            list.AddRow({QString::number(r + 1), QStringLiteral("Program %1").arg(r + 1), cats[r % 3], QStringLiteral("x")});
        list.open();
        list.setListIndex(1);
        shoot(QStringLiteral("List_BoxClass-selected"), &list);
    }
};

RIR5_QTEST(ScreenshotsTest)
#include "screenshots_qtest.moc"
