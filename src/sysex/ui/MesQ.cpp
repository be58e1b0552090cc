/*
 * Asks one question in a modal dialog and returns the index of the button that answered it. A
 * click, the Return key and closeUnanswered all end in press, which records the answer and ends
 * the exec() that ask is waiting in. While m_answer is -1 the question is open and closeEvent
 * refuses to close the window.
 */
#include "sysex/ui/MesQ.h"

#include "core/QuestionBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kMesQWidth = 327;
constexpr int kMesQHeight = 88;
constexpr int kButtonTop = 59;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 20;
constexpr int kLabelPx = 12;
constexpr int kButtonPx = 11;
// index: 0 Cancel, 1 OK, 2 NO
constexpr int kButtonLeft[3] = {43, 217, 130};
const char *const kCaption[3] = {"&Cancel", "&OK", "&NO"};
} // namespace

MesQ::MesQ(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Larkspire"));
    setFixedSize(kMesQWidth, kMesQHeight);
    setModal(true);
    Label = new QLabel(this);
    QFont labelFont = Label->font();
    labelFont.setPixelSize(kLabelPx);
    Label->setFont(labelFont);
    Label->setGeometry(7, 5, 316, 48);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(kCaption[i]), this);
        b->setGeometry(kButtonLeft[i], kButtonTop, kButtonWidth, kButtonHeight);
        // Keeps a focused Cancel or NO from becoming the default button and taking the Return key.
        b->setAutoDefault(false);
        QFont buttonFont = b->font();
        buttonFont.setPixelSize(kButtonPx);
        b->setFont(buttonFont);
        connect(b, &QPushButton::clicked, this, [this, i] { press(i); });
        cmdOK[i] = b;
    }
    cmdOK[1]->setDefault(true);
    // Left to right: Cancel, NO, OK.
    setTabOrder(cmdOK[0], cmdOK[2]);
    setTabOrder(cmdOK[2], cmdOK[1]);
}

void MesQ::press(int index)
{
    // Recorded before done(), because closing may pass through closeEvent, which refuses while the
    // answer is negative.
    m_answer = index;
    done(index);
}

int MesQ::ask(const QString &text, bool showCancel, bool showOk, bool showNo)
{
    if (!showCancel && !showOk && !showNo)
        showOk = true; // a dialog without a button could never close
    Label->setText(text);
    cmdOK[0]->setVisible(showCancel);
    cmdOK[1]->setVisible(showOk);
    cmdOK[2]->setVisible(showNo);
    cmdOK[1]->setDefault(showOk);
    m_answer = -1;
    // Worked out before exec(), since closeUnanswered may need it while the question is open.
    m_mildest = QuestionBox::mildest(showCancel, showNo);
    exec();
    if (m_answer < 0) // only when the application is ending: take the mildest answer shown
        m_answer = m_mildest;
    return m_answer;
}

void MesQ::closeUnanswered()
{
    // Does nothing before the dialog is shown or once a button was pressed, so a given answer is
    // not replaced.
    if (m_answer < 0 && isVisible())
        press(m_mildest);
}

void MesQ::keyPressEvent(QKeyEvent *event)
{
    // No button is the cancel button: a question is answered with one of its buttons.
    if (event->key() == Qt::Key_Escape)
        return;
    // Return answers OK even with the focus on Cancel or NO; with OK hidden the key goes on to
    // QDialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && cmdOK[1]->isVisible()) {
        press(1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void MesQ::closeEvent(QCloseEvent *event)
{
    if (m_answer < 0)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
