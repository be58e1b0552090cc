// The owner-drawn button: hit rules of the release, pressed state, the click's two ways out
// (Changed or the command dispatcher), its own pop-up list, the secondary click, the looks.
#include "WidgetTestKit.h"
#include "widgets/QvLBut.h"
#include "widgets/WidgetHooks.h"
#include "support/QtTestMain.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace WidgetTestKit;

// Exercises the button through mouse events and checks where each click ends up. Depending on the
// button's setup, a click raises Changed, calls the global command hook, or opens the button's own
// list, which answers through PopMenu; a Pop_Right handler can swallow a secondary click before
// any of that. init points the hook at the shared commands list and empties it before each test,
// and cleanup detaches it again. The remaining tests cover opening, style presets, caption
// placement and painted pixels.
class QvLButTest : public QObject
{
    Q_OBJECT

private:
    // One call of the command hook. The members stand in the order of the hook's arguments,
    // because init fills them by position.
    struct Command
    {
        int index, command, a, b;
    };
    QList<Command> commands;

    // open() comes first because it clears Value and Down; SetMe then applies caption, command
    // number and style. With the default flag a click raises Changed instead of reaching the hook.
    QvLBut *makeButton(QWidget *host, int commandFlag = QvLBut::CommandRaisesChanged, int style = 202)
    {
        auto *b = new QvLBut(host);
        b->setGeometry(10, 10, 80, 18);
        b->open();
        b->SetMe(QStringLiteral("BANKS"), commandFlag, style);
        return b;
    }

private slots:
    void initTestCase() { useStandInPictures(); }
    // QtTest calls this before each test function and each data row, so no recorded command leaks
    // from one case into the next.
    void init()
    {
        commands.clear();
        WidgetHooks::SendCommandMessage = [this](int i, int c, int a, int b) { commands.append({i, c, a, b}); };
    }
    void cleanup()
    {
        // The hook is global while the recording lambda holds this, so it is replaced by an empty
        // one rather than left pointing at the test object.
        WidgetHooks::SendCommandMessage = [](int, int, int, int) {};
    }

    // Accepted are x from 1 to W and y from 0 to H, both ends included: on this 80 by 18 button
    // (80, 18) clicks, while (0, 9), (81, 9) and (40, 19) do not.
    void releasePositionDecidesTheClick_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("inside") << QPoint(40, 9) << true;
        QTest::newRow("x = 0 is outside") << QPoint(0, 9) << false;
        QTest::newRow("x = 1") << QPoint(1, 9) << true;
        QTest::newRow("x = W, y = H") << QPoint(80, 18) << true;
        QTest::newRow("x = W + 1") << QPoint(81, 9) << false;
        QTest::newRow("y = 0") << QPoint(40, 0) << true;
        QTest::newRow("y = -1") << QPoint(40, -1) << false;
        QTest::newRow("y = H + 1") << QPoint(40, 19) << false;
    }
    void releasePositionDecidesTheClick()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, clicks);
        QWidget host;
        QvLBut *b = makeButton(&host);
        QSignalSpy changed(b, &QvLBut::Changed);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 9));
        QVERIFY(b->Down);
        QTest::mouseMove(b, release);
        QTest::mouseRelease(b, Qt::LeftButton, {}, release);
        QVERIFY(!b->Down);
        QCOMPARE(changed.count(), clicks ? 1 : 0);
    }

    void pressDragOutReleaseClearsWithoutClick()
    {
        QWidget host;
        QvLBut *b = makeButton(&host, 67);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(b->Down);
        QTest::mouseMove(b, QPoint(200, 50));
        // Down stays set while the pointer is outside; it is the release that clears it, and the
        // position of that release then drops command 67.
        QVERIFY(b->Down);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 50));
        QVERIFY(!b->Down);
        QVERIFY(commands.isEmpty());
    }

    void commandNumberGoesToTheDispatcherWithTheArrayIndex()
    {
        QWidget host;
        QvLBut *b = makeButton(&host, 1061);
        // The index is what tells the dispatcher which button of an array was clicked; the last
        // two arguments are 0 for a plain click.
        b->setIndex(3);
        QSignalSpy changed(b, &QvLBut::Changed);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 9));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0].index, 3);
        QCOMPARE(commands[0].command, 1061);
        QCOMPARE(commands[0].a, 0);
        QCOMPARE(commands[0].b, 0);
        // The two ways out exclude each other: a click sent to the dispatcher raises no Changed.
        QCOMPARE(changed.count(), 0);
    }

    void buttonWithEntriesShowsItsListAndNeverClicks()
    {
        QWidget host;
        host.resize(200, 100);
        QvLBut *b = makeButton(&host);
        b->AddMenuItem(QStringLiteral("Send"), false);
        b->AddMenuItem(QStringLiteral("-"), false);
        b->AddMenuItem(QStringLiteral("Receive"), true, true);
        QCOMPARE(b->MenuItemsCount, 3);
        // Both lists hold one element more than there are entries, so three entries give a size of
        // 4 and an empty menu a size of 1.
        QCOMPARE(b->Menu_Item.size(), 4);
        QCOMPARE(b->Menu_Check.size(), 4);

        ScriptedMenu menu(0);
        QStringList order;
        // Writes down how many lists had been shown when MenuStatus arrived. The expected status:0
        // proves that the signal precedes the list, which is what lets a host change the entries
        // in time.
        connect(b, &QvLBut::MenuStatus, this, [&] { order << QStringLiteral("status:") + QString::number(menu.shown.size()); });
        connect(b, &QvLBut::PopMenu, this, [&](int i) { order << QStringLiteral("pop:") + QString::number(i); });
        QSignalSpy changed(b, &QvLBut::Changed);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 5));
        // With entries present the press goes to the list, so the button never enters its pressed
        // state and the release has nothing to click.
        QVERIFY(!b->Down);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(order, QStringList({QStringLiteral("status:0"), QStringLiteral("pop:0")}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(menu.shown.size(), 1);
        const QList<PopupEntry> &e = menu.shown[0];
        QCOMPARE(e.size(), 3);
        QCOMPARE(e[0].text, QStringLiteral("Send"));
        // Tags count from 1, whereas PopMenu reports positions from 0: this first entry has tag 1
        // and was answered as pop:0.
        QCOMPARE(e[0].tag, 1);
        QVERIFY(!e[0].checked);
        QCOMPARE(e[1].text, QStringLiteral("-"));
        QCOMPARE(e[2].text, QStringLiteral("Receive"));
        QVERIFY(e[2].checked);
        // Under the control's lower-left corner.
        QCOMPARE(menu.positions[0], b->mapToGlobal(QPoint(0, b->height())));

        // The third entry answers index 2; a dismissed list raises nothing; a secondary click
        // shows the list too.
        QSignalSpy pop(b, &QvLBut::PopMenu);
        menu.choose = 2;
        QTest::mouseClick(b, Qt::RightButton, {}, QPoint(30, 5));
        // This spy was created after the first choice, so it counts the secondary click alone.
        QCOMPARE(pop.count(), 1);
        QCOMPARE(pop.at(0).at(0).toInt(), 2);
        menu.choose = PopupMenu::NoChoice;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(pop.count(), 1);
        QCOMPARE(menu.shown.size(), 3);
    }

    void hostRebuildsTheListOnEveryPress()
    {
        QWidget host;
        QvLBut *b = makeButton(&host);
        // Has to be gone by the first list shown: ClearMenu in the handler drops it, leaving one
        // entry on the first press and two on the second.
        b->AddMenuItem(QStringLiteral("old"), false);
        int presses = 0;
        connect(b, &QvLBut::MenuStatus, this, [&] {
            ++presses;
            b->ClearMenu();
            for (int i = 0; i < presses; ++i)
                b->AddMenuItem(QStringLiteral("Bank %1").arg(i + 1), i == 0);
        });
        ScriptedMenu menu;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 5));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(menu.shown.size(), 2);
        QCOMPARE(menu.shown[0].size(), 1);
        QCOMPARE(menu.shown[1].size(), 2);
        QCOMPARE(menu.shown[1][1].text, QStringLiteral("Bank 2"));
        QCOMPARE(b->Menu_Item.size(), b->MenuItemsCount + 1);
        b->ClearMenu();
        QCOMPARE(b->MenuItemsCount, 0);
        QCOMPARE(b->Menu_Item.size(), 1);
        // Without entries it is an ordinary button again.
        QSignalSpy changed(b, &QvLBut::Changed);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(changed.count(), 1);
    }

    void realMenuChoosesAnEntry()
    {
        QWidget host;
        host.resize(200, 100);
        host.show();
        QvLBut *b = makeButton(&host);
        b->show();
        b->AddMenuItem(QStringLiteral("First"), false);
        b->AddMenuItem(QStringLiteral("Second"), false);
        QSignalSpy pop(b, &QvLBut::PopMenu);
        // Must be queued before the click, which does not return until the pop-up closes. The
        // timer fires from the event loop running while the menu is open, and picks the second
        // action, reported as index 1.
        QTimer::singleShot(0, this, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            menu->setActiveAction(menu->actions().at(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(pop.count(), 1);
        QCOMPARE(pop.at(0).at(0).toInt(), 1);
    }

    void secondaryClick()
    {
        QWidget host;
        QvLBut *b = makeButton(&host);
        QSignalSpy changed(b, &QvLBut::Changed);
        // No handler, and a handler answering false: an ordinary press and click.
        QTest::mouseClick(b, Qt::RightButton, {}, QPoint(30, 5));
        QCOMPARE(changed.count(), 1);
        int asked = 0;
        b->Pop_Right = [&] { ++asked; return false; };
        QTest::mouseClick(b, Qt::RightButton, {}, QPoint(30, 5));
        QCOMPARE(changed.count(), 2);
        // A handler that deals with it: no press, no click.
        b->Pop_Right = [&] { ++asked; return true; };
        QTest::mousePress(b, Qt::RightButton, {}, QPoint(30, 5));
        QVERIFY(!b->Down);
        QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(30, 5));
        QCOMPARE(changed.count(), 2);
        // Two requests from two secondary presses with a handler installed: the handler is asked
        // once per press and not again on release.
        QCOMPARE(asked, 2);
        // The left button never asks.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(asked, 2);
        QCOMPARE(changed.count(), 3);
    }

    void openAndPresets()
    {
        QWidget host;
        auto *b = new QvLBut(&host);
        // Set to true beforehand so that the checks below show open() clearing them. The second
        // open() raises no further OpenMe.
        b->Value = true;
        b->Down = true;
        QSignalSpy opened(b, &QvLBut::OpenMe);
        b->open();
        b->open();
        QCOMPARE(opened.count(), 1);
        QVERIFY(!b->Value);
        QVERIFY(!b->Down);

        // Non-zero offsets reveal which presets touch them: style 77 keeps 4 and 3, while style
        // 201 sets 0 and 1.
        b->leftOffset = 4;
        b->topOffset = 3;
        b->SetMe(QStringLiteral("T1"), 9999, 77);
        QCOMPARE(b->Justific, 1);
        QCOMPARE(b->FontSize, 11);
        QCOMPARE(b->leftOffset, 4);
        QCOMPARE(b->topOffset, 3);
        b->SetMe(QStringLiteral("MIDI"), 1061, 201);
        QCOMPARE(b->leftOffset, 0);
        QCOMPARE(b->topOffset, 1);
        QCOMPARE(b->CommandFlag, 1061);
        QCOMPARE(b->Caption, QStringLiteral("MIDI"));
        b->FontSize = 7;
        b->SetMe(QStringLiteral("x"), 0, 5);
        // A style without a preset, here 5, leaves the font size as it was.
        QCOMPARE(b->FontSize, 7);
    }

    void centredCaptionTruncatesTowardZero()
    {
        QWidget host;
        QvLBut *b = makeButton(&host);
        const QFont f = b->systemFont(11);
        const QString caption = QStringLiteral("OSCLILLATORS");
        // The width is measured with the same font that captionX receives, and the button is sized
        // from it, so the overhang is 13 pixels with any installed font.
        const int tw = QFontMetrics(f).horizontalAdvance(caption);
        b->SetCaption(caption);
        // Odd overhang: (W - tw) / 2 = -13 / 2 = -6, not -7.
        b->resize(tw - 13, 18);
        QCOMPARE(b->captionX(f), -6);
        b->Justific = 0;
        // Without centring the text starts at 0, even though it is wider than the button.
        QCOMPARE(b->captionX(f), 0);
    }

    void looksFollowStyleValueAndDown()
    {
        QWidget host;
        QvLBut *b = makeButton(&host, 9999, 77);
        b->resize(40, 14);
        b->SetCaption(QString());
        QCOMPARE(rgbAt(grab(b), 5, 5), QRgb(0x000000));
        QCOMPARE(rgbAt(grab(b), 0, 0), QRgb(0xC0C0C0));
        b->SetValue(true, QColor(Qt::red), QColor(Qt::white));
        // For style 77 the face turns to its own grey, not to the red passed to SetValue.
        QCOMPARE(rgbAt(grab(b), 5, 5), QRgb(0x494949));
        QCOMPARE(rgbAt(grab(b), 0, 0), QRgb(0xFFFFFF));

        // Styles 201 and 202 ignore Value; the press darkens the face.
        QvLBut *s = makeButton(&host, 9999, 202);
        s->SetCaption(QString());
        const QImage off = grab(s);
        s->SetValue(true, QColor(Qt::red), QColor(Qt::white));
        QCOMPARE(grab(s), off);
        s->Down = true;
        const QImage down = grab(s);
        QVERIFY(qGray(down.pixel(3, 9)) < qGray(off.pixel(3, 9)));

        // Style 0 from its colours; any other style draws nothing yet clicks.
        QvLBut *plain = new QvLBut(&host);
        // Neither open() nor SetMe is called here, so the button keeps its initial style and draws
        // from the colours assigned below.
        plain->setGeometry(0, 0, 30, 16);
        plain->BackColor = QColor(QRgb(0x102030));
        plain->UpFrame = QColor(QRgb(0xFFFFFF));
        plain->DnFrame = QColor(QRgb(0x000000));
        QImage img = grab(plain);
        QCOMPARE(rgbAt(img, 10, 8), QRgb(0x102030));
        QCOMPARE(rgbAt(img, 10, 0), QRgb(0xFFFFFF));
        QCOMPARE(rgbAt(img, 10, 15), QRgb(0x000000));
        plain->Down = true;
        plain->BackColorDn = QColor(QRgb(0x405060));
        img = grab(plain);
        QCOMPARE(rgbAt(img, 10, 8), QRgb(0x405060));
        // Pressing swaps the two frame colours: the top row, white before, is now black, and the
        // bottom row at y = 15 is white.
        QCOMPARE(rgbAt(img, 10, 0), QRgb(0x000000));
        QCOMPARE(rgbAt(img, 10, 15), QRgb(0xFFFFFF));

        QvLBut *none = makeButton(&host, 9999, 300);
        QImage blank(none->size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QPainter p(&blank);
        none->PaintMe(p);
        p.end();
        QCOMPARE(blank.pixel(10, 9), qRgba(0, 0, 0, 0));
        QSignalSpy changed(none, &QvLBut::Changed);
        QTest::mouseClick(none, Qt::LeftButton, {}, QPoint(10, 9));
        QCOMPARE(changed.count(), 1);
    }

    void missingPictureIsSkipped()
    {
        // Declared ahead of the button so that the picture is already unavailable when the button
        // is set up and painted.
        MissingPictures missing({QStringLiteral("ButtSlvL18")});
        QWidget host;
        QvLBut *b = makeButton(&host, 9999, 202);
        QImage img(b->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        b->PaintMe(p);
        p.end();
        // The right end still draws.
        QVERIFY(qAlpha(img.pixel(b->width() - 5, 9)) > 0);
        QCOMPARE(qAlpha(img.pixel(2, 2)), 0);
    }
};

RIR5_QTEST(QvLButTest)
#include "qvlbut_qtest.moc"
