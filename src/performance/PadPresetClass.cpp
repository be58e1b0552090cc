/*
 * Keeps the presets in five parallel lists that share one index, with Cur_Pad choosing the entry
 * the getters and setters use. The constructor appends the factory rows first, so added presets
 * start at PST_Factory_Size + 1. Pad_Collect writes the current entry as a record, and decode
 * reads one back for Pad_Add and Pad_Apply. Lists must grow and shrink together, or an index would
 * mix two presets.
 */
#include "performance/PadPresetClass.h"

#include "core/Declaration_Module.h"
#include "prefs/Preferences_Module.h"
#include "sysex/NewRejModule.h"

namespace {

struct FactoryRow
{
    const char *name;
    qint64 xa, xb, ya, yb;
};

//  name            A-X  B-X  A-Y  B-Y
constexpr FactoryRow Factory[] = {
    {"Effect",       34,  35,  36,  37},
    {"Reverb",       45,  42,  43,  41},
    {"Mixer",        10,   1,  12,  -1},
    {"Arp",         117,  20, 119, 120},
    {"Oscillators",   1,   5,   2,   6},
    {"Filter",       19,  21,  20,  22},
    {"Envelope",     23,  24,  36,  29},
};

constexpr int LineBytes = 300;
constexpr int LineNameBytes = 100;

void putValue(QByteArray &block, int at, qint64 v)
{
    // Negative values become FF FF. Others go high byte first: 34 gives 00 22, 300 gives 01 2C.
    const unsigned value = v < 0 ? 0xFFFFu : unsigned(v);
    block[at] = char((value / 256) & 0xFF);
    block[at + 1] = char(value % 256);
}

qint64 getValue(const QByteArray &block, int at)
{
    // The quint8 casts keep bytes above 127 from turning negative. FF FF reads as 65535, above the
    // limit, and so becomes None.
    const qint64 v = 256 * qint64(quint8(block.at(at))) + qint64(quint8(block.at(at + 1)));
    return v > PadPresetClass::LargestPosition ? PadPresetClass::None : v;
}

} // namespace

PadPresetClass::PadPresetClass()
{
    FactoryPads();
}

void PadPresetClass::AddPreset(const QByteArray &name, qint64 xa, qint64 xb, qint64 ya, qint64 yb)
{
    PST_Name.append(name);
    PST_XA.append(xa);
    PST_XB.append(xb);
    PST_YA.append(ya);
    PST_YB.append(yb);
}

void PadPresetClass::FactoryPads()
{
    for (const FactoryRow &r : Factory)
        AddPreset(QByteArray(r.name), r.xa, r.xb, r.ya, r.yb);
    // Taken after the rows are in: seven on empty lists give 6. Another call without PST_Clear
    // would append the rows again and move this boundary.
    PST_Factory_Size = Size();
}

void PadPresetClass::set_CurPad(qint64 n)
{
    // With empty lists Size() is -1, so no index is accepted.
    if (n >= 0 && n <= Size())
        Cur_Pad = n;
}

qint64 PadPresetClass::at(const QList<qint64> &list) const
{
    // The check is needed because PST_Clear empties the lists but leaves Cur_Pad as it was.
    return Cur_Pad >= 0 && Cur_Pad < list.size() ? list.at(Cur_Pad) : None;
}

void PadPresetClass::put(QList<qint64> &list, qint64 v)
{
    if (Cur_Pad >= 0 && Cur_Pad < list.size())
        list[Cur_Pad] = v;
}

QByteArray PadPresetClass::get_Pad_Name() const
{
    return Cur_Pad >= 0 && Cur_Pad < PST_Name.size() ? PST_Name.at(Cur_Pad) : QByteArray();
}

qint64 PadPresetClass::parameter(qint64 position) const
{
    if (position < 0)
        return position;
    // A position from a file may lie past the end of the list: it drives nothing.
    return position < qint64(GPC.GenPar_Inx.size()) ? qint64(GPC.GenPar_Inx[size_t(position)]) : None;
}

QByteArray PadPresetClass::Pad_Collect() const
{
    QByteArray block(RecordSize, '\0');
    // Cut to 60 bytes so a long name cannot run into the assignments. Replacing equal lengths
    // keeps the block at 100 bytes.
    const QByteArray name = get_Pad_Name().left(NameBytes);
    block.replace(0, name.size(), name);
    putValue(block, AxAt, get_Pad_XA());
    putValue(block, AyAt, get_Pad_YA());
    putValue(block, BxAt, get_Pad_XB());
    putValue(block, ByAt, get_Pad_YB());
    return block;
}

bool PadPresetClass::decode(const QByteArray &block, Decoded &out)
{
    if (block.size() < RecordSize)
        return false;
    // Finds the last non-zero byte, which drops the fill but keeps zeros inside the name. An
    // all-zero field leaves -1 and gives an empty name.
    int last = -1;
    for (int i = 0; i < NameBytes; ++i) {
        if (block.at(i) != '\0')
            last = i;
    }
    out.name = block.left(last + 1);
    out.xa = getValue(block, AxAt);
    out.ya = getValue(block, AyAt);
    out.xb = getValue(block, BxAt);
    out.yb = getValue(block, ByAt);
    return true;
}

void PadPresetClass::Pad_Add(const QByteArray &block)
{
    Decoded d;
    if (!decode(block, d))
        return;
    AddPreset(d.name, d.xa, d.xb, d.ya, d.yb);
    // Size() already counts the new preset, so this is its index.
    Cur_Pad = Size();
}

void PadPresetClass::Pad_Apply(const QByteArray &block, qint64 n)
{
    Decoded d;
    // Both checks pass before the first write, so a bad index or a short block leaves the preset
    // whole. Cur_Pad does not move.
    if (n < 0 || n > Size() || !decode(block, d))
        return;
    PST_Name[n] = d.name;
    PST_XA[n] = d.xa;
    PST_XB[n] = d.xb;
    PST_YA[n] = d.ya;
    PST_YB[n] = d.yb;
}

void PadPresetClass::PST_Clear()
{
    PST_Name.clear();
    PST_XA.clear();
    PST_XB.clear();
    PST_YA.clear();
    PST_YB.clear();
}

QByteArray PadPresetClass::CollectXYPresets() const
{
    auto number = [](qint64 v) {
        const QByteArray digits = QByteArray::number(v < 0 ? -v : v).rightJustified(4, '0');
        return v < 0 ? QByteArray("-") + digits : digits;
    };
    QByteArray all;
    // Factory presets are skipped; when none were added the loop does not run and the result is
    // empty.
    for (qint64 i = PST_Factory_Size + 1; i <= Size(); ++i) {
        QByteArray line = Declaration_Module::AssertString(PST_Name.at(i), LineNameBytes);
        line += number(PST_XA.at(i)) + number(PST_XB.at(i)) + number(PST_YA.at(i)) + number(PST_YB.at(i));
        all += Declaration_Module::AssertString(line, LineBytes);
    }
    return all;
}

QString PadPresetClass::XY_fileName()
{
    return NewRejModule::app_App_Path() + QStringLiteral("XY_") + Preferences_Module::INI_File_Name();
}
