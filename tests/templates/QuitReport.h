#pragma once
// A confirmed quit ("Quit anyway?" answered yes too) with everything the user hears of it
// recorded: the messages, the save helper's notices and the quit's questions.
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/ZZZZZ.h"

#include <QStringList>

struct QuitReport
{
    QStringList told;
    QStringList notices;
    QStringList questions;
    bool quit = false;

    // The line of the quit's list that names `file`; empty when none does.
    QString lineOf(const QString &file) const
    {
        const QString list = questions.value(1);
        for (const QString &line : list.split(u'\n'))
            if (line.contains(QStringLiteral("(%1)").arg(file)))
                return line;
        return QString();
    }

    static QuitReport run()
    {
        QuitReport r;
        Services::tellUser = [&r](const QString &text) { r.told << text; };
        Services::askYesNo = [&r](const QString &q) {
            r.questions << q;
            return true;
        };
        ScriptedQuestionBox box;
        ZZZZZ::setQuestionBox(&box);
        Miscellenous::QUITED = false;
        r.quit = !Miscellenous::QuitApp();
        Miscellenous::QUITED = false;
        ZZZZZ::setQuestionBox(nullptr);
        Services::tellUser = [](const QString &) {};
        Services::askYesNo = [](const QString &) { return true; };
        r.notices = box.notices();
        return r;
    }
};
