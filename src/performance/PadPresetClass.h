#pragma once
// The presets of one XY pad: seven factory presets and any added from a pad record, each a name
// and four assignments (A-X and B-X follow the horizontal position, A-Y and B-Y the vertical
// one). An assignment is a position in the pad engine's parameter list, or -1 for none; a
// position past the end of that list also counts as none. Each instance owns an engine (GPC)
// for its parameter list and parameter pop-up. The current preset goes to and
// from the 100-byte pad record that outlives the run (the XY pad's file, the generator's and the
// morpher's settings).
//
// Pad record: 0-59 name bytes (zero filled), 60-61 A-X, 70-71 A-Y, 80-81 B-X, 90-91 B-Y, each
// unsigned 16-bit big-endian (FF FF = none; anything above 10000 reads as none), the rest zero.
#include "core/GeneratParClass.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>


class PadPresetClass
{
public:
    static constexpr int RecordSize = 100;
    static constexpr int NameBytes = 60;
    static constexpr int AxAt = 60;
    static constexpr int AyAt = 70;
    static constexpr int BxAt = 80;
    static constexpr int ByAt = 90;
    static constexpr qint64 None = -1;
    static constexpr qint64 LargestPosition = 10000;

    PadPresetClass();

    GeneratParClass GPC;

    qint64 PST_Factory_Size = -1; // index of the last factory preset: 6

    void AddPreset(const QByteArray &name, qint64 xa, qint64 xb, qint64 ya, qint64 yb);
    // Index of the last preset (count - 1).
    qint64 Size() const { return qint64(PST_Name.size()) - 1; }
    void FactoryPads();
    // Makes preset n current; an index outside 0..Size() is ignored.
    void set_CurPad(qint64 n);
    qint64 curPad() const { return Cur_Pad; }
    QByteArray get_Pad_Name() const;
    qint64 get_Pad_XA() const { return at(PST_XA); }
    qint64 get_Pad_XB() const { return at(PST_XB); }
    qint64 get_Pad_YA() const { return at(PST_YA); }
    qint64 get_Pad_YB() const { return at(PST_YB); }
    void set_Pad_XA(qint64 v) { put(PST_XA, v); }
    void set_Pad_XB(qint64 v) { put(PST_XB, v); }
    void set_Pad_YA(qint64 v) { put(PST_YA, v); }
    void set_Pad_YB(qint64 v) { put(PST_YB, v); }
    // The current assignment as a program parameter number; negative (none) when unassigned or
    // when the position lies past the end of the parameter list.
    qint64 Par_Pad_XA() const { return parameter(get_Pad_XA()); }
    qint64 Par_Pad_XB() const { return parameter(get_Pad_XB()); }
    qint64 Par_Pad_YA() const { return parameter(get_Pad_YA()); }
    qint64 Par_Pad_YB() const { return parameter(get_Pad_YB()); }
    qint64 parameter(qint64 position) const;

    // The current preset as a pad record.
    QByteArray Pad_Collect() const;
    // Appends the preset of a record and makes it current; a block under 100 bytes changes nothing.
    void Pad_Add(const QByteArray &block);
    // Overwrites preset n (0..Size()) with a record; anything else changes nothing.
    void Pad_Apply(const QByteArray &block, qint64 n);
    void PST_Clear();
    // The added presets as 300-byte lines: name (100 bytes) and A-X, B-X, A-Y, B-Y as "0000".
    QByteArray CollectXYPresets() const;
    // Data folder + "XY_" + the main settings file's name.
    static QString XY_fileName();

    // Names of every preset, in order (the presets pop-up lists them).
    const QList<QByteArray> &names() const { return PST_Name; }

private:
    struct Decoded
    {
        QByteArray name;
        qint64 xa, ya, xb, yb;
    };
    static bool decode(const QByteArray &block, Decoded &out);
    qint64 at(const QList<qint64> &list) const;
    void put(QList<qint64> &list, qint64 v);

    QList<QByteArray> PST_Name;
    QList<qint64> PST_XA;
    QList<qint64> PST_XB;
    QList<qint64> PST_YA;
    QList<qint64> PST_YB;
    qint64 Cur_Pad = 0;
};
