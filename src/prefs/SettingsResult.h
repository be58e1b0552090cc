#pragma once
// Outcome of reading or writing one settings file. Reading never fails in a way the user hears of
// (a missing or unreadable file just leaves the values as they are); writing reports which file
// could not be saved and why, so the quit sequence can tell the user.
#include <QString>

struct SettingsResult {
    bool ok = true;
    QString fileName; // bare file name, for example "zor5ezu.ini"
    QString error;    // why the write failed; empty when ok

    explicit operator bool() const { return ok; }

    static SettingsResult success(const QString &fileName) { return {true, fileName, {}}; }
    static SettingsResult failure(const QString &fileName, const QString &why)
    {
        return {false, fileName, why};
    }
};
