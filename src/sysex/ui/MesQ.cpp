#include "sysex/ui/MesQ.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kWidth = 327;
constexpr int kHeight = 88;
constexpr int kButtonTop = 59;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 20;
constexpr int kFontPx = 12;
// index: 0 Cancel, 1 OK, 2 NO
constexpr int kButtonLeft[3] = {43, 217, 130};
const char *const kCaption[3] = {"&Cancel", "&OK", "&NO"};
} // namespace

MesQ::MesQ(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setFixedSize(kWidth, kHeight);
    setModal(true);
    QFont font = this->font();
    font.setPixelSize(kFontPx);
    setFont(font);
    Label = new QLabel(this);
    Label->setGeometry(7, 5, 316, 48);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(kCaption[i]), this);
        b->setGeometry(kButtonLeft[i], kButtonTop, kButtonWidth, kButtonHeight);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { press(i); });
        cmdOK[i] = b;
    }
    cmdOK[1]->setDefault(true);
}

void MesQ::press(int index)
{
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
    exec();
    if (m_answer < 0) // only when the application is ending: take the mildest answer shown
        m_answer = showCancel ? 0 : (showNo ? 2 : 1);
    return m_answer;
}

void MesQ::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // The musician's way out of a question is Cancel; a question without it must be answered.
        if (cmdOK[0]->isVisible())
            press(0);
        return;
    }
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
