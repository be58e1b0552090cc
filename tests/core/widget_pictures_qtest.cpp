// The controls' pictures come from the core's resource accessors (installed as the resource
// provider, as at start); with the resource folder missing every control still paints what
// needs no picture.
#include "widgets/WidgetTestKit.h"
#include "core/App.h"
#include "core/Resources.h"
#include "support/TestSupport.h"
#include "widgets/ArrowButton.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/LedCheckClassLb.h"
#include "widgets/List_BoxClass.h"
#include "widgets/LscrollClass.h"
#include "widgets/MSButton.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/QvLBut.h"
#include "widgets/msCheckClass.h"
#include "support/QtTestMain.h"

#include <QtTest>

using namespace WidgetTestKit;

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test, a failed one included. The folder, the picture caches and
    // the provider are shared by the whole process, so a changed setting would otherwise reach the
    // next test.
    void cleanup()
    {
        App::setResourceFolder(QString());
        Resources::resetCaches();
        WidgetPictures::setProvider({});
    }

    void resourceProviderIsTheCoreAccessor()
    {
        WidgetPictures::setProvider({});
        // Two null pictures also compare equal, so these checks hold with or without a resource
        // folder. They prove that both sides give the same answer, not that a picture was found.
        QCOMPARE(WidgetPictures::ButtSlvL18(), Resources::ButtSlvL18());
        QCOMPARE(WidgetPictures::LED_Ch1(), Resources::LED_Ch1());
        QCOMPARE(WidgetPictures::MoLCD(), Resources::MoLCD());
        QCOMPARE(WidgetPictures::vev_but_rect_on(), Resources::vev_but_rect_on());
        QVERIFY(Resources::itemPicture(QStringLiteral("NoSuchItem")).isNull());
        // The generated folder holds every picture the controls draw.
        if (!Resources::ButtSlvL().isNull()) {
            // Reached only when ButtSlvL loaded, which stands for the folder being there. The item
            // name is passed as the failure message, so a failing run tells which picture is
            // absent.
            for (const char *item : {"ButtSlvL", "ButtSlvR", "ButtSlvL18", "ButtSlvR18", "msButtSlvL", "msButtSlvR",
                                     "ButtSver", "ButtSver_T", "ButtSver_B", "Top_Ver", "Bottom_Ver", "Thumb_Ver",
                                     "Left_Hor", "right_Hor", "Thumb_Hor", "LED_Ch0", "LED_Ch1", "Arrowleft",
                                     "Arrowright", "MoLCD", "vev_but_rect", "vev_but_rect_on"})
                QVERIFY2(!WidgetPictures::picture(QLatin1String(item)).isNull(), item);
        }
    }

    void missingResourceFolderSkipsEveryPicture()
    {
        // The new temporary folder holds no pictures. The caches must be emptied after the switch,
        // or pictures loaded earlier could still be served and the controls would not be tried
        // without them.
        App::setResourceFolder(TestSupport::makeTempDir(QStringLiteral("no-resources")));
        Resources::resetCaches();
        WidgetPictures::setProvider({});
        QVERIFY(WidgetPictures::ButtSlvL().isNull());

        // The host lives on the stack and is the parent of every control below, so it deletes them
        // when the test ends. They must not be deleted separately.
        QWidget host;
        host.resize(500, 300);
        auto *button = new QvLBut(&host);
        button->setGeometry(0, 0, 80, 18);
        button->open();
        button->SetMe(QStringLiteral("BANKS"), 9999, QvLBut::StyleSilver18);
        auto *ms = new MSButton(&host);
        ms->setGeometry(0, 20, 198, 16);
        ms->Style = MSButton::StylePictures;
        auto *bar = new Hor_ScrollClass(&host);
        bar->setGeometry(0, 40, 301, 15);
        bar->Orient = 1;
        auto *list = new LscrollClass(&host);
        list->setGeometry(300, 0, 16, 200);
        auto *led = new LedCheckClassLb(&host);
        led->setGeometry(0, 60, 120, 16);
        led->Caption = QStringLiteral("Play Notes");
        auto *arrow = new ArrowButton(&host);
        arrow->setGeometry(0, 80, 34, 141);
        auto *box = new List_BoxClass(&host);
        box->setGeometry(320, 0, 170, 100);
        box->setColumnCount(2);
        box->AddRow({QStringLiteral("1"), QStringLiteral("Program")});
        auto *seq = new OtherContainerClass(&host);
        seq->move(200, 200);
        seq->Make_Play_Cnt();
        host.show();
        // Grabbing the host paints its visible children too, so their paint code runs here with
        // null pictures. The pixel checks below then look at four controls singly.
        const QImage all = host.grab().toImage();
        QVERIFY(!all.isNull());
        // The sampled points lie inside what is drawn without pictures: (17, 70) is the middle of
        // the 34 by 141 arrow, and (8, 100) the middle of the 16 by 200 list scroll bar.
        QCOMPARE(rgbAt(grab(led), 5, 8), QRgb(0x282828));
        QCOMPARE(rgbAt(grab(arrow), 17, 70), QRgb(0x383838));
        QCOMPARE(rgbAt(grab(list), 8, 100), QRgb(0x808080));
        QCOMPARE(rgbAt(grab(bar), 150, 10), QRgb(0x808080));
    }
};

RIR5_QTEST(PicturesTest)
#include "widget_pictures_qtest.moc"
