// The three settings files of the data folder: program settings ("zor5ezu.ini"), MIDI settings
// ("vudazidiz5.ini") and view settings ("rir5rf.ini"). Whatever the bytes, every value read is
// within what its user accepts, and the values taken are written into a file that reads back as
// the same values. The file's own text may change: numbers are written plainly, a line break
// inside a text is written as a space (the format's rule, so texts are compared so), and the
// zoom is written in whole thousandths with the fraction dropped, so a zoom held a little below
// its thousandth (1.28 in single precision) comes back one thousandth lower, never higher.
//
// Besides, settings the editor could hold (port numbers, port names a user could type, window
// geometry, the bank layout) are written by the editor: the numbers stand on the lines stated
// below, and the file reads back as the same values.
//
// Input: one byte choosing the file (its value modulo 3) and the road (below 0x80: the file as it
// stands follows; from 0x80: the choices of the settings made).
#include "fuzz/support/FuzzSupport.h"

#include "prefs/Preferences_Module.h"
#include "prefs/SettingsLinks.h"
#include "prefs/SettingsText.h"

#include <QFile>
#include <QStringList>
#include <limits>
#include <optional>

namespace {

// ---- the numbers of the settings files, as this test states them ------------------------------
// Lines end at a line feed (a carriage return before it belongs to the break); a UTF-8
// byte-order mark at the start is no part of the first line; the file ends with its last line
// feed or with a last line that is not empty. A file of more lines than its kind holds (program
// settings 101, MIDI settings 41; the view settings have no bound) is not read at all.
// A number line: blanks (space, tab), an optional sign, digits, anything after them ignored,
// held within int; without digits, 0.
// Lines: program settings 2 / 3 / 4 the MIDI in / out / keyboard port numbers; MIDI settings
// 0 / 1 / 2 the same; view settings 6 + n control n (the wheel direction 1 or -1, else 1), 29 the
// zoom in thousandths (0.25..1.5, else 0.5), 30 / 31 / 32 / 33 the window's left, top, width
// and height, 34 the bank layout (0 or 1, else 0).
std::optional<QList<QByteArray>> fileLines(const QByteArray &file, qsizetype capacity)
{
    QByteArray rest = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    QList<QByteArray> lines;
    do {
        const qsizetype end = rest.indexOf('\n');
        QByteArray line = end < 0 ? rest : rest.left(end);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
        rest = end < 0 ? QByteArray() : rest.mid(end + 1);
    } while (!rest.isEmpty());
    if (capacity > 0 && lines.size() > capacity)
        return std::nullopt;
    return lines;
}

qint64 fileNumber(const QList<QByteArray> &lines, int index)
{
    if (index >= lines.size())
        return 0;
    const QByteArray &line = lines[index];
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    const bool negative = i < line.size() && line[i] == '-';
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        ++i;
    qint64 value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        value = std::min<qint64>(value * 10 + (line[i] - '0'), qint64(1) << 40);
    value = negative ? -value : value;
    return std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}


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

// The values taken from the numbers of `file` (kind 0, 1, 2) are the file's, as stated above.
void checkNumbers(int kind, const QByteArray &file)
{
    using namespace Preferences_Module;
    const SettingsLinks::Values &v = SettingsLinks::values();
    static const qsizetype kCapacity[] = {101, 41, 0};
    const std::optional<QList<QByteArray>> lines = fileLines(file, kCapacity[kind]);
    if (!lines) {
        Fuzz::check(*v.MIDI_IN_NUMBER == 0 && *v.MIDI_OUT_NUMBER == 0 && *v.MIDI_KBD_NUMBER == 0,
                    "a settings file of too many lines was read");
        return;
    }
    const auto same = [&](qint64 value, int line, const char *what) {
        Fuzz::check(value == fileNumber(*lines, line), what,
                    QStringLiteral("line %1: %2 taken, %3 in the file").arg(line).arg(value).arg(fileNumber(*lines, line)));
    };
    if (kind == 0 || kind == 1) {
        const int first = kind == 0 ? 2 : 0;
        same(*v.MIDI_IN_NUMBER, first, "the MIDI in port number is not the file's");
        same(*v.MIDI_OUT_NUMBER, first + 1, "the MIDI out port number is not the file's");
        same(*v.MIDI_KBD_NUMBER, first + 2, "the keyboard port number is not the file's");
    }
    if (kind == 2) {
        same(ED_WIN_L, 30, "the window's left is not the file's");
        same(ED_WIN_T, 31, "the window's top is not the file's");
        same(ED_WIN_W, 32, "the window's width is not the file's");
        same(ED_WIN_H, 33, "the window's height is not the file's");
        const qint64 wheel = fileNumber(*lines, 6 + WheelStepIndex);
        Fuzz::check(Pref_Control[WheelStepIndex] == (wheel == 1 || wheel == -1 ? wheel : 1), "the wheel direction is not the file's");
        const qint64 thousandths = fileNumber(*lines, 29);
        const float zoom = float(double(thousandths) / 1000.0);
        Fuzz::check(*v.ScaleEdit == (zoom >= 0.25f && zoom <= 1.5f ? zoom : 0.5f), "the zoom is not the file's",
                    QString::number(double(*v.ScaleEdit)));
        const qint64 layout = fileNumber(*lines, 34);
        Fuzz::check(ED_Bank_Mode == (layout == 0 || layout == 1 ? layout : 0), "the bank layout is not the file's");
    }
}

void checkAccepted()
{
    using namespace Preferences_Module;
    const SettingsLinks::Values &v = SettingsLinks::values();
    Fuzz::check(*v.MIDI_CH >= 0 && *v.MIDI_CH <= 15, "a channel outside 0..15 was taken");
    Fuzz::check(*v.MIDIVolume >= 1 && *v.MIDIVolume <= 127, "a velocity outside 1..127 was taken");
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

void madeSettings(int kind, const uint8_t *data, size_t size)
{
    using namespace Preferences_Module;
    Fuzz::Draw draw(data, size);
    const auto number = [&draw] {
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n |= quint32(draw.byte()) << (8 * i);
        return int(qint32(n));
    };
    startValues();
    SettingsLinks::Values &v = SettingsLinks::values();
    QList<std::pair<int, qint64>> lines; // the line of the file and the number on it
    QStringList names;
    if (kind == 0 || kind == 1) {
        const int first = kind == 0 ? 2 : 0;
        *v.MIDI_IN_NUMBER = number();
        *v.MIDI_OUT_NUMBER = number();
        *v.MIDI_KBD_NUMBER = number();
        lines = {{first, *v.MIDI_IN_NUMBER}, {first + 1, *v.MIDI_OUT_NUMBER}, {first + 2, *v.MIDI_KBD_NUMBER}};
        if (kind == 1) {
            for (QString *name : {v.MIDI_IN_STRING, v.MIDI_KBD_STRING, v.MIDI_OUT_STRING}) {
                *name = draw.name(0, 40, {});
                names << *name;
            }
        }
    } else {
        ED_WIN_L = number();
        ED_WIN_T = number();
        ED_WIN_W = number();
        ED_WIN_H = number();
        ED_Bank_Mode = draw.below(2);
        Pref_Control[WheelStepIndex] = draw.chance(4) ? 1 : -1;
        lines = {{30, ED_WIN_L}, {31, ED_WIN_T}, {32, ED_WIN_W}, {33, ED_WIN_H}, {34, ED_Bank_Mode}};
    }
    const Kind &k = kKinds[kind];
    const Values made = k.values();
    const SettingsResult written = k.write();
    Fuzz::check(written.ok, "the settings file could not be written", written.error);
    QFile file(Fuzz::dataFolder() + k.file());
    Fuzz::check(file.open(QIODevice::ReadOnly), "the settings file written cannot be opened");
    const std::optional<QList<QByteArray>> fileLinesRead = fileLines(file.readAll(), 0);
    for (const auto &[line, value] : lines)
        Fuzz::check(fileNumber(*fileLinesRead, line) == value, "a number written is not on its line",
                    QStringLiteral("line %1: %2 held, %3 written").arg(line).arg(value).arg(fileNumber(*fileLinesRead, line)));
    startValues();
    k.read();
    const Values read = k.values();
    Fuzz::check(sameValues(made, read), "the settings read are not the settings written", describe(made, read));
    if (kind == 1)
        Fuzz::check(QStringList{*v.MIDI_IN_STRING, *v.MIDI_KBD_STRING, *v.MIDI_OUT_STRING} == names,
                    "a port name read is not the name written");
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
        const QByteArray written = file.readAll();
        seeds.append({kKinds[k].file(), char(k) + written});
        // The longest file of its kind that is read, and one line longer, which is not read at all.
        static const qsizetype kCapacity[] = {101, 41, 0};
        if (kCapacity[k] > 0) {
            const QByteArray longest = written + QByteArray(kCapacity[k] - fileLines(written, 0)->size(), '\n');
            seeds.append({kKinds[k].file() + QStringLiteral("-longest"), char(k) + longest});
            seeds.append({kKinds[k].file() + QStringLiteral("-too-long"), char(k) + longest + '\n'});
        }
    }
    // Made settings of each file: numbers of every size and sign, port names.
    for (int k = 0; k < 3; ++k) {
        QByteArray made(1, char(0x80 + (k + 3 - 0x80 % 3) % 3));
        made += QByteArray::fromHex("ffffffff" "02000000" "00000080" "41424344" "7f" "2f" "8080");
        seeds.append({kKinds[k].file() + QStringLiteral("-made"), made});
    }
    startValues();
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release(nullptr);
    if (size < 1)
        return 0;
    if (data[0] >= 0x80) {
        madeSettings(data[0] % 3, data + 1, size - 1);
        return 0;
    }
    const Kind &kind = kKinds[data[0] % 3];
    Fuzz::removeDataFile(kind.file() + QStringLiteral(".bad"));
    Fuzz::putDataFile(kind.file(), QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    startValues();
    kind.read();
    checkAccepted();
    checkNumbers(data[0] % 3, QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    const Values first = kind.values();
    const SettingsResult written = kind.write();
    Fuzz::check(written.ok, "the settings file could not be written", written.error);
    startValues();
    kind.read();
    const Values again = kind.values();
    Fuzz::check(sameValues(first, again), "settings write and read differ", describe(first, again));
    return 0;
}
