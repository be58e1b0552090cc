// The MIDI debug window's log lines, copy, clear and resizing.
#include "midi/ui/DebugWin.h"
#include "support/QtTestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Checks how the MIDI debug window formats bytes and what its print calls leave on screen. The
// formatting slot calls a static function and needs no window. The other slot drives the one
// window from DebugWin::instance() through a single sequence, where each check relies on the text
// left by the steps before it, so their order matters.
class DebugWinTest : public QObject
{
    Q_OBJECT

private slots:
    void hexLinesCountTheWholeStringAndListItsBytes()
    {
        QCOMPARE(DebugWin::hexLine(QByteArray(), 0), QByteArray("(0) \r\n"));
        // Bytes print as uppercase hex without a leading zero, so 0x0A gives "A".
        QCOMPARE(DebugWin::hexLine(QByteArray::fromHex("000AFF"), 3), QByteArray("(3) 0 A FF \r\n"));
        const QByteArray ten = QByteArray::fromHex("01020304050607080910");
        QCOMPARE(DebugWin::hexLine(ten, 4), QByteArray("(10) 1 2 3 4 \r\n"));
        // A count past the end stops at the end.
        QCOMPARE(DebugWin::hexLine(QByteArray::fromHex("F0F7"), 9), QByteArray("(2) F0 F7 \r\n"));
        QCOMPARE(DebugWin::hexLine(ten, -1), QByteArray("(10) \r\n"));
    }

    void trafficReplacesTheTextAndOnlyTheLogIsCopied()
    {
        DebugWin *w = DebugWin::instance();
        QVERIFY(Deb_Module::DebugWin_ON);
        QCOMPARE(w->windowTitle(), QStringLiteral("Debug"));
        w->PrintXR(QByteArray::fromHex("F005F7"));
        QCOMPARE(w->DebStr, QByteArray("REC (3) F0 5 F7 \r\n"));
        w->PrintS(QStringLiteral("note"));
        w->PrintXS(QByteArray::fromHex("B0"));
        // The note is gone because PrintXS shows DebStr afresh, and PrintS never added to it; the
        // widget reads back "\r\n" as "\n".
        QCOMPARE(w->Text1()->toPlainText(), QStringLiteral("REC (3) F0 5 F7 \nTRN (1) B0 \n"));
        QTest::mouseClick(w->BevelButton1(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(w->DebStr));
        QTest::mouseClick(w->BevelButton2(), Qt::LeftButton);
        QVERIFY(w->DebStr.isEmpty());
        QVERIFY(w->Text1()->toPlainText().isEmpty());
        w->PrintIL(5);
        w->PrintIL(6);
        w->PrintS(QStringLiteral("x"));
        w->PrintC(144, 60, 127);
        // PrintC breaks the line first, then writes hex: 144, 60, 127 become 90 3C 7F.
        QCOMPARE(w->Text1()->toPlainText(), QStringLiteral(" 5 6x\n90 3C 7F\n"));
        w->PrintI(-3);
        QCOMPARE(w->windowTitle(), QStringLiteral("-3"));
        w->resize(300, 200);
        QCOMPARE(w->Text1()->height(), 180);
        w->close();
        // Polled with the event loop running, since the flag may drop only after close() returns.
        QTRY_VERIFY(!Deb_Module::DebugWin_ON);
    }
};

RIR5_QTEST(DebugWinTest)
#include "DebugWin_qtest.moc"
