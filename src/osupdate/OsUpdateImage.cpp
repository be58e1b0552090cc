/*
 * Cuts a file into SysEx messages in one pass, and recognises a list made up wholly of instrument
 * dumps.
 */
#include "osupdate/OsUpdateImage.h"

#include "midi/MidiBytes.h"
#include "sysex/Program_Module_Receive.h"

#include <algorithm>

namespace OsUpdateImage {

Split split(const QByteArray &file)
{
    using namespace MidiBytes;
    Split result;
    QList<QByteArray> messages;
    qsizetype start = -1; // the open message's F0, -1 between messages
    for (qsizetype i = 0; i < file.size(); ++i) {
        const int b = static_cast<quint8>(file.at(i));
        if (start < 0) {
            if (b != SysexStart)
                return result;
            start = i;
        } else if (b == SysexEnd) {
            // For F0 01 F7 at the file's beginning, start is 0 and i is 2: mid(0, 3) keeps both
            // framing bytes.
            messages.append(file.mid(start, i - start + 1));
            start = -1;
        } else if (b >= StatusBit) {
            return result;
        }
    }
    // A message still open here was truncated. The list is handed over only after this test, so an
    // early return leaves ok() false.
    if (start >= 0)
        return result;
    result.messages = messages;
    return result;
}

bool isInstrumentData(const QList<QByteArray> &messages)
{
    // all_of is true for an empty list, hence the separate test.
    return !messages.isEmpty() && std::all_of(messages.begin(), messages.end(), &Program_Module::isInstrumentDump);
}

} // namespace OsUpdateImage
