#include "midi/MidiTransport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace {

struct Due {
    QPointer<QObject> context;
    std::function<void()> then;
};

std::vector<Due> &dueWhenMade()
{
    static std::vector<Due> due;
    return due;
}

// Called by the application object's constructor.
void runDueWhenMade()
{
    std::vector<Due> due;
    due.swap(dueWhenMade());
    for (Due &d : due) {
        if (d.context)
            d.then();
    }
}

} // namespace

void MidiTransport::whenApplicationMade(QObject *context, std::function<void()> then)
{
    if (QCoreApplication::instance() != nullptr) {
        then();
        return;
    }
    static const bool added = (qAddPreRoutine(&runDueWhenMade), true);
    (void)added;
    dueWhenMade().push_back({context, std::move(then)});
}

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

void MidiTransport::lose(const QString &why)
{
    if (!m_lost.isEmpty())
        return;
    m_lost = why;
    QMetaObject::invokeMethod(this, [this, why] {
        if (m_lost == why)
            emit connectionLost(why);
    }, Qt::QueuedConnection);
}
