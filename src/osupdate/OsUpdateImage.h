#pragma once
// An OS update file, checked and cut into its SysEx messages. Only a well-formed file is taken:
// it begins with F0 and ends with F7, its messages follow each other directly, each closed by
// F7 before the next F0, and no other byte of 80 or above stands inside a message. Anything
// else (an empty, foreign or truncated file) is refused whole, so that nothing of it is sent.
// A file of the instrument's own data dumps is well-formed SysEx but no update: sent, it would
// overwrite programs or settings, so it is refused as well (isInstrumentData).
#include <QByteArray>
#include <QList>
#include <QString>

namespace OsUpdateImage {

inline constexpr char NotSysexText[] = "This file is not a valid SysEx file. Nothing was sent.";
inline constexpr char InstrumentDataText[] =
    "This file holds RIR-5 data (programs, settings or play lists), not an OS update. Nothing was sent.";

struct Split
{
    QList<QByteArray> messages; // empty when refused
    bool ok() const { return !messages.isEmpty(); }
};

Split split(const QByteArray &file);

// True when every message is one of the instrument's own data dumps (program, edit buffer,
// globals, play lists: the dumps the editor reads).
bool isInstrumentData(const QList<QByteArray> &messages);

} // namespace OsUpdateImage
