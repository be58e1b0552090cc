// The effect section: the type label opens the value pop-up of the thirteen effect types, the
// choice goes out as NRPN 43, and the knobs take the captions and sync controls of the type.
#include "PanelTestRig.h"
#include "SectionTestKit.h"

#include "editor/Section_Class.h"
#include "FxCaptionTable.h"
#include "support/QtTestMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace PanelTestRig;
using namespace SectionTestKit;

namespace {

QString label(qint64 n)
{
    return Ror_2_Module::Par(n)->Label;
}

bool shown(qint64 n)
{
    return Ror_2_Module::Par(n)->Visible;
}

} // namespace

class EffectSection : public QObject
{
    Q_OBJECT
private slots:
    void init() { reset(1.0f); }

    void typePopupListsThirteenTypesAndChorusGoesOut()
    {
        auto section = showSection(10);
        QStringList listed;
        bool chosen = false;
        // The pop-up is modal: look at it and choose while it waits.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    listed << a->text();
            for (QAction *a : menu->actions())
                if (a->text() == QLatin1String("CHORUS")) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    chosen = true;
                    return;
                }
            menu->close();
        });
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(43));
        QVERIFY(chosen);
        QStringList expected;
        for (const auto &row : FxCaptionTable::kRows)
            expected << QString::fromLatin1(row.effect);
        QCOMPARE(listed, expected);
        QCOMPARE(editByte(43), 5);
        QCOMPARE(sent(), nrpn(43, 5));
        section->renderImage(); // the section paints with the new type
        QCOMPARE(label(45), QStringLiteral("DEPTH"));
        QCOMPARE(label(44), QStringLiteral("RATE"));
        QCOMPARE(label(46), QStringLiteral("LPF CUTOFF"));
        QVERIFY(!shown(47));
        QVERIFY(!shown(48));
        QVERIFY(shown(45));
    }

    void dismissedPopupChangesNothing()
    {
        auto section = showSection(10);
        QTimer::singleShot(0, this, [] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                menu->close();
        });
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(43));
        QCOMPARE(editByte(43), 0);
        QVERIFY(sent().isEmpty());
    }

    void captionsOfEveryType_data()
    {
        QTest::addColumn<int>("type");
        for (int t = 0; t < FxCaptionTable::kTypeCount; ++t)
            QTest::newRow(FxCaptionTable::kRows[std::size_t(t)].effect) << t;
    }

    void captionsOfEveryType()
    {
        QFETCH(int, type);
        const auto &row = FxCaptionTable::kRows[std::size_t(type)];
        receive(43, type);
        auto section = showSection(10);
        section->renderImage();
        QCOMPARE(label(45), QString::fromLatin1(row.left));
        QCOMPARE(label(44), QString::fromLatin1(row.middle));
        QCOMPARE(label(46), QString::fromLatin1(row.right));
        QCOMPARE(shown(47), row.sync);
        QCOMPARE(Ror_2_Module::Par(45)->Max, 255);
        QCOMPARE(Ror_2_Module::Par(46)->Max, 255);
        QCOMPARE(Ror_2_Module::Par(44)->Max, 127);
    }

    void syncedDelayShowsTheRateKnobInTheTimeKnobsPlace()
    {
        receive(43, 1);
        receive(47, 1);
        auto section = showSection(10);
        // Decided when the program changed, before any paint: the hit test follows at once.
        QVERIFY(shown(48));
        QVERIFY(!shown(45));
        QCOMPARE(section->FindControl(centreOf(45).x(), centreOf(45).y()), qint64(48));
        section->renderImage();
        QCOMPARE(label(48), QStringLiteral("RATE"));
        // Switching the sync off by a click brings the time knob back.
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(47));
        QCOMPARE(editByte(47), 0);
        QVERIFY(shown(45));
        QVERIFY(!shown(48));
        QCOMPARE(section->FindControl(centreOf(45).x(), centreOf(45).y()), qint64(45));
    }
};

RIR5_QTEST(EffectSection)
#include "EffectSection_qtest.moc"
