// The XY pad's file ("soundPadT.prfn"), read when the "X-Y Pad" window is made and written at
// quit. Whatever the bytes, the window's pad holds the seven factory presets and, from a file of
// a whole record, one preset more, current, that is the record as stated below; a file cut short
// or far too large is kept aside byte for byte before the quit writes, and adds nothing; and
// what the window writes is the record of its current preset, which the next window reads as
// the same preset. A preset a user could make (a name, four assignments or none) is written and
// read back the same way.
//
// Input: one byte choosing the road (0: the file as it stands, 1: the file grown past the
// largest a store may be, 2: a preset made from the rest of the input), then the bytes or the
// choices.
#include "fuzz/support/FuzzSupport.h"

#include "performance/PadPresetClass.h"
#include "performance/ui/MousePad.h"
#include "performance/ui/PadControl.h"
#include "prefs/Preferences_Module.h"

#include <QApplication>
#include <QFile>

namespace {

// ---- the pad record, as this test states it --------------------------------------------------
//   0..59    the name, zero-filled (the name is the bytes up to the last that is not zero)
//   60..61   A-X, 70..71 A-Y, 80..81 B-X, 90..91 B-Y: a position in the parameter list,
//            unsigned 16-bit big-endian; FF FF is none, and so is anything above 10,000
//   the rest zero
// The file holds the record in its first 100 bytes; what follows is not read. A file of 1..99
// bytes or of more than 1 MiB is damaged.
constexpr qsizetype kRecord = 100;
constexpr qsizetype kNameBytes = 60;
constexpr int kAxAt = 60, kAyAt = 70, kBxAt = 80, kByAt = 90;
constexpr qint64 kLargestPosition = 10000;
constexpr qsizetype kLargestFile = 1 << 20;
constexpr qint64 kFactoryPresets = 7;

struct Preset
{
    QByteArray name;
    qint64 xa = -1, ya = -1, xb = -1, yb = -1;
    bool operator==(const Preset &) const = default;
};

qint64 valueAt(const QByteArray &record, int at)
{
    const qint64 v = quint8(record.at(at)) * 256 + quint8(record.at(at + 1));
    return v > kLargestPosition ? -1 : v;
}

Preset presetOf(const QByteArray &record)
{
    Preset p;
    qsizetype end = kNameBytes;
    while (end > 0 && record.at(end - 1) == '\0')
        --end;
    p.name = record.left(end);
    p.xa = valueAt(record, kAxAt);
    p.ya = valueAt(record, kAyAt);
    p.xb = valueAt(record, kBxAt);
    p.yb = valueAt(record, kByAt);
    return p;
}

void putValue(QByteArray &record, int at, qint64 v)
{
    const unsigned u = v < 0 ? 0xFFFF : unsigned(v);
    record[at] = char(u >> 8);
    record[at + 1] = char(u & 0xFF);
}

QByteArray recordOf(const Preset &p)
{
    QByteArray record(kRecord, '\0');
    record.replace(0, p.name.size(), p.name);
    putValue(record, kAxAt, p.xa);
    putValue(record, kAyAt, p.ya);
    putValue(record, kBxAt, p.xb);
    putValue(record, kByAt, p.yb);
    return record;
}

Preset current(PadPresetClass &pads)
{
    return {pads.get_Pad_Name(), pads.get_Pad_XA(), pads.get_Pad_YA(), pads.get_Pad_XB(), pads.get_Pad_YB()};
}

QString describe(const Preset &p)
{
    return QStringLiteral("\"%1\" A-X %2 A-Y %3 B-X %4 B-Y %5")
        .arg(QString::fromLatin1(p.name.toHex()))
        .arg(p.xa)
        .arg(p.ya)
        .arg(p.xb)
        .arg(p.yb);
}

QString padFile()
{
    return Preferences_Module::PAD_File_Name();
}

QByteArray fileBytes(const QString &name)
{
    QFile file(Fuzz::dataFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new window reads the file; its pad as it then stands.
PadPresetClass &openWindow(const QByteArray &file, bool present)
{
    MousePad::discard();
    Fuzz::removeDataFile(padFile() + QStringLiteral(".bad"));
    if (present)
        Fuzz::putDataFile(padFile(), file);
    else
        Fuzz::removeDataFile(padFile());
    return MousePad::instance()->PadC()->PadPC();
}

// The window's quit writes the record of its current preset; the next window reads it back.
void checkWrittenAndReadBack(PadPresetClass &pads)
{
    const Preset now = current(pads);
    const QByteArray wanted = recordOf(now);
    Fuzz::check(MousePad::instance()->File_Save_Pad(), "the pad file could not be written");
    const QByteArray written = fileBytes(padFile());
    Fuzz::check(written == wanted, "the pad file written is not the record of the current preset",
                QString::fromLatin1(written.toHex()));
    PadPresetClass &again = openWindow(written, true);
    Fuzz::check(again.Size() == kFactoryPresets && again.curPad() == kFactoryPresets,
                "the pad's own file did not add one current preset");
    Fuzz::check(current(again) == now, "the pad file read back gives another preset",
                describe(now) + QStringLiteral(" written, ") + describe(current(again)) + QStringLiteral(" read"));
}

void throughFile(const QByteArray &file)
{
    PadPresetClass &pads = openWindow(file, true);
    if (file.isEmpty() || file.size() < kRecord || file.size() > kLargestFile) {
        Fuzz::check(pads.Size() == kFactoryPresets - 1, "a pad file that is empty or damaged added a preset");
        if (file.isEmpty())
            return;
        // The quit writes the pad file: a damaged one must have gone aside before.
        Fuzz::check(MousePad::instance()->File_Save_Pad(), "the pad file could not be written");
        Fuzz::check(fileBytes(padFile() + QStringLiteral(".bad")) == file, "a damaged pad file was not kept aside as it was");
        return;
    }
    Fuzz::check(pads.Size() == kFactoryPresets && pads.curPad() == kFactoryPresets, "a pad file did not add one current preset");
    const Preset wanted = presetOf(file.left(kRecord));
    Fuzz::check(current(pads) == wanted, "the preset read is not the file's record",
                describe(wanted) + QStringLiteral(" in the file, ") + describe(current(pads)) + QStringLiteral(" read"));
    checkWrittenAndReadBack(pads);
}

void madePreset(const uint8_t *data, size_t size)
{
    Fuzz::Draw draw(data, size);
    PadPresetClass &pads = openWindow(QByteArray(), false);
    Fuzz::check(pads.Size() == kFactoryPresets - 1, "a window without a pad file has presets beyond the factory's");
    // A position in the list, or none (as the assignment pop-up gives them).
    const auto position = [&draw]() -> qint64 { return draw.chance(1) ? -1 : draw.below(int(kLargestPosition) + 1); };
    Preset made;
    made.name = draw.name(0, int(kNameBytes), {}).toLatin1();
    made.xa = position();
    made.xb = position();
    made.ya = position();
    made.yb = position();
    pads.AddPreset(made.name, made.xa, made.xb, made.ya, made.yb);
    pads.set_CurPad(pads.Size());
    Fuzz::check(current(pads) == made, "the preset made is not the one the pad holds");
    checkWrittenAndReadBack(pads);
}

} // namespace

QCoreApplication *Fuzz::targetApplication(int &argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

void Fuzz::targetSetUp()
{
    // The first window loads the fonts and styles once for the run: made before the first input,
    // so that what they keep is not taken for a leak of an input.
    Fuzz::removeDataFile(padFile());
    MousePad::instance();
    MousePad::discard();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    QByteArray record = recordOf({QByteArrayLiteral("Cutoff sweep"), 3, 10, -1, 250});
    QByteArray longer = record + QByteArray(40, '\x5A');
    QByteArray above = record;
    putValue(above, kBxAt, kLargestPosition + 1);
    return {
        {QStringLiteral("record"), '\0' + record},
        {QStringLiteral("record-and-more"), '\0' + longer},
        {QStringLiteral("whole-name"), '\0' + recordOf({QByteArray(kNameBytes, 'N'), 0, 1, 2, kLargestPosition})},
        {QStringLiteral("above-the-list"), '\0' + above},
        {QStringLiteral("cut-short"), '\0' + record.left(60)},
        {QStringLiteral("too-large"), '\1' + record},
        {QStringLiteral("made"), QByteArray::fromHex("02" "0c" "41424344" "00" "0010" "07" "0020")},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] { MousePad::discard(); });
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        throughFile(rest);
        break;
    case 1: {
        // Grown past the largest store: the input repeated.
        QByteArray large = rest.isEmpty() ? QByteArray(1, '\0') : rest;
        while (large.size() <= kLargestFile)
            large += large;
        throughFile(large);
        break;
    }
    default:
        madePreset(data + 1, size - 1);
    }
    return 0;
}
