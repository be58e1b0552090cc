// The speech lists shared by every speech view, on real keys and focus: the bank and category
// lists (silent selection on focus, spoken change, Action to the host), the group list, the
// one list box's key passing, and the speech button.
#include "SpeechRecorder.h"

#include "core/Program_Module.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "speech/ui/LIST_GRP_Class.h"
#include "speech/ui/SpeechPickLists.h"
#include "speech/ui/VButton_Class.h"
#include "support/QtTestMain.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Put into Speaktext before an action that must stay silent. Finding it unchanged proves nothing
// was written, which an empty string could not tell from an empty text.
const QString kUnspoken = QStringLiteral("<nothing>");

// A window holding the list under test after a plain field that has the focus first; it
// records the keys that reach it.
class Host : public QWidget
{
public:
    // The button is created before the widget under test, so Tab from it leads to that widget.
    Host()
    {
        auto *lay = new QVBoxLayout(this);
        first = new QPushButton(QStringLiteral("first"), this);
        lay->addWidget(first);
        resize(300, 400);
    }
    void add(QWidget *w) { layout()->addWidget(w); }
    // The window must be active, or focus events would not arrive. Starting on the button makes a
    // later setFocus() on the list a real focus change.
    void openAndFocusFirst()
    {
        show();
        QApplication::setActiveWindow(this);
        QVERIFY(QTest::qWaitForWindowActive(this));
        first->setFocus();
    }
    QPushButton *first = nullptr;
    QStringList keysSeen;

protected:
    // Qt hands a key event up to the parent when the child ignores it, so keysSeen holds just what
    // the child let through. A key without text is recorded as an empty string.
    void keyPressEvent(QKeyEvent *e) override { keysSeen << e->text(); }
};

// The check leaves Speaktext as it is, so a test of silence must first put kUnspoken back or an
// older text would still be there.
void expectPending(const QString &text)
{
    QCOMPARE(Module_V_I_M::Speaktext, text);
}

} // namespace

// Qt Test runs each private slot as a test, except init(), which it calls before every one of
// them. The shared state is reset there because it outlives a test; the bank test, for one, leaves
// Cur_SBn at 31.
class SpeechLists : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        SpeechRecorder::install(true);
        Module_V_I_M::Speaktext = kUnspoken;
        Program_Module::Cur_SBn = 0;
    }

    void bankListFocusSelectsSilentlyAndChangesReport()
    {
        Host host;
        auto *list = new Bank_V_Select(&host);
        host.add(list);
        QCOMPARE(list->ListCount(), 32);
        QCOMPARE(list->Cell(15), QStringLiteral("USER G"));
        QCOMPARE(list->Cell(31), QStringLiteral("FACTORY G"));
        QSignalSpy action(list, &SpeechPickList::Action);
        host.openAndFocusFirst();

        list->setFocus();
        // The row comes from Cur_SBn. Arriving by focus says "Bank List" and raises no Action,
        // while a change of row says "Bank" and raises one with the new row.
        QCOMPARE(list->ListIndex(), 0);
        expectPending(QStringLiteral("Bank List USER 1"));
        QCOMPARE(action.count(), 0);
        QCOMPARE(Program_Module::Cur_SBn, 0);

        QTest::keyClick(list, Qt::Key_Down);
        expectPending(QStringLiteral("Bank USER 2"));
        QCOMPARE(action.count(), 1);
        QCOMPARE(action.front().front().toInt(), 1);

        // Back to the bank list with the last factory bank current.
        host.first->setFocus();
        // The list still stands on row 1, so the move to row 31 shows that focus reads Cur_SBn
        // afresh, and the count staying at 1 shows the move is silent.
        Program_Module::Cur_SBn = 31;
        list->setFocus();
        expectPending(QStringLiteral("Bank List FACTORY G"));
        QCOMPARE(action.count(), 1);

        // Clearing the selection: nothing spoken, nothing raised.
        Module_V_I_M::Speaktext = kUnspoken;
        list->setListIndex(-1);
        expectPending(kUnspoken);
        QCOMPARE(action.count(), 1);

        // A row outside the list clears the selection silently and leaves NoGo down.
        list->Set_Listindex(31);
        // Valid rows end at 31, which is selected first so that 40 has a selection to clear.
        list->Set_Listindex(40);
        QCOMPARE(list->ListIndex(), -1);
        QVERIFY(!list->NoGo);
        expectPending(kUnspoken);

        // Speech off: the host still follows the user's choice.
        Module_V_I_M::SpeechON = false;
        list->Set_Listindex(3);
        QTest::keyClick(list, Qt::Key_Up);
        // Key Up from row 3 to row 2 accounts for the one added Action, so none of the three
        // Set_Listindex calls raised any.
        QCOMPARE(action.count(), 2);
        QCOMPARE(action.back().front().toInt(), 2);
        expectPending(kUnspoken);
    }

    void categoryListSpeaksNameAndCount()
    {
        Library_Class &lib = NewLibrary_Module::PLIB();
        lib.ClearCat(3);
        lib.ClearCat(4);
        lib.ClearCat(5);
        // Categories 3, 4 and 5 end up with 12, 0 and 1 programs, so two Down keys from category 3
        // pass through a filled, an empty and a single-item one.
        QByteArray program(4096, '\0');
        for (int i = 0; i < 12; ++i)
            QVERIFY(lib.AddItem(program, 3));
        QVERIFY(lib.AddItem(program, 5));
        lib.Current_Cat = 3;

        Host host;
        auto *list = new Cat_V_Select(&host);
        host.add(list);
        QCOMPARE(list->ListCount(), 16);
        QCOMPARE(list->Cell(0), lib.Cat_Label[0]);
        QSignalSpy action(list, &SpeechPickList::Action);
        host.openAndFocusFirst();
        list->setFocus();
        expectPending(QStringLiteral("Category ") + lib.Cat_Label[3] + QStringLiteral(" 12 items"));
        QTest::keyClick(list, Qt::Key_Down);
        expectPending(QStringLiteral("Category ") + lib.Cat_Label[4] + QStringLiteral(" 0 items"));
        QTest::keyClick(list, Qt::Key_Down);
        expectPending(QStringLiteral("Category ") + lib.Cat_Label[5] + QStringLiteral(" 1 items"));
        QCOMPARE(action.count(), 2);
        // The library is shared beyond this test, so the programs added are taken out again.
        // Category 4 was never filled.
        lib.ClearCat(3);
        lib.ClearCat(5);
        lib.Current_Cat = 0;
    }

    void groupListRowsActionAndSpeech()
    {
        Host host;
        auto *list = new LIST_GRP_Class(&host);
        host.add(list);
        QCOMPARE(list->ListCount(), 22);
        QCOMPARE(list->Cell(0), QStringLiteral("All"));
        QCOMPARE(list->Cell(1), QStringLiteral("MIXER"));
        QCOMPARE(list->Cell(21), QStringLiteral("SEQ SETTINGS"));
        QCOMPARE(list->ListIndex(), -1);
        QSignalSpy action(list, &LIST_GRP_Class::Action);
        host.openAndFocusFirst();

        list->setFocus();
        // With no row selected, focus speaks the title alone; once row 1 is selected, the group's
        // name follows it.
        expectPending(QStringLiteral("Voice Parameter group"));
        list->setListIndex(0);
        QCOMPARE(action.count(), 1);
        expectPending(QStringLiteral("Group All"));

        Module_V_I_M::Speaktext = kUnspoken;
        list->setListIndex(-1);
        QCOMPARE(action.count(), 1);
        expectPending(kUnspoken);
        // RefreshMe raises Action even with no row selected, whereas clearing the selection raises
        // none.
        list->RefreshMe();
        QCOMPARE(action.count(), 2);

        host.first->setFocus();
        list->setListIndex(1);
        list->setFocus();
        expectPending(QStringLiteral("Voice Parameter group MIXER"));

        Module_V_I_M::SpeechON = false;
        Module_V_I_M::Speaktext = kUnspoken;
        QTest::keyClick(list, Qt::Key_Down);
        // Two more than before: one from setListIndex(1), one from the Down key, which still
        // counts with speech off.
        QCOMPARE(action.count(), 4);
        expectPending(kUnspoken);
    }

    // The host sees each key first; letters, Left and Right then pass on to the host widget
    // (no type-ahead), Up and Down stay with the list.
    void keysGoToHostFirstAndLettersPassOn()
    {
        Host host;
        auto *list = new LIST_GRP_Class(&host);
        host.add(list);
        QStringList offered;
        list->keyDown = [&](const QString &key) {
            offered << key;
            // Returning true uses the key up: "x" is offered here but never reaches the host
            // widget.
            return key == QStringLiteral("x");
        };
        host.openAndFocusFirst();
        list->setFocus();
        list->setListIndex(1);
        QTest::keyClick(list, Qt::Key_M);
        QTest::keyClick(list, Qt::Key_Left);
        QTest::keyClick(list, Qt::Key_X);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->ListIndex(), 2);
        QCOMPARE(offered, (QStringList{"m", QString(QChar(28)), "x", QString(QChar(31))}));
        // "m" and Left get through, Left as an empty string because its event has no text. Down is
        // missing because the list used it to go from row 1 to row 2.
        QCOMPARE(host.keysSeen, (QStringList{"m", QString()}));
    }

    void speechButtonPassesItsEvents()
    {
        Host host;
        auto *button = new VButton_Class(QStringLiteral("PROGRAM BANKS"), &host);
        host.add(button);
        QSignalSpy focus(button, &VButton_Class::GotFocus);
        QSignalSpy action(button, &VButton_Class::Action);
        QStringList keys;
        button->keyDown = [&](const QString &key) {
            keys << key;
            return false;
        };
        host.openAndFocusFirst();
        QTest::keyClick(host.first, Qt::Key_Tab);
        QCOMPARE(focus.count(), 1);
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_H);
        QCOMPARE(keys, (QStringList{QString(QChar(13)), "h"}));
        // Return reaches keyDown as character 13 but does not press the button; the mouse click
        // below does.
        QCOMPARE(action.count(), 0);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(action.count(), 1);
    }
};

RIR5_QTEST(SpeechLists)
#include "SpeechLists_qtest.moc"
