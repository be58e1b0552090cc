#include "sysex/ui/DialogQuestionBox.h"

#include "sysex/ui/MesQ.h"

#include <QMessageBox>

int DialogQuestionBox::ask(const QString &text, bool showCancel, bool showOk, bool showNo)
{
    MesQ dialog(m_parent);
    return dialog.ask(text, showCancel, showOk, showNo);
}

void DialogQuestionBox::notify(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, m_parent);
    box.exec();
}
