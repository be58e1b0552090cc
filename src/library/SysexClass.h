#pragma once
// One SysEx import into the library: splits the content into messages, keeps the 4695-byte
// ones, asks how to sort them and adds the program dumps. Made for one import and dropped.
#include <QByteArray>
#include <QList>

class SysexClass
{
public:
    static constexpr qint64 MaxMessages = 1001;
    static constexpr qint64 ProgramDumpKind = 5;

    // Splits, asks "Sort bank programs into corresponding library categories?" and adds the
    // program dumps: OK each to its own category (one the library lacks: category 0), NO all to
    // the current one. True when the user answered OK or NO; no question without a message.
    // Content with more than MaxMessages is not imported, and the user is told why.
    bool Load_To_PrgLibrary(const QByteArray &content);
    // Keeps the 4695-byte messages of the content. False when there are more than MaxMessages
    // (the import is then abandoned whole).
    bool Extract(const QByteArray &content);
    // 5 for a program dump (4695 bytes, type byte 02), else 0.
    qint64 syxType(qint64 index) const;
    bool additem(const QByteArray &message);

    qint64 Count() const { return SYX.size(); }
    // The answer to the sort question of the last Load_To_PrgLibrary; -1 when none was asked.
    int Answer = -1;
    // True when the last Load_To_PrgLibrary told the user why it took nothing.
    bool Told = false;
    QList<QByteArray> SYX;
};
