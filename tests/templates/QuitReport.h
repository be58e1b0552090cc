#pragma once
// A confirmed quit ("Quit anyway?" answered yes too) with everything the user hears of it
// recorded: the messages, the save helper's notices and the quit's questions.
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"

#include <QDir>
#include <QFileInfo>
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

    // A confirmed quit while a folder stands where the store at `path` is written: what is wrong
    // with how the user heard of it (empty when the store was named once, in the quit's list, as
    // "<label> (<file>): <reason>", and by nothing else). The folder is removed afterwards.
    static QString blockedStoreProblem(const QString &path, const QString &label)
    {
        const QString file = QFileInfo(path).fileName();
        if (!QDir().mkpath(path + QStringLiteral("/inside"))) // the write cannot replace it
            return QStringLiteral("the folder could not be made");
        const QuitReport r = run();
        const bool stillThere = QFileInfo(path).isDir();
        QDir(path).removeRecursively();
        if (!r.quit)
            return QStringLiteral("the quit did not go on");
        if (!r.told.isEmpty() || !r.notices.isEmpty())
            return QStringLiteral("told outside the quit's list: ") + (r.told + r.notices).join(u'|');
        if (r.questions.size() != 2 || r.questions[1].count(file) != 1)
            return QStringLiteral("not named once in the quit's list: ") + r.questions.join(u'|');
        const QString line = r.lineOf(file);
        if (!line.startsWith(QStringLiteral("%1 (%2): ").arg(label, file))
            || line.endsWith(QStringLiteral("it could not be written")))
            return QStringLiteral("named without its reason: ") + line;
        if (!stillThere)
            return QStringLiteral("the folder in its place was written over");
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
