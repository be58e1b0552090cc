#include "sysex/ZUV_MIDI_Module.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Miscellenous.h"
#include "core/PacedTimer.h"
#include "core/Services.h"
#include "params/ModelSelect.h"
#include "params/RIR_5_Module.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"

#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>

namespace ZUV_MIDI_Module {

bool WRITE_ADD_toLIB = false;
bool WRITE_ADD_toPHAN = false;
bool WRITE_ADD_toWRITE = false;
bool WRITE_ADD_toCOPY = false;
bool WRITE_ADD_toSAVE = false;

namespace {

constexpr char kMsgProgramRequest = 0x05;
constexpr char kMsgEditRequest = 0x06;
constexpr char kMsgGlobalsRequest = 0x0E;
constexpr char kMsgPlayListRequest = 0x5D;
constexpr char kMidiEox = char(0xF7);
constexpr int kMidiLastBank = 31;
constexpr int kMidiLastSlot = 15;

// Identity reply: F0 7E dev 06 02 maker family(6) ... version(10) version(11) ... F7.
constexpr int kIdFamilyAt = 6;
constexpr int kIdVersionMajorAt = 10;
constexpr int kIdVersionMinorAt = 11;
constexpr int kIdMinLength = 12;
constexpr unsigned char kFamilyKeyboard = 0x5A;
constexpr unsigned char kFamilyModule = 0x5B;

quint64 g_editBufferRequests = 0;

// Play-list dump: 320 bytes from position 4, then F7.
constexpr int kPlayListAt = 4;
constexpr int kPlayListBytes = 320;
constexpr int kPlayListMinLength = kPlayListAt + kPlayListBytes + 1; // 325
constexpr int kPlayLists = 4;

// Edit-buffer requests waiting for their answer, oldest first, and the parameters the panel sent
// since the oldest left. One serial orders both: a step belongs to every request whose serial is
// lower than its own.
struct RequestOut {
    quint64 id = 0;     // one request asked once (an ask again has its own)
    quint64 serial = 0;
    qint64 since = 0;   // handed over, then left: its answer's time counts from here
    bool overtaken = false; // a whole program went to the edit buffer after it
};
struct Sent {
    int nrpn = -1;
    int value = 0;
    quint64 serial = 0;
};
std::deque<RequestOut> g_requestsOut;
std::map<int, Sent> g_sentSince; // by parameter number: its latest value
quint64 g_serial = 0;
quint64 g_nextRequestId = 0;

// Steps made before the oldest request waiting are in every answer still to come.
void dropStepsBeforeOldest()
{
    if (g_requestsOut.empty()) {
        g_sentSince.clear();
        return;
    }
    const quint64 oldest = g_requestsOut.front().serial;
    std::erase_if(g_sentSince, [oldest](const auto &entry) { return entry.second.serial < oldest; });
}

// Requests whose answer is over its time no longer wait: a dump after that is the instrument's own.
void dropExpired()
{
    const qint64 now = PacedTimer::now();
    std::erase_if(g_requestsOut, [now](const RequestOut &r) { return now - r.since > EditAnswerWaitMs; });
    dropStepsBeforeOldest();
}

quint64 requestOut()
{
    dropExpired();
    if (int(g_requestsOut.size()) >= MostEditRequestsOut)
        g_requestsOut.pop_front();
    RequestOut r;
    r.id = ++g_nextRequestId;
    r.serial = ++g_serial;
    r.since = PacedTimer::now();
    g_requestsOut.push_back(r);
    dropStepsBeforeOldest();
    return r.id;
}

// What the output told of request `id`: its answer's time counts from when it left; one that did
// not leave gets no answer.
void requestTold(quint64 id, bool left)
{
    const auto r = std::find_if(g_requestsOut.begin(), g_requestsOut.end(),
                                [id](const RequestOut &x) { return x.id == id; });
    if (r == g_requestsOut.end())
        return;
    if (left)
        r->since = PacedTimer::now();
    else
        g_requestsOut.erase(r);
    dropStepsBeforeOldest();
}

QByteArray header()
{
    return Declarations::QHEAD.size() == 3 ? Declarations::QHEAD : Declarations::defaultHeader();
}

QByteArray shortRequest(char type)
{
    QByteArray m = header();
    m.append(type);
    m.append(kMidiEox);
    return m;
}

QByteArray send(int type, int bank, int prog, bool mayBeSwallowed, const Services::SysexTold &told)
{
    if (mayBeSwallowed && Miscellenous::ShouldSwallowRequest(type))
        return {};
    QByteArray m;
    switch (type) {
    case ReqProgram:
        if (bank < 0 || bank > kMidiLastBank || prog < 0 || prog > kMidiLastSlot)
            return {};
        m = header();
        m.append(kMsgProgramRequest);
        m.append(char(bank));
        m.append(char(prog));
        m.append(kMidiEox);
        break;
    case ReqEditBuffer:
        SysexHooks::onlineTest();
        m = shortRequest(kMsgEditRequest);
        break;
    case ReqGlobals:
        SysexHooks::onlineTest();
        m = shortRequest(kMsgGlobalsRequest);
        break;
    case ReqPlayLists:
        m = shortRequest(kMsgPlayListRequest);
        break;
    default:
        return {};
    }
    if (type != ReqEditBuffer) {
        ZZZZZ::Send_Sysex(m, told);
        return m;
    }
    // Waiting from the hand-over on: what the panel sends after it leaves after it.
    const quint64 id = requestOut();
    ZZZZZ::Send_Sysex(m, [id, told](bool left, const QString &cause) {
        requestTold(id, left);
        if (told)
            told(left, cause);
    });
    ++g_editBufferRequests;
    return m;
}

void requestFor(bool &flag)
{
    flag = true;
    // A follow-up is the user's own command: it is never taken for the re-activation request.
    // The time-out counts from when the request left (restarted by each). A request that could not
    // leave has no time-out: nothing can answer it. Its cause is said once, and the Write Program
    // window (the program on the panel can still be written later) opens only once that notice is
    // answered, never over it.
    bool *const mine = &flag;
    send(ReqEditBuffer, 0, 0, false, [mine](bool left, const QString &cause) {
        if (left) {
            followUpTimer()->start();
            return;
        }
        const bool write = mine == &WRITE_ADD_toWRITE;
        *mine = false;
        ZZZZZ::Notice(QStringLiteral("The RIR-5 was not asked for its program: %1.")
                          .arg(cause.isEmpty() ? QStringLiteral("the MIDI output did not send the request") : cause));
        if (write)
            SysexHooks::showWriteDialog();
    });
}

} // namespace

QByteArray Dump_Request(int type, int bank, int prog, const Services::SysexTold &told)
{
    return send(type, bank, prog, true, told);
}

quint64 editBufferRequestsSent()
{
    return g_editBufferRequests;
}

void parameterSent(int number, int nrpn, int value)
{
    dropExpired();
    if (g_requestsOut.empty())
        return; // no answer to come: nothing to keep
    g_sentSince[number] = Sent{nrpn, value, ++g_serial};
}

void editBufferAskedAgain()
{
    requestOut();
}

void editBufferSent()
{
    dropExpired();
    for (RequestOut &r : g_requestsOut)
        r.overtaken = true;
}

EditBufferAnswer editBufferAnswered()
{
    dropExpired();
    if (g_requestsOut.empty())
        return {};
    const RequestOut answered = g_requestsOut.front();
    g_requestsOut.pop_front();
    EditBufferAnswer answer;
    answer.overtaken = answered.overtaken;
    // Overtaken, the steps since are on screen already, over the program sent.
    if (!answer.overtaken) {
        std::vector<std::pair<quint64, KeptStep>> after;
        for (const auto &[number, sent] : g_sentSince) {
            if (sent.serial > answered.serial)
                after.push_back({sent.serial, KeptStep{number, sent.nrpn, sent.value}});
        }
        std::sort(after.begin(), after.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &a : after)
            answer.kept.push_back(a.second);
    }
    dropStepsBeforeOldest();
    return answer;
}

void forgetEditBufferRequests()
{
    g_requestsOut.clear();
    g_sentSince.clear();
}

void req_DUMP_toLIB() { requestFor(WRITE_ADD_toLIB); }
void req_DUMP_toPhan() { requestFor(WRITE_ADD_toPHAN); }
void req_DUMP_toWRITE() { requestFor(WRITE_ADD_toWRITE); }
void req_DUMP_toCOPY() { requestFor(WRITE_ADD_toCOPY); }
void req_DUMP_toSAVE() { requestFor(WRITE_ADD_toSAVE); }

QTimer *followUpTimer()
{
    static QTimer *timer = nullptr;
    if (!timer) {
        timer = new QTimer();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer); // counts from the last request, not roughly
        timer->setInterval(FollowUpTimeoutMs);
        QObject::connect(timer, &QTimer::timeout, timer, &TimerED_Action);
    }
    return timer;
}

void clearFollowUps()
{
    WRITE_ADD_toLIB = WRITE_ADD_toPHAN = WRITE_ADD_toWRITE = WRITE_ADD_toCOPY = WRITE_ADD_toSAVE = false;
}

bool followUpsPending()
{
    return WRITE_ADD_toLIB || WRITE_ADD_toPHAN || WRITE_ADD_toWRITE || WRITE_ADD_toCOPY || WRITE_ADD_toSAVE;
}

void TimerED_Action()
{
    const bool write = WRITE_ADD_toWRITE;
    if (WRITE_ADD_toLIB || WRITE_ADD_toPHAN || WRITE_ADD_toCOPY)
        ZZZZZ::Notice(QStringLiteral("Check connection."));
    if (WRITE_ADD_toSAVE || write)
        ZZZZZ::Notice(QStringLiteral("Check connection."));
    clearFollowUps();
    if (write)
        SysexHooks::showWriteDialog();
}

QString Display_Excl(const QByteArray &message)
{
    QStringList parts;
    parts.reserve(message.size());
    for (char c : message)
        parts.append(QString::number(static_cast<unsigned char>(c), 16).toUpper());
    return parts.join(QLatin1Char(' '));
}

QString identityText(const QByteArray &message)
{
    if (message.size() < kIdMinLength)
        return {};
    const auto at = [&](int i) { return static_cast<unsigned char>(message.at(i)); };
    const QString version = QStringLiteral("%1.%2").arg(at(kIdVersionMajorAt)).arg(at(kIdVersionMinorAt));
    switch (at(kIdFamilyAt)) {
    case kFamilyKeyboard:
        return QStringLiteral(" VANTORI - RIR-5 Kbd-  OS version: ") + version;
    case kFamilyModule:
        return QStringLiteral(" VANTORI - RIR-5 Module-  OS version: ") + version;
    default:
        return QStringLiteral("Connected - Device Unknown");
    }
}

void DeviceInq(const QByteArray &message)
{
    if (message.size() < kIdMinLength)
        return; // our own inquiry echoed back, or a truncated reply
    const unsigned char family = static_cast<unsigned char>(message.at(kIdFamilyAt));
    if (family == kFamilyKeyboard || family == kFamilyModule) {
        SysexHooks::setOnline();
        const qint64 wanted = family == kFamilyKeyboard ? ModelSelect::ModelKeyboard : ModelSelect::ModelModule;
        const qint64 other = family == kFamilyKeyboard ? ModelSelect::ModelModule : ModelSelect::ModelKeyboard;
        if (ModelSelect::MODEL_ID == other)
            RIR_5_Module::Reset_Model(wanted); // the panel follows the model that answered
    }
    SysexHooks::midiSetupStatus(identityText(message));
}

void PlyList_Dump(const QByteArray &message)
{
    if (message.size() < kPlayListMinLength)
        return;
    const QByteArray block = message.mid(kPlayListAt, kPlayListBytes);
    if (SysexHooks::playListData)
        for (int j = 0; j < kPlayLists; ++j)
            SysexHooks::playListData(j, block);
    if (SysexHooks::displayPlayList)
        SysexHooks::displayPlayList();
}

} // namespace ZUV_MIDI_Module
