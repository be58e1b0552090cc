// The status line makes room for a long text and gives it back: one text after the other in a
// small window with a control above the line and one below it, the line's place the least it
// takes, the control below and the window moving with it, the one above never.
#include "support/QtTestMain.h"
#include "support/WholeText.h"
#include "widgets/StatusLine.h"
#include "widgets/WidgetHooks.h"

#include <QPushButton>
#include <QtTest>

class StatusLineTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { WidgetHooks::statusSaid = [](const QString &) {}; }

    void aLongTextMakesRoomAndAShortOneGivesItBack()
    {
        QWidget window;
        window.setFixedSize(300, 80);
        auto *above = new QPushButton(QStringLiteral("Above"), &window);
        above->setGeometry(10, 0, 80, 20);
        auto *line = new StatusLine(QStringLiteral("-"), QRect(10, 24, 280, 20), &window);
        QFont font = line->font();
        font.setPixelSize(12);
        line->setFont(font);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto *below = new QPushButton(QStringLiteral("Below"), &window);
        below->setGeometry(10, 50, 80, 20);
        window.show();
        QStringList said;
        WidgetHooks::statusSaid = [&said](const QString &text) { said << text; };
        const struct
        {
            const char *text;
            bool grows;
        } texts[] = {
            {"Receiving Program U-1 : 3 Warm Pad", false},
            {"Stopped at U-1 01: the MIDI client of the stopped JACK server did not close: the JACK library is stuck "
             "in it. Restart the editor to reach a JACK server again",
             true},
            {"Stopped at U-1 01: the JACK server did not take it (paused or overloaded)", true},
            {"/home/musician/RIR5_all_user_banks_and_factory_presets_exported_after_the_second_set.syx", true},
            {"Done", false},
        };
        for (const auto &t : texts) {
            const QString text = QString::fromLatin1(t.text);
            line->setText(text);
            const int grown = line->height() - 20;
            QVERIFY2(t.grows ? grown > 0 : grown == 0, t.text);
            QCOMPARE(line->grown(), grown);
            QCOMPARE(line->geometry().topLeft(), QPoint(10, 24));
            QCOMPARE(above->geometry(), QRect(10, 0, 80, 20));
            QCOMPARE(below->geometry(), QRect(10, 50 + grown, 80, 20));
            QCOMPARE(window.size(), QSize(300, 80 + grown));
            const QString fault = WholeText::fault(*line);
            QVERIFY2(fault.isEmpty(), qPrintable(text + QStringLiteral(": ") + fault));
        }
        // Each new text once, whole; the same text again is no news.
        line->setText(QStringLiteral("Done"));
        QCOMPARE(said.size(), int(std::size(texts)));
        for (qsizetype i = 0; i < said.size(); ++i)
            QCOMPARE(said[i], QString::fromLatin1(texts[i].text));
    }
};

RIR5_QTEST(StatusLineTest)
#include "statusline_qtest.moc"
