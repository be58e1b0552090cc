#pragma once
// A clean run for every test: the settings values as the program loads them, and a data folder
// that does not exist yet inside a fresh temporary folder.
#include "prefs/Preferences_Module.h"
#include "prefs/SettingsLinks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsLinks::useDefaults();
        SettingsLinks::restoreLoadValues();
        Preferences_Module::RestoreInitialValues();
        folder = TestSupport::makeTempDir(QStringLiteral("prefs")) + QStringLiteral("/Larkspire/");
        SettingsLinks::services().dataFolder = [this] { return folder; };
    }
    void TearDown() override
    {
        SettingsLinks::useDefaults();
        SettingsLinks::restoreLoadValues();
    }

    // A new run of the program: every value as it loads, the files still there.
    void newRun()
    {
        SettingsLinks::restoreLoadValues();
        Preferences_Module::RestoreInitialValues();
    }

    SettingsLinks::Values &v() { return SettingsLinks::values(); }

    // What the application's open event does with the settings, in its order.
    void startUp()
    {
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
        *v().MIDIVolume = 100;
        Preferences_Module::ReadWriteIni(QStringLiteral("R"));
        Preferences_Module::ReadWrite_PREF(true);
        Preferences_Module::ReadWriteMIDI(QStringLiteral("R"));
    }

    // What a confirmed quit writes, in its order (MIDI shut-down, program settings, then the
    // main window's close); returns the messages that name the files not written.
    QStringList quitWithYes()
    {
        QStringList messages;
        const SettingsResult results[] = {
            Preferences_Module::ReadWriteMIDI(QStringLiteral("W")),
            Preferences_Module::ReadWriteIni(QStringLiteral("W")),
            Preferences_Module::ReadWrite_PREF(false),
        };
        for (const SettingsResult &r : results)
            if (!r)
                messages << Preferences_Module::WriteFailureText(r);
        return messages;
    }

    QString path(const QString &name) const { return folder + name; }

    QByteArray fileBytes(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The lines of a file as written: every line ends in "\n".
    QStringList fileLines(const QString &name) const
    {
        const QString text = QString::fromUtf8(fileBytes(name));
        EXPECT_TRUE(text.endsWith(u'\n')) << qPrintable(name);
        QStringList lines = text.split(u'\n');
        lines.removeLast();
        return lines;
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(folder);
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A file of `count` empty lines with some lines filled in.
    void writeLines(const QString &name, int count, const std::map<int, QString> &filled)
    {
        QStringList lines(count);
        for (const auto &[line, text] : filled)
            lines[line] = text;
        writeFile(name, (lines.join(u'\n') + u'\n').toUtf8());
    }

    QString folder;
};
