#include "sysex/ui/DialogQuestionBox.h"

#include "sysex/ui/MesQ.h"
#include "sysex/ui/OpenNotices.h"

#include <QMessageBox>

int DialogQuestionBox::ask(const QString &text, bool showCancel, bool showOk, bool showNo)
{
    return askFor(nullptr, text, showCancel, showOk, showNo);
}

int DialogQuestionBox::askFor(QObject *owner, const QString &text, bool showCancel, bool showOk, bool showNo)
{
    MesQ dialog(m_parent);
    if (owner == nullptr)
        return dialog.ask(text, showCancel, showOk, showNo);
    // The question goes with its owner; the connection ends with the dialog.
    QObject::connect(owner, &QObject::destroyed, &dialog, &MesQ::closeUnanswered);
    m_open.append({owner, &dialog});
    const int answer = dialog.ask(text, showCancel, showOk, showNo);
    m_open.removeIf([&dialog](const Open &o) { return o.dialog == &dialog; });
    return answer;
}

void DialogQuestionBox::closeQuestionOf(const QObject *owner)
{
    const QList<Open> open = m_open; // closing hides a dialog: nothing of the list changes meanwhile
    for (const Open &o : open) {
        if (o.owner == owner)
            o.dialog->closeUnanswered();
    }
}

void DialogQuestionBox::closeOwnedQuestions()
{
    const QList<Open> open = m_open;
    for (const Open &o : open)
        o.dialog->closeUnanswered();
}

void DialogQuestionBox::notify(const QString &text)
{
    // The same event told again while its box is open joins that box (OpenNotices).
    if (OpenNotices::joined(text))
        return;
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, m_parent);
    OpenNotices::opened(&box, text);
    box.exec();
}
