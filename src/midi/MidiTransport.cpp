#include "midi/MidiTransport.h"

int MidiTransport::findName(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool MidiTransport::openInput(Input which, const QString &name)
{
    const int row = findName(sources(), name);
    if (row < 0)
        return false;
    return openInputAt(which, row);
}

bool MidiTransport::openOutput(const QString &name)
{
    const int row = findName(destinations(), name);
    if (row < 0)
        return false;
    return openOutputAt(row);
}
