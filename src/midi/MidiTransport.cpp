#include "midi/MidiTransport.h"

#include "core/PacedTimer.h"
#include "midi/MidiBytes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const char *const kSequencerDevice = "/dev/snd/seq";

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
    // A lone client's port is listed under its plain name, which no other row has.
    const QString plain = displayName(name);
    int found = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (displayName(names.at(i)).compare(plain, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

bool MidiTransport::openInput(Input which, const QString &name)
{
    const int row = rowOfName(sources(), name);
    if (row < 0)
        return false;
    return openInputAt(which, row);
}

bool MidiTransport::openOutput(const QString &name)
{
    const int row = rowOfName(destinations(), name);
    if (row < 0)
        return false;
    return openOutputAt(row);
}

bool MidiTransport::sequencerUsable()
{
    // A device the user may not open (or whose driver is not loaded) is as good as none: the
    // client would fail where JACK might serve.
    const int fd = ::open(kSequencerDevice, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

MidiTransport::Service MidiTransport::systemService()
{
    return sequencerUsable() ? Service::Alsa : Service::Jack;
}

QString MidiTransport::clientFailureCause(Service service, bool sequencerUsable, const QString &error)
{
    const QString device = QString::fromLatin1(kSequencerDevice);
    if (service == Service::Alsa) {
        // RtMidi's texts start with the method that failed ("MidiInAlsa::initialize: "), which
        // says nothing to the user.
        static const QRegularExpression method(QStringLiteral("^\\w+::\\w+:\\s*"));
        const QString why = QString(error).remove(method).trimmed();
        const QString line = QStringLiteral("The ALSA sequencer (%1) refused a client").arg(device);
        return why.isEmpty() ? line + QLatin1Char('.') : line + QStringLiteral(": ") + why;
    }
    // JACK makes no client when no server answers. The start script says why none could be
    // started for the editor (the machine's list of servers full) and what to do, in its place.
    const QString advice = qEnvironmentVariable(JackAdviceVariable).simplified();
    if (sequencerUsable)
        return advice.isEmpty() ? QStringLiteral("No JACK server is running.") : advice;
    if (!advice.isEmpty())
        return QStringLiteral("No ALSA sequencer (%1). %2").arg(device, advice);
    return QStringLiteral("No ALSA sequencer (%1) and no JACK server running.").arg(device);
}

QString MidiTransport::sysexTooLong(const QString &source)
{
    return QStringLiteral("A SysEx message from %1 was dropped: it ran past %2 bytes, longer than anything the RIR-5 "
                          "sends.")
        .arg(source)
        .arg(MidiBytes::MaxSysexSize);
}

namespace {

// A port's name on the service, taken apart: "client-NN:port 128:0".
struct NameParts {
    QString client; // without JACK's suffix
    QString suffix; // JACK's "-NN" for a repeated client name
    QString port;
    QString numbers;    // ALSA's " 128:0", which changes between boots
    QString alsaClient; // its client number
};

NameParts partsOf(const QString &serviceName)
{
    NameParts parts;
    QString name = serviceName.trimmed();
    static const QRegularExpression alsaNumbers(QStringLiteral("\\s+(\\d+):\\d+$"));
    const QRegularExpressionMatch numbers = alsaNumbers.match(name);
    if (numbers.hasMatch()) {
        parts.numbers = name.mid(numbers.capturedStart());
        parts.alsaClient = numbers.captured(1);
        name.truncate(numbers.capturedStart());
    }
    const int colon = name.indexOf(QLatin1Char(':'));
    parts.client = colon < 0 ? name : name.left(colon);
    parts.port = colon < 0 ? QString() : name.mid(colon + 1);
    // JACK renames a second client of the same name "name-01", "name-02", ...
    static const QRegularExpression jackSuffix(QStringLiteral("-\\d\\d$"));
    const QRegularExpressionMatch suffix = jackSuffix.match(parts.client);
    if (suffix.hasMatch()) {
        parts.suffix = parts.client.mid(suffix.capturedStart());
        parts.client.truncate(suffix.capturedStart());
    }
    return parts;
}

} // namespace

QString MidiTransport::displayName(const QString &serviceName)
{
    const NameParts parts = partsOf(serviceName);
    return parts.client + QLatin1Char(':') + parts.port;
}

namespace {

// displayNames' rule, with whether each row's client shares its name with another one listed.
// `twinned`: the plain client names (lower case) listed apart even alone.
QStringList shownNames(const QStringList &serviceNames, const QSet<QString> &twinned, QList<bool> *sharedRows)
{
    std::vector<NameParts> parts;
    parts.reserve(static_cast<std::size_t>(serviceNames.size()));
    // Per client name, the first client listed under it ("client-NN" and ALSA's number tell
    // clients apart) and whether another one is.
    QHash<QString, QString> firstClient;
    QSet<QString> shared;
    for (const QString &name : serviceNames) {
        parts.push_back(partsOf(name));
        const NameParts &p = parts.back();
        const QString client = p.client + p.suffix + QLatin1Char(' ') + p.alsaClient;
        const auto first = firstClient.constFind(p.client);
        if (first == firstClient.cend())
            firstClient.insert(p.client, client);
        else if (*first != client)
            shared.insert(p.client);
    }
    QStringList names;
    names.reserve(serviceNames.size());
    for (const NameParts &p : parts) {
        const bool beside = shared.contains(p.client);
        if (beside || twinned.contains(p.client.toLower()))
            names << p.client + p.suffix + QLatin1Char(':') + p.port + p.numbers;
        else
            names << p.client + QLatin1Char(':') + p.port;
        if (sharedRows != nullptr)
            *sharedRows << beside;
    }
    return names;
}

} // namespace

QStringList MidiTransport::displayNames(const QStringList &serviceNames, const QSet<QString> &twinned)
{
    QSet<QString> plain;
    for (const QString &client : twinned)
        plain.insert(client.toLower());
    return shownNames(serviceNames, plain, nullptr);
}

MidiTransport::Listing MidiTransport::Listing::of(const std::vector<std::string> &servicePorts, const QString &ours,
                                                  const QSet<QString> &twinned)
{
    QStringList all;
    all.reserve(static_cast<qsizetype>(servicePorts.size()));
    for (const std::string &port : servicePorts)
        all << QString::fromStdString(port);
    QList<bool> shared;
    const QStringList shown = shownNames(all, twinned, &shared);
    Listing l;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).isEmpty() || clientPart(displayName(all.at(i))) == ours)
            continue;
        l.names << shown.at(i);
        l.service.push_back(servicePorts[static_cast<std::size_t>(i)]);
        l.shared << shared.at(i);
    }
    return l;
}

int MidiTransport::Listing::rowOf(const std::string &servicePort) const
{
    for (std::size_t i = 0; i < service.size(); ++i) {
        if (service[i] == servicePort)
            return static_cast<int>(i);
    }
    return -1;
}

QString MidiTransport::clientPart(const QString &displayName)
{
    const int colon = displayName.indexOf(QLatin1Char(':'));
    return colon < 0 ? displayName : displayName.left(colon);
}

namespace {

// The name of a client with JACK's "-NN" and ALSA's numbers taken off, the same for every unit of
// that name.
QString plainClient(const QString &serviceName)
{
    return MidiTransport::clientPart(MidiTransport::displayName(serviceName)).toLower();
}

} // namespace

int MidiTransport::rowOfName(const QStringList &names, const QString &name) const
{
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0)
        return static_cast<int>(exact);
    // Told apart from another unit of its name in this run: its own row or none. The lone client's
    // port of its plain name may be that other unit.
    if (m_twinned.contains(plainClient(name)))
        return rowNamed(names, name);
    return findName(names, name);
}

void MidiTransport::noteTwins(const Listing &l)
{
    for (qsizetype i = 0; i < l.shared.size(); ++i) {
        if (l.shared.at(i))
            m_twinned.insert(plainClient(QString::fromStdString(l.service[static_cast<std::size_t>(i)])));
    }
}

void MidiTransport::seenIn(Port p, const Listing &l, const std::string &servicePort)
{
    noteTwins(l);
    Chosen &c = chosenRef(p);
    const int row = l.rowOf(servicePort);
    if ((c.state != PortState::Connected && c.state != PortState::Cut) || row < 0)
        return;
    c.name = l.names.at(row);
    const QString exact = QString::fromStdString(servicePort);
    c.exact = m_twinned.contains(plainClient(exact)) ? exact : QString();
}

int MidiTransport::rowOfChosen(Port p, const Listing &l) const
{
    const Chosen &c = chosen(p);
    if (c.exact.isEmpty())
        return rowOfName(l.names, c.name);
    return l.rowOf(c.exact.toStdString());
}

void MidiTransport::sayOthersOfItsName(Port p, const Listing &l)
{
    noteTwins(l);
    Chosen &c = chosenRef(p);
    if (c.state != PortState::Gone || c.exact.isEmpty() || p == Port::Keyboard)
        return;
    const std::string exact = c.exact.toStdString();
    const QString plain = displayName(c.exact);
    // Each by the name its row shows in MIDI setup: its own, since its client's name was seen on two
    // clients (`listing`).
    QStringList others;
    for (std::size_t i = 0; i < l.service.size(); ++i) {
        const QString other = QString::fromStdString(l.service[i]);
        if (l.service[i] == exact || displayName(other).compare(plain, Qt::CaseInsensitive) != 0)
            continue;
        others << l.names.at(static_cast<qsizetype>(i));
    }
    const QString listed = others.join(QStringLiteral(", "));
    if (listed == c.othersSaid)
        return;
    c.othersSaid = listed;
    // Said once for a unit whose output and input went together (the output's words).
    if (others.isEmpty() || !c.lost || m_lost.isEmpty() || m_restateDue)
        return;
    // The loss stands: it is said again with what the musician can do about it (in place of its
    // first words when those are not said yet).
    const QString there = others.size() == 1
                              ? QStringLiteral("%1, of another unit of its name, is there and is not used in its place "
                                               "(choose it in MIDI setup to use it).")
                              : QStringLiteral("%1, of other units of its name, are there and are not used in its "
                                               "place (choose one in MIDI setup to use it).");
    const QString why = QStringLiteral("The MIDI port %1 has gone: the RIR-5 is OFF-LINE and nothing more is sent. "
                                       "The editor waits for that very unit: ")
                            .arg(c.exact)
                        + there.arg(listed);
    m_lost = why;
    ++m_lossSerial;
    m_restateDue = true;
    QMetaObject::invokeMethod(this, [this, why, serial = m_lossSerial] {
        m_restateDue = false;
        if (m_lossSerial != serial)
            return;
        m_lostSaid = why;
        emit connectionLost(why);
    }, Qt::QueuedConnection);
}

QString MidiTransport::inputWaitCause(const QStringList &sources) const
{
    const Chosen &out = chosen(Port::Output);
    const Chosen &in = chosen(Port::Instrument);
    if (!isLost() || out.state != PortState::Connected || out.lost || !in.lost || in.name.isEmpty())
        return {};
    if (in.state == PortState::Cut)
        return portCutCause(in.name) + QStringLiteral("; connect it again or choose another input in MIDI setup");
    // The input of the unit the output is on now, of the same port name.
    const QString unit = clientPart(out.name);
    const int colon = int(in.name.indexOf(QLatin1Char(':')));
    const QString twin = colon < 0 ? QString() : unit + in.name.mid(colon);
    if (clientPart(in.name).compare(unit, Qt::CaseInsensitive) != 0 && !twin.isEmpty() && rowNamed(sources, twin) >= 0)
        return QStringLiteral("the MIDI input still waits for %1; choose %2's input in MIDI setup").arg(in.name, unit);
    return QStringLiteral("the MIDI input still waits for %1; choose the instrument's input in MIDI setup").arg(in.name);
}

int MidiTransport::chosenRow(Port p, const Listing &l) const
{
    const Chosen &c = chosen(p);
    if (c.name.isEmpty())
        return -1;
    if (c.state == PortState::Gone)
        return rowOfChosen(p, l);
    // Connected or cut: the listing names it as seenIn named it (two rows may differ in letter
    // case only).
    return rowNamed(l.names, c.name);
}

int MidiTransport::rowNamed(const QStringList &names, const QString &name)
{
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0)
        return static_cast<int>(exact);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool MidiTransport::inputChoiceAllowed(Input which, bool sameAsInstrument, bool sameAsKeyboard, const QString &name)
{
    if (which == Input::Keyboard)
        return !keyboardRefused(sameAsInstrument, chosen(Port::Output).name, name);
    if (sameAsKeyboard)
        closeInput(Input::Keyboard);
    return true;
}

void MidiTransport::chooseConnected(Port p, const QString &name)
{
    chosenRef(p) = Chosen{name, PortState::Connected, false, QString(), QString()};
    refreshLost();
}

void MidiTransport::chooseAwaited(Port p, const QString &name)
{
    chosenRef(p) = Chosen{name, PortState::Gone, false, QString(), QString()};
    refreshLost();
}

void MidiTransport::unchoose(Port p)
{
    chosenRef(p) = Chosen{};
    refreshLost();
    if (p == Port::Output)
        failPacedHold(outputClosedCause());
}

void MidiTransport::portWentAway(Port p)
{
    Chosen &c = chosenRef(p);
    if (c.state != PortState::Connected && c.state != PortState::Cut)
        return;
    // Cut a moment ago, its words not said yet: it is the port's going that cut it (off line
    // already: the words said are the going's). The output's going takes the place of the
    // instrument input's loss not said yet too (both of the instrument's ports going in one look):
    // a send names the port it writes to.
    const bool unsaid = m_lossBy == static_cast<int>(p) ? m_lossUnsaid && c.state == PortState::Cut && c.lost
                                                        : outranksUnsaidLoss(p);
    if (unsaid)
        clearLost();
    const bool connected = c.state == PortState::Connected || (unsaid && c.lost);
    c.state = PortState::Gone;
    c.othersSaid.clear();
    // Waited for under its exact name: named so, not as the other unit's row it could be taken for.
    if (!c.exact.isEmpty())
        c.name = c.exact;
    if (p == Port::Output)
        failPacedHold(portGoneCause(c.name));
    if (!connected || p == Port::Keyboard)
        return;
    c.lost = true;
    losePort(p, QStringLiteral("The MIDI port %1 has gone: the RIR-5 is OFF-LINE and nothing more is sent.").arg(c.name));
}

void MidiTransport::portCutOff(Port p, int sayAfterMs)
{
    Chosen &c = chosenRef(p);
    if (c.state != PortState::Connected)
        return;
    c.state = PortState::Cut;
    if (p == Port::Output)
        failPacedHold(portCutCause(c.name));
    if (p == Port::Keyboard)
        return;
    c.lost = true;
    if (outranksUnsaidLoss(p))
        clearLost();
    losePort(p, QStringLiteral("The MIDI port %1 was disconnected: the RIR-5 is OFF-LINE.").arg(c.name), sayAfterMs);
}

bool MidiTransport::outranksUnsaidLoss(Port p) const
{
    return p == Port::Output && m_lossUnsaid && m_lossBy == static_cast<int>(Port::Instrument);
}

void MidiTransport::losePort(Port p, const QString &why, int sayAfterMs)
{
    const bool taken = !isLost();
    lose(why, sayAfterMs);
    if (taken)
        m_lossBy = static_cast<int>(p);
}

void MidiTransport::portConnectedAgain(Port p)
{
    Chosen &c = chosenRef(p);
    if (c.name.isEmpty() || c.state == PortState::Connected)
        return;
    c.state = PortState::Connected;
    c.lost = false;
    if (p != Port::Keyboard)
        tellReconnected();
}

void MidiTransport::portConnectedFromOutside(Port p, const QString &name)
{
    chosenRef(p) = Chosen{name, PortState::Connected, false, QString(), QString()};
    if (p != Port::Keyboard)
        tellReconnected();
}

void MidiTransport::serviceStopped(const QString &why)
{
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        Chosen &c = m_chosen[i];
        if (c.state == PortState::Connected || c.state == PortState::Cut) {
            c.lost = c.lost || (c.state == PortState::Connected && static_cast<Port>(i) != Port::Keyboard);
            c.state = PortState::Gone;
            c.othersSaid.clear();
            if (!c.exact.isEmpty())
                c.name = c.exact;
        }
    }
    lose(why);
}

void MidiTransport::refreshLost()
{
    if (m_lost.isEmpty() || !serviceThere())
        return;
    for (const Chosen &c : m_chosen) {
        if (c.lost)
            return;
    }
    // Over before its words were said (a cut mended within CutSayMs): what it took from the
    // output's order, and what the output wrote meanwhile where it reached no one, is said on its
    // own, in one line.
    if (m_lossUnsaid) {
        QString why;
        if (m_heldWithLoss)
            why = heldLostWords(m_heldLostCause);
        m_heldWithLoss = false;
        const Unreached unreached = takeAllUnreached();
        if (unreached.any())
            why = why.isEmpty() ? unreachedWords(unreached, causeOfLoss(m_lost))
                                : why + QLatin1Char(' ') + unreachedWords(unreached, QString());
        if (!why.isEmpty())
            QMetaObject::invokeMethod(this, [this, why] { emit outputLost(why); }, Qt::QueuedConnection);
    }
    clearLost();
}

void MidiTransport::tellReconnected()
{
    // Said from the event loop, once for what came back together.
    if (m_reconnectDue)
        return;
    m_reconnectDue = true;
    QMetaObject::invokeMethod(this, [this] {
        m_reconnectDue = false;
        emit reconnected();
    }, Qt::QueuedConnection);
}

void MidiTransport::lose(const QString &why, int sayAfterMs)
{
    if (!m_lost.isEmpty())
        return;
    m_lost = why;
    m_lossUnsaid = true;
    m_lossBy = -1;
    const auto say = [this, why, serial = m_lossSerial] {
        if (m_lossSerial != serial)
            return;
        m_lossUnsaid = false;
        m_heldWithLoss = false; // what it took from the output's order is said with it
        // And what the output wrote meanwhile where it reached no one, in the same line.
        const Unreached unreached = takeAllUnreached();
        m_lostSaid = unreached.any() ? why + QLatin1Char(' ') + unreachedWords(unreached, QString()) : why;
        emit connectionLost(m_lostSaid);
    };
    if (sayAfterMs > 0) {
        // Off line at once (nothing is written into the instrument's memory meanwhile), the words
        // once it is clear what the loss was.
        QMetaObject::invokeMethod(this, [this, serial = m_lossSerial] {
            if (m_lossSerial == serial)
                emit offLine();
        }, Qt::QueuedConnection);
        QTimer::singleShot(sayAfterMs, this, say);
    } else
        QMetaObject::invokeMethod(this, say, Qt::QueuedConnection);
}

MidiTransport::Unreached MidiTransport::takeAllUnreached()
{
    Unreached all = std::exchange(m_unreached, Unreached{});
    all += takeUnreached();
    return all;
}

void MidiTransport::outputUnreached()
{
    m_unreached += takeUnreached();
    if (!m_unreached.any() || m_unreachedDue)
        return;
    // A moment for the loss they belong to to be taken (its notice may follow this one), and for
    // more of them to come: one line for all.
    m_unreachedDue = true;
    QTimer::singleShot(UnreachedSayMs, this, [this] { sayUnreached(); });
}

void MidiTransport::sayUnreached()
{
    m_unreachedDue = false;
    // A loss whose words are still to come says them (or, over before them, refreshLost does).
    if (isLost() && m_lossUnsaid) {
        if (m_unreached.any()) {
            m_unreachedDue = true;
            QTimer::singleShot(UnreachedSayMs, this, [this] { sayUnreached(); });
        }
        return;
    }
    const Unreached unreached = takeAllUnreached();
    if (!unreached.any() || m_dropQuietly)
        return;
    // Counted after the standing loss's words were said (notes still queued as it was taken, written
    // by a later cycle): they join those words, one notice for the one loss.
    if (isLost() && !m_lostSaid.isEmpty()) {
        emit lossWordsGrew(m_lostSaid, unreachedWords(unreached, QString()));
        return;
    }
    QString cause;
    if (isLost())
        cause = causeOfLoss(m_lost);
    else if (const QString &out = chosen(Port::Output).name; !out.isEmpty())
        cause = QStringLiteral("the MIDI port %1 was not connected for a moment").arg(out);
    else
        cause = QStringLiteral("the MIDI output was not connected for a moment");
    emit outputLost(unreachedWords(unreached, cause));
}

QString MidiTransport::unreachedWords(const Unreached &u, const QString &cause)
{
    const auto count = [](quint64 n, const char *one, const char *many) {
        return n == 1 ? QStringLiteral("1 ") + QLatin1String(one) : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
    };
    QStringList went;
    if (u.notes > 0)
        went << count(u.notes, "note played", "notes played");
    if (u.others > 0)
        went << (u.notes > 0 ? count(u.others, "other MIDI message sent", "other MIDI messages sent")
                             : count(u.others, "MIDI message sent", "MIDI messages sent"));
    // A listener connected to the output had some: true of them all is that the RIR-5 did not.
    const QString fate = u.heardElsewhere ? QStringLiteral(" meanwhile did not reach the RIR-5")
                                          : QStringLiteral(" meanwhile reached nothing");
    QString words;
    if (!went.isEmpty())
        words = went.join(QStringLiteral(" and ")) + fate + QLatin1Char('.');
    if (u.released > 0) {
        if (!words.isEmpty())
            words += QLatin1Char(' ');
        words += count(u.released, "note released", "notes released") + fate + QStringLiteral(" and may still sound.");
    }
    return withCause(cause, words);
}

QString MidiTransport::withCause(const QString &cause, const QString &words)
{
    if (cause.isEmpty())
        return words;
    QString said = cause;
    said[0] = said.at(0).toUpper();
    return said + QStringLiteral(": ") + words;
}

void MidiTransport::loseForGood(const QString &why)
{
    m_lost.clear(); // the same loss: what it said still stands
    lose(why);
}

QString MidiTransport::causeOfLoss(QString why)
{
    const qsizetype meaning = why.indexOf(QLatin1String(": the RIR-5"));
    if (meaning > 0)
        why.truncate(meaning);
    else if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    if (why.startsWith(QLatin1String("The ")))
        why[0] = QLatin1Char('t');
    return why;
}

bool MidiTransport::sendInOrder(const QByteArray &message, bool free)
{
    if (!takes(message)) {
        // Refused for a loss whose words are still to come: said with them, or on its own should
        // the loss end first (a question the editor asks by itself is no musician's message).
        if (!free && isLost() && m_lossUnsaid) {
            m_heldWithLoss = true;
            m_heldLostCause = causeOfLoss(m_lost);
        }
        return false;
    }
    const bool taken = m_queue.plain(message, PacedTimer::now(), free);
    if (!m_queue.isEmpty())
        holding();
    return taken;
}

bool MidiTransport::Way::writePlain(const QByteArray &message, bool free)
{
    const bool taken = m_t.write(message, free);
    if (taken)
        m_t.m_refusedSaid = false;
    return taken;
}

qint64 MidiTransport::Way::timeLeft(qint64 passed) const
{
    (void)passed;
    return PacedTimer::now();
}

void MidiTransport::heldRefused()
{
    if (m_refusedSaid)
        return;
    m_refusedSaid = true;
    heldDropped(sendFailureCause());
}

void MidiTransport::heldDropped(const QString &cause)
{
    if (m_dropQuietly)
        return;
    m_heldLostCause = cause;
    if (m_heldLostDue)
        return;
    m_heldLostDue = true;
    QMetaObject::invokeMethod(this, [this] {
        m_heldLostDue = false;
        // A loss that stands says it as its own: said already, or said with its words (or on its
        // own should it end before them, refreshLost).
        if (isLost()) {
            if (m_lossUnsaid)
                m_heldWithLoss = true;
            return;
        }
        emit outputLost(heldLostWords(m_heldLostCause));
    }, Qt::QueuedConnection);
}

void MidiTransport::queuePaced(quint64 number, const QByteArray &message, int pauseMs)
{
    m_queue.paced(number, message, qMax(0, pauseMs));
    // A transport that paces itself takes it now; the hold here from its timer, never from inside
    // the call.
    if (pacesItself())
        m_queue.release(PacedTimer::now());
    armPaced();
    if (!m_queue.isEmpty())
        holding();
}

void MidiTransport::releaseHeld()
{
    m_queue.release(PacedTimer::now());
    armPaced();
}

void MidiTransport::forgetPaced(quint64 number)
{
    m_queue.decided(number, PacedTimer::now());
    armPaced();
}

bool MidiTransport::withdrawFromOrder(quint64 number)
{
    if (!m_queue.withdraw(number))
        return false;
    // The next one held keeps its own moment (from the timer: never from inside the call).
    armPaced();
    return true;
}

OutputQueue::Dropped MidiTransport::dropHeld(const QString &cause)
{
    OutputQueue::Dropped d = m_queue.dropAll();
    armPaced();
    if (d.plain > 0)
        heldDropped(cause);
    return d;
}

quint64 MidiTransport::sendPaced(const QByteArray &message, int pauseMs)
{
    const quint64 number = newPacedNumber();
    queuePaced(number, message, pauseMs);
    return number;
}

bool MidiTransport::withdrawPaced(quint64 number)
{
    if (withdrawFromOrder(number))
        return false;
    // Being sent (asked from what the sending itself sets going): under way, it leaves whole.
    if (number != 0 && number == m_pacedReleasing) {
        m_pacedReleasing = 0;
        return true;
    }
    // Sent already, its notice still on the way: it left (and nothing more is told of it).
    const auto told = m_pacedTelling.find(number);
    if (told == m_pacedTelling.end())
        return false;
    const bool left = told.value();
    m_pacedTelling.erase(told);
    return left;
}

bool MidiTransport::finishPaced(quint64 number, int waitMs)
{
    // Sent whole in one call: under way means it left.
    (void)waitMs;
    return withdrawPaced(number);
}

void MidiTransport::failPacedHold(const QString &cause)
{
    const OutputQueue::Dropped held = dropHeld(cause);
    for (const quint64 number : held.paced)
        tellPaced(number, false, cause);
}

bool MidiTransport::releasePaced(const QByteArray &message, int pauseMs, QString &cause)
{
    (void)pauseMs;
    // At its turn the port is looked at again (a port gone meanwhile would take it and drop it).
    if (takes(message) && write(message, false))
        return true;
    cause = sendFailureCause();
    if (cause.isEmpty() && isLost())
        cause = causeOfLoss(m_lost); // the loss the look found, in the words it is said with
    return false;
}

OutputQueue::Wire::Outcome MidiTransport::handPaced(quint64 number, const QByteArray &message, int pauseMs)
{
    return releaseAndTell(number, message, pauseMs) ? OutputQueue::Wire::Outcome::Left
                                                    : OutputQueue::Wire::Outcome::Failed;
}

void MidiTransport::armPaced()
{
    const qint64 now = PacedTimer::now();
    const qint64 due = m_queue.nextMoment(now);
    if (due < 0) {
        if (m_pacedTimer)
            m_pacedTimer->stop();
        return;
    }
    if (!m_pacedTimer) {
        m_pacedTimer = new PacedTimer(this);
        connect(m_pacedTimer, &PacedTimer::timeout, this, &MidiTransport::pacedDue);
    }
    m_pacedTimer->start(int(qMax<qint64>(0, due - now)));
}

void MidiTransport::pacedDue()
{
    m_queue.release(PacedTimer::now());
    armPaced();
}

bool MidiTransport::releaseAndTell(quint64 number, const QByteArray &message, int pauseMs)
{
    QString cause;
    m_pacedReleasing = number;
    const bool left = releasePaced(message, pauseMs, cause);
    const bool withdrawn = std::exchange(m_pacedReleasing, 0) != number;
    if (!withdrawn)
        tellPaced(number, left, cause);
    return left;
}

void MidiTransport::tellPaced(quint64 number, bool left, const QString &cause)
{
    // Decided: what waited behind it in the output's order goes.
    m_queue.decided(number, PacedTimer::now());
    // Told after what the send itself set going (a loss it found is told first), in order.
    m_pacedTelling.insert(number, left);
    QMetaObject::invokeMethod(
        this,
        [this, number, left, cause] {
            if (!m_pacedTelling.remove(number))
                return; // withdrawn meanwhile: its sender knows
            if (left)
                emit pacedLeft(number);
            else
                emit pacedFailed(number, cause);
        },
        Qt::QueuedConnection);
}
