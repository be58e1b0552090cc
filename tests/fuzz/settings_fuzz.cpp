// The three settings files of the data folder: program settings ("zor5ezu.ini"), MIDI settings
// ("vudazidiz5.ini") and view settings ("rir5rf.ini"). Whatever the bytes, every value read is
// within what its user accepts, and the values taken are written into a file that reads back as
// the same values. The file's own text may change: numbers are written plainly, a line break
// inside a text is written as a space (the format's rule, so texts are compared so), and the
// zoom is written in whole thousandths with the fraction dropped, so a zoom held a little below
// its thousandth (1.28 in single precision) comes back one thousandth lower, never higher.
//
// Input: one byte choosing the file (0, 1, 2), then the file as it stands.
#include "fuzz/support/FuzzSupport.h"

#include "prefs/Preferences_Module.h"
#include "prefs/SettingsLinks.h"
#include "prefs/SettingsText.h"

#include <QFile>
#include <QStringList>

namespace {

struct Values
{
    QStringList texts;
    QList<qint64> numbers;
    float zoom = 0; // the view settings' zoom
};

constexpr float kThousandth = 0.001f;

// The zoom written and read again: the same, or at most one thousandth lower.
bool sameZoom(float before, float after)
{
    return after <= before && before - after <= kThousandth * 1.001f;
}

bool sameValues(const Values &a, const Values &b)
{
    return a.texts == b.texts && a.numbers == b.numbers && sameZoom(a.zoom, b.zoom);
}

Values programValues()
{
    const SettingsLinks::Values &v = SettingsLinks::values();
    Values out;
    for (int carried : {0, 1, 33, 48})
        out.texts << SettingsText::oneLine((*v.ssA)[carried]);
    out.numbers << *v.MIDI_IN_NUMBER << *v.MIDI_OUT_NUMBER << *v.MIDI_KBD_NUMBER << *v.MIDI_CH << *v.TimerSpoolPeriod
                << *v.MIDIVolume;
    return out;
}

Values midiValues()
{
    const SettingsLinks::Values &v = SettingsLinks::values();
    Values out;
    out.texts << SettingsText::oneLine(*v.MIDI_IN_STRING) << SettingsText::oneLine(*v.MIDI_KBD_STRING)
              << SettingsText::oneLine(*v.MIDI_OUT_STRING);
    out.numbers << *v.MIDI_IN_NUMBER << *v.MIDI_OUT_NUMBER << *v.MIDI_KBD_NUMBER << *v.ClockOn << *v.RealTmCnt
                << *v.VsysexOn << *v.XP_ON;
    return out;
}

Values viewValues()
{
    using namespace Preferences_Module;
    Values out;
    for (int i = 0; i < 6; ++i)
        out.texts << SettingsText::oneLine(PrefColor[i]);
    for (int c : Pref_Control)
        out.numbers << c;
    out.numbers << ED_TYPE << ED_V_SCALE << ED_WIN_L << ED_WIN_T << ED_WIN_W << ED_WIN_H << ED_Bank_Mode;
    // The zoom as the editor uses it (the number in the file is its thousandths).
    out.zoom = *SettingsLinks::values().ScaleEdit;
    return out;
}

struct Kind
{
    QString (*file)();
    void (*read)();
    SettingsResult (*write)();
    Values (*values)();
};

const Kind kKinds[] = {
    {&Preferences_Module::INI_File_Name, [] { Preferences_Module::ReadWriteIni(QStringLiteral("R")); },
     [] { return Preferences_Module::ReadWriteIni(QStringLiteral("W")); }, &programValues},
    {&Preferences_Module::MIDI_File_Name, [] { Preferences_Module::ReadWriteMIDI(QStringLiteral("R")); },
     [] { return Preferences_Module::ReadWriteMIDI(QStringLiteral("W")); }, &midiValues},
    {&Preferences_Module::PREF_File_Name, [] { Preferences_Module::ReadWrite_PREF(true); },
     [] { return Preferences_Module::ReadWrite_PREF(false); }, &viewValues},
};

void startValues()
{
    SettingsLinks::restoreLoadValues();
    Preferences_Module::RestoreInitialValues();
}

void checkAccepted()
{
    using namespace Preferences_Module;
    const SettingsLinks::Values &v = SettingsLinks::values();
    Fuzz::check(*v.MIDI_CH >= 0 && *v.MIDI_CH <= 15, "a channel outside 0..15 was taken");
    Fuzz::check(*v.MIDIVolume >= 0 && *v.MIDIVolume <= 127, "a velocity outside 0..127 was taken");
    const float zoom = *v.ScaleEdit;
    Fuzz::check(zoom >= 0.25f && zoom <= 1.5f, "a zoom outside 0.25..1.5 was taken");
    Fuzz::check(Pref_Control[WheelStepIndex] == 1 || Pref_Control[WheelStepIndex] == -1 || Pref_Control[WheelStepIndex] == 0,
                "a wheel direction that is neither up nor down was taken");
    Fuzz::check(Pref_Control[KnobMotionIndex] >= 0 && Pref_Control[KnobMotionIndex] <= 2, "an unknown knob motion was taken");
    Fuzz::check(ED_Bank_Mode == 0 || ED_Bank_Mode == 1, "an unknown bank layout was taken");
}

QString describe(const Values &a, const Values &b)
{
    for (qsizetype i = 0; i < qMin(a.texts.size(), b.texts.size()); ++i)
        if (a.texts[i] != b.texts[i])
            return QStringLiteral("text %1: \"%2\" before, \"%3\" after").arg(i).arg(a.texts[i], b.texts[i]);
    for (qsizetype i = 0; i < qMin(a.numbers.size(), b.numbers.size()); ++i)
        if (a.numbers[i] != b.numbers[i])
            return QStringLiteral("number %1: %2 before, %3 after").arg(i).arg(a.numbers[i]).arg(b.numbers[i]);
    if (!sameZoom(a.zoom, b.zoom))
        return QStringLiteral("zoom: %1 before, %2 after").arg(double(a.zoom), 0, 'g', 9).arg(double(b.zoom), 0, 'g', 9);
    return QStringLiteral("sizes differ");
}

} // namespace

void Fuzz::targetSetUp() {}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    QList<Fuzz::Seed> seeds;
    for (int k = 0; k < 3; ++k) {
        startValues();
        SettingsLinks::Values &v = SettingsLinks::values();
        *v.MIDI_IN_NUMBER = 2;
        *v.MIDI_IN_STRING = QStringLiteral("RIR-5 MIDI In");
        (*v.ssA)[33] = QStringLiteral("carried");
        *v.MIDIVolume = 100;
        *v.ClockOn = true;
        Preferences_Module::PrefColor[1] = QStringLiteral("#202020");
        Preferences_Module::Pref_Control[0] = 1;
        *v.ScaleEdit = 0.75f;
        Preferences_Module::ED_WIN_W = 1280;
        if (!kKinds[k].write().ok)
            Fuzz::fail("a seed could not be written");
        QFile file(Fuzz::dataFolder() + kKinds[k].file());
        file.open(QIODevice::ReadOnly);
        seeds.append({kKinds[k].file(), char(k) + file.readAll()});
    }
    startValues();
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release(nullptr);
    if (size < 1)
        return 0;
    const Kind &kind = kKinds[data[0] % 3];
    Fuzz::removeDataFile(kind.file() + QStringLiteral(".bad"));
    Fuzz::putDataFile(kind.file(), QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    startValues();
    kind.read();
    checkAccepted();
    const Values first = kind.values();
    const SettingsResult written = kind.write();
    Fuzz::check(written.ok, "the settings file could not be written", written.error);
    startValues();
    kind.read();
    const Values again = kind.values();
    Fuzz::check(sameValues(first, again), "settings write and read differ", describe(first, again));
    return 0;
}
