// The note grid edited with real mouse events in the small editor host: the create and delete
// pop-ups, tie drags through the tie row, transpose drags with their audition, the bytes left
// in the edit program, the MIDI sent and the undo entries taken.
#include "LaneHost.h"
#include "SequencerFixture.h"

#include "widgets/PopupMenu.h"
#include "support/QtTestMain.h"

#include <QSignalSpy>
#include <QtTest>

using namespace SequencerFixture;
using PanelTestRig::bytes;
using PanelTestRig::nrpn;
using PanelTestRig::sent;

namespace {

// Answers the pop-ups: records their texts and chooses the first entry when `choose` is set.
struct ScriptedPopups {
    QStringList shown;
    bool choose = true;
    ScriptedPopups()
    {
        PopupMenu::setRunner([this](const QList<PopupEntry> &entries, const QPoint &) {
            for (const PopupEntry &e : entries)
                shown << e.text;
            return choose && !entries.isEmpty() ? entries.first().tag : PopupMenu::NoChoice;
        });
    }
    ~ScriptedPopups() { PopupMenu::setRunner({}); }
};

bool contains(const QList<QByteArray> &all, const QList<QByteArray> &part)
{
    for (int i = 0; i + part.size() <= all.size(); ++i)
        if (all.mid(i, part.size()) == part)
            return true;
    return false;
}

} // namespace

class SeqGridEditTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LaneHost> host;

    SqS_Surface_Control *grid() const { return host->grid; }

    // A move with the left button held (a drag event of the grid).
    void moveTo(const QPoint &p)
    {
        QMouseEvent move(QEvent::MouseMove, p, grid()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(grid(), &move);
    }

    void drag(const QPoint &from, const QList<QPoint> &through, const QPoint &to)
    {
        QTest::mousePress(grid(), Qt::LeftButton, {}, from);
        for (const QPoint &p : through)
            moveTo(p);
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, to);
    }

private slots:
    void init()
    {
        reset();
        for (int b = 190; b < 910; ++b)
            poke(b, 0);
        setLength(16);
        putNote(0, 2, 60, 100);
        Sequen_Module::Cur_Track = 0;
        SeqNote_Module::PlayNotes_Enabled = false;
        host = std::make_unique<LaneHost>(600, 1280);
        host->show();
        PanelTestRig::port()->clearSent();
    }

    void cleanup() { host.reset(); }

    void popupsCreateAndDeleteNotes()
    {
        ScriptedPopups popups;
        QTest::mouseClick(grid(), Qt::RightButton, {}, QPoint(45, 675));
        QCOMPARE(popups.shown, QStringList{QStringLiteral("Create note C5 on Step 2")});
        QCOMPARE(byteAt(271), 60);
        QCOMPARE(byteAt(591), 100);
        // The note, its velocity once (B0 63 04, B0 62 4F, B0 06 00, B0 26 64), the rest flags.
        QCOMPARE(sent(), nrpn(271, 60) + nrpn(591, 100) + nrpn(190, byteAt(190)));
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[0], QStringLiteral("Create a Note"));

        popups.shown.clear();
        QTest::mouseClick(grid(), Qt::RightButton, {}, QPoint(70, 675));
        QCOMPARE(popups.shown, QStringList{QStringLiteral("Delete note C5 on Step 3")});
        QCOMPARE(seq().get_VEL(0, 2), 0);
        QCOMPARE(seq().get_REST(0, 2), 1);
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[1], QStringLiteral("Delete Note"));

        // A press beside the note, or on the rows above note 120: nothing at all.
        putNote(0, 2, 60, 100);
        PanelTestRig::port()->clearSent();
        const qint64 entries = newUpdateModule::UNDO_PARAM.undoCount();
        popups.shown.clear();
        for (const QPoint &p : {QPoint(60, 675), QPoint(70, 65), QPoint(300, 5)})
            QTest::mouseClick(grid(), Qt::LeftButton, {}, p);
        QTest::mouseClick(grid(), Qt::RightButton, {}, QPoint(70, 65));
        QVERIFY(popups.shown.isEmpty());
        QVERIFY(sent().isEmpty());
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), entries);
        QCOMPARE(grid()->Drag_Type, SqS_Surface_Control::DragNone);
    }

    void tieDragLengthensAndShortensThroughTheTieRow()
    {
        putNote(0, 4, 64, 100);
        seq().set_TIE(0, 5, 1);
        host->refreshAll();
        PanelTestRig::port()->clearSent();
        const int y = (127 - 64) * 10 + 5;
        QTest::mousePress(grid(), Qt::LeftButton, {}, QPoint(175, y)); // right 9 pixels of column 5
        QCOMPARE(grid()->Drag_Type, SqS_Surface_Control::DragTie);
        moveTo(QPoint(285, y)); // column 9
        QCOMPARE(byteAt(230), 0xE0);
        QCOMPARE(byteAt(231), 0x03);
        QCOMPARE(sent(), nrpn(230, 0x60) + nrpn(230, 0xE0) + nrpn(231, 0x01) + nrpn(231, 0x03));
        moveTo(QPoint(195, y)); // back to column 6
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, QPoint(195, y));
        QCOMPARE(byteAt(230), 0x60);
        QCOMPARE(byteAt(231), 0x00);
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 1);
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[0], QStringLiteral("Change Note Tie"));

        // Pressed on the edge and released further on with no move between: one undo step.
        QTest::mousePress(grid(), Qt::LeftButton, {}, QPoint(205, y));
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, QPoint(225, y));
        QCOMPARE(seq().get_TIE(0, 7), 1);
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 2);
        // Only clicked: nothing changes, nothing recorded.
        QTest::mouseClick(grid(), Qt::LeftButton, {}, QPoint(235, y));
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 2);
    }

    void tieDragOverTheNextNoteGivesItsTiesBack()
    {
        putNote(0, 4, 64, 100);
        putNote(0, 12, 67, 100);
        seq().set_TIE(0, 13, 1);
        host->refreshAll();
        const int y = (127 - 64) * 10 + 5;
        QTest::mousePress(grid(), Qt::LeftButton, {}, QPoint(145, y)); // edge of the one-step note
        moveTo(QPoint(435, y)); // column 14: over the next note's first steps
        QCOMPARE(seq().get_TIE(0, 12), 1);
        QCOMPARE(seq().get_TIE(0, 14), 1);
        moveTo(QPoint(255, y)); // column 8
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, QPoint(255, y));
        for (int s = 5; s <= 8; ++s)
            QCOMPARE(seq().get_TIE(0, s), 1);
        for (int s : {9, 10, 11, 12, 14})
            QCOMPARE(seq().get_TIE(0, s), 0);
        QCOMPARE(seq().get_TIE(0, 13), 1);
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 1);
    }

    void transposeDragSoundsOneNoteAtATime()
    {
        SeqNote_Module::PlayNotes_Enabled = true;
        const int y60 = (127 - 60) * 10 + 5;
        drag(QPoint(70, y60), {QPoint(70, y60 - 10), QPoint(70, y60 - 20), QPoint(70, y60 - 20)}, QPoint(70, y60 - 20));
        QCOMPARE(byteAt(272), 62);
        QCOMPARE(newUpdateModule::UNDO_PARAM.undoCount(), 1);
        QCOMPARE(newUpdateModule::UNDO_PARAM.Description[0], QStringLiteral("Transpose Note"));
        int sounding = 0;
        QList<QByteArray> notes;
        for (const QByteArray &m : sent()) {
            const int status = quint8(m.at(0)) & 0xF0;
            if (status == 0x90) {
                ++sounding;
                notes << m;
            } else if (status == 0x80) {
                --sounding;
                notes << m;
            }
            QVERIFY(sounding <= 1);
        }
        QCOMPARE(sounding, 0);
        QCOMPARE(notes.first(), bytes({0x90, 61, 100}));
        QCOMPARE(notes.last(), bytes({0x80, 0x3E, 0x00}));

        // Hiding the grid while a note sounds silences it at once.
        QTest::mousePress(grid(), Qt::LeftButton, {}, QPoint(70, y60 - 20));
        moveTo(QPoint(70, y60 - 40));
        PanelTestRig::port()->clearSent();
        host->hide();
        host->show();
        QVERIFY(contains(sent(), {bytes({0x80, 64, 0})}));
        // The audition switched off still releases what sounds.
        SeqNote_Module::NotesPlayed[70] = true;
        SeqNote_Module::PlayNotes_Enabled = false;
        grid()->Play_Note_OFF();
        QVERIFY(!SeqNote_Module::NotesPlayed[70]);
    }
};

RIR5_QTEST(SeqGridEditTest)
#include "SeqGridEdit_qtest.moc"
