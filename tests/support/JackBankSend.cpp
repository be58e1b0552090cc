#include "support/JackBankSend.h"
#include "support/EventLoopWait.h"
#include "support/JackOnePort.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <chrono>
#include <thread>

namespace {

bool waitFor(const std::function<bool()> &done, int guardMs)
{
    return TestSupport::waitFor(done, guardMs, 5, 1);
}

// The keyboard's notes carry their number: the key its low 7 bits, the velocity 1 + the rest.
constexpr std::size_t kNoteRoom = 4096;
void noteBytes(std::size_t number, unsigned char bytes[3])
{
    bytes[0] = (number % 2 == 0) ? 0x90 : 0x80;
    bytes[1] = static_cast<unsigned char>(number & 0x7F);
    bytes[2] = static_cast<unsigned char>(1 + (number >> 7));
}
std::size_t noteNumber(const unsigned char *bytes)
{
    return std::size_t(bytes[1] & 0x7F) | (std::size_t((bytes[2] & 0x7F) - 1) << 7);
}

} // namespace

// A plain JACK client with one MIDI input: its process cycle stamps the start of every SysEx
// message (a program dump; nothing else the editor sends starts with F0) and every note of the
// keyboard with its frame, and counts every event.
struct JackBankSend::Instrument : JackOnePort {
    static constexpr std::size_t kRoom = 4096;
    std::array<std::uint32_t, kRoom> frames{};
    std::array<int, kRoom> slotOf{}; // a program dump's slot byte (-1: not a program dump)
    std::atomic<std::size_t> dumps{0};
    // The late cycle planned (lateBeforeSlot): armed, slept once, and where.
    std::atomic<bool> lateArmed{false};
    int lateSlot = 0;
    std::uint32_t lateCycles = 0;
    bool lateAfterArrival = false; // in the cycle after the dump before arrived, whenever the slot is due
    int lateMs = 0;
    std::uint32_t intervalFrames = 0;
    std::size_t lateFirst = 0; // the bank's first dump
    std::atomic<std::size_t> events{0};
    // Missed cycles (missOneCycleIn): one in `missEvery`, slept `missUs` in.
    std::atomic<int> missEvery{0};
    std::atomic<int> missUs{0};
    int cyclesToMiss = 0;
    // Whole dumps: the bytes of the SysEx message under way, and each whole one's slot.
    std::size_t sysexBytes = 0;
    int sysexSlot = -1;
    std::array<int, kRoom> wholeSlot{};
    std::atomic<std::size_t> wholes{0};
    // Per note number: the frame it arrived at, and whether it did.
    std::array<std::uint32_t, kNoteRoom> noteFrames{};
    std::array<std::atomic<bool>, kNoteRoom> noteArrived{};

    ~Instrument() { close(); }
    bool open()
    {
        return openClient("Rir5StampingInstrument") && activate("in", JackPortIsInput, &Instrument::process, this);
    }
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<Instrument *>(arg);
        void *buffer = jack_port_get_buffer(self->port, n);
        const jack_nframes_t cycleStart = jack_last_frame_time(self->client);
        // Held up once, some cycles before the dump planned is due (its interval after the one
        // before it arrived).
        if (self->lateArmed.load(std::memory_order_acquire)) {
            const std::size_t before = self->lateFirst + std::size_t(self->lateSlot) - 1;
            if (self->lateSlot > 0 && self->dumps.load(std::memory_order_relaxed) > before) {
                const std::uint32_t due = self->frames[before] + self->intervalFrames;
                if (self->lateAfterArrival
                    || static_cast<std::int32_t>(due - cycleStart) <= static_cast<std::int32_t>(self->lateCycles * n)) {
                    self->lateArmed.store(false, std::memory_order_release);
                    std::this_thread::sleep_for(std::chrono::milliseconds(self->lateMs));
                }
            }
        }
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t e = 0; e < count; ++e) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
                continue;
            self->events.fetch_add(1, std::memory_order_relaxed);
            self->joinSysex(event);
            const unsigned char kind = event.buffer[0] & 0xF0;
            if (event.size == 3 && (kind == 0x80 || kind == 0x90) && event.buffer[2] != 0) {
                const std::size_t n = noteNumber(event.buffer);
                if (n < kNoteRoom && !self->noteArrived[n].load(std::memory_order_relaxed)) {
                    self->noteFrames[n] = cycleStart + event.time;
                    self->noteArrived[n].store(true, std::memory_order_release);
                }
                continue;
            }
            const std::size_t i = self->dumps.load(std::memory_order_relaxed);
            if (event.buffer[0] == 0xF0 && i < kRoom) {
                self->frames[i] = cycleStart + event.time;
                self->slotOf[i] = event.size > 6 && event.buffer[3] == 0x02 ? int(event.buffer[5]) : -1;
                self->dumps.store(i + 1, std::memory_order_release);
            }
        }
        // Misses a cycle now and then: read this cycle's input, then sleep past the period.
        const int every = self->missEvery.load(std::memory_order_relaxed);
        if (every > 0 && ++self->cyclesToMiss >= every) {
            self->cyclesToMiss = 0;
            std::this_thread::sleep_for(std::chrono::microseconds(self->missUs.load(std::memory_order_relaxed)));
        }
        return 0;
    }
    // A program dump whole: its pieces from F0 to F7 with nothing else between, 4695 bytes.
    void joinSysex(const jack_midi_event_t &event)
    {
        const unsigned char first = event.buffer[0];
        if (first == 0xF0) {
            sysexBytes = 0;
            sysexSlot = event.size > 6 && event.buffer[3] == 0x02 ? int(event.buffer[5]) : -1;
        } else if (first >= 0x80) {
            sysexSlot = -1; // another message: no SysEx continues
            return;
        }
        if (sysexSlot < 0)
            return;
        sysexBytes += event.size;
        if (event.buffer[event.size - 1] != 0xF7)
            return;
        const std::size_t w = wholes.load(std::memory_order_relaxed);
        if (sysexBytes == 4695 && w < kRoom) {
            wholeSlot[w] = sysexSlot;
            wholes.store(w + 1, std::memory_order_release);
        }
        sysexSlot = -1;
    }
};

// A plain JACK client with one MIDI output standing for a controller keyboard: while it plays,
// its process cycle writes a note on or off every `every` frames, at its own frame, and keeps
// the frame each one went at.
struct JackBankSend::Keyboard : JackOnePort {
    std::uint32_t every = 0;
    std::atomic<bool> playing{false};
    bool started = false;     // the process cycle's own: since playing began
    std::uint32_t next = 0;   // the process cycle's own: the next note's frame
    std::array<std::uint32_t, kNoteRoom> frames{};
    std::atomic<std::size_t> played{0};
    std::size_t first = 0; // the first note of the last send

    ~Keyboard() { close(); }
    bool open(int everyMs)
    {
        if (!openClient("Rir5BenchKeyboard"))
            return false;
        every = std::uint32_t(everyMs) * std::uint32_t(jack_get_sample_rate(client)) / 1000;
        return activate("out", JackPortIsOutput, &Keyboard::process, this);
    }
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<Keyboard *>(arg);
        void *buffer = jack_port_get_buffer(self->port, n);
        jack_midi_clear_buffer(buffer);
        if (!self->playing.load(std::memory_order_acquire)) {
            self->started = false;
            return 0;
        }
        const jack_nframes_t start = jack_last_frame_time(self->client);
        if (!self->started) {
            self->started = true;
            self->next = start;
        }
        while (static_cast<std::int32_t>(self->next - (start + n)) < 0) {
            const std::size_t i = self->played.load(std::memory_order_relaxed);
            if (i >= kNoteRoom)
                break;
            const std::int32_t ahead = static_cast<std::int32_t>(self->next - start);
            const jack_nframes_t offset = ahead > 0 ? jack_nframes_t(ahead) : 0;
            unsigned char bytes[3];
            noteBytes(i, bytes);
            if (jack_midi_event_write(buffer, offset, bytes, 3) != 0)
                break;
            self->frames[i] = start + offset;
            self->played.store(i + 1, std::memory_order_release);
            self->next += self->every;
        }
        return 0;
    }
};

JackBankSend::JackBankSend(int period, bool synchronous, const QStringList &serverOptions)
    : m_server(period, serverOptions, synchronous)
{
}

JackBankSend::~JackBankSend()
{
    TransmitRun::presenter() = nullptr;
    Transmit_Support::clearAll();
    MIDI_Module::setTransport(nullptr);
    Services::resetToDefaults();
    m_editor.reset();
    m_keyboard.reset();
    m_instrument.reset();
}

bool JackBankSend::addKeyboard(int everyMs)
{
    m_keyboard = std::make_unique<Keyboard>();
    if (!m_editor || !m_keyboard->open(everyMs)) {
        m_failure = QStringLiteral("the keyboard's client was not made");
        return false;
    }
    const QString out = MidiTransport::displayName(QString::fromUtf8(jack_port_name(m_keyboard->port)));
    if (!waitFor([&] { return m_editor->openInput(MidiTransport::Input::Keyboard, out); }, 15000)) {
        m_failure = QStringLiteral("the editor's keyboard input did not open: ") + m_editor->lastError();
        return false;
    }
    return true;
}

std::vector<std::uint32_t> JackBankSend::noteLateness() const
{
    std::vector<std::uint32_t> late;
    if (!m_keyboard)
        return late;
    const std::size_t played = m_keyboard->played.load(std::memory_order_acquire);
    for (std::size_t i = m_keyboard->first; i < played; ++i) {
        if (m_instrument->noteArrived[i].load(std::memory_order_acquire))
            late.push_back(m_instrument->noteFrames[i] - m_keyboard->frames[i]); // the frame count wraps
    }
    return late;
}

std::size_t JackBankSend::notesLost() const
{
    if (!m_keyboard)
        return 0;
    const std::size_t played = m_keyboard->played.load(std::memory_order_acquire);
    return played - m_keyboard->first - noteLateness().size();
}

bool JackBankSend::start()
{
    if (!m_server.start()) {
        m_failure = QStringLiteral("no JACK server of its own: ") + m_server.failure();
        return false;
    }
    m_instrument = std::make_unique<Instrument>();
    if (!m_instrument->open()) {
        m_failure = QStringLiteral("the instrument's client was not made");
        return false;
    }
    const QString instrumentIn = MidiTransport::displayName(QString::fromUtf8(jack_port_name(m_instrument->port)));
    m_editor = std::make_unique<JackTransport>(QStringLiteral("Rir5BankSendEditor"));
    MIDI_Module::setTransport(m_editor.get());
    Module_MIDI::ConnectServices();
    Services::instrumentOnLine = [] { return true; }; // the stand-in answers nothing
    if (!m_editor->hasClient() || !waitFor([&] { return m_editor->openOutput(instrumentIn); }, 15000)) {
        m_failure = QStringLiteral("the editor's output did not open: ") + m_editor->lastError();
        return false;
    }
    // A connection just made carries events from the server's next graph change on.
    const QByteArray note = QByteArray::fromHex("903C40");
    if (!waitFor([&] { return m_editor->send(note) && m_instrument->events.load() > 0; }, 15000)) {
        m_failure = QStringLiteral("nothing the editor sent reached the instrument");
        return false;
    }
    Declaration_Module::InitBankMemory();
    return true;
}

bool JackBankSend::send(int intervalMs, const std::function<void()> &meanwhile)
{
    for (int p = 0; p < kPrograms; ++p) {
        QVL_PROGRAM &program = Declaration_Module::RA5_PROG(0, p);
        program.Initialize_Zero();
        program.SetNameA(QByteArray("Paced ") + QByteArray::number(p));
    }
    WinPrgSend_supportModule::TimerSpoolPeriod = intervalMs;
    QString stopped;
    // The bank's own length, each dump's wait for the server to run on time after a late cycle (a
    // busy machine's) and the give-up bound of a dump the server did not take: a run that hangs
    // fails, in a minute at most.
    const int boundMs = kPrograms * (intervalMs + 300 + JackMidiClient::kLateGiveUpMs) + MidiTransport::PacedGiveUpMs + 5000;
    TransmitRun::presenter() = [&stopped, boundMs](TransmitRun &run) {
        run.StartCom_Action();
        waitFor([&run] { return run.isClosed() || run.failed(); }, boundMs);
        if (run.failed())
            stopped = run.status();
    };
    m_first = m_instrument->dumps.load(std::memory_order_acquire);
    m_firstWhole = m_instrument->wholes.load(std::memory_order_acquire);
    m_instrument->lateFirst = m_first;
    m_toldLeft = 0;
    const QMetaObject::Connection told =
        QObject::connect(m_editor.get(), &MidiTransport::pacedLeft, m_editor.get(), [this](quint64) { ++m_toldLeft; });
    m_instrument->intervalFrames = std::uint32_t(std::int64_t(intervalMs) * kRate / 1000);
    if (m_instrument->lateSlot > 0)
        m_instrument->lateArmed.store(true, std::memory_order_release);
    if (m_keyboard) {
        m_keyboard->first = m_keyboard->played.load(std::memory_order_acquire);
        m_keyboard->playing.store(true, std::memory_order_release);
    }
    std::thread side;
    if (meanwhile)
        side = std::thread(meanwhile);
    Transmit_Support::Transmit_One_Bank(0);
    if (side.joinable())
        side.join();
    TransmitRun::presenter() = nullptr;
    QObject::disconnect(told);
    m_instrument->lateArmed.store(false, std::memory_order_release);
    if (m_keyboard) {
        m_keyboard->playing.store(false, std::memory_order_release);
        // The notes played last are on their way through the editor.
        waitFor([this] { return notesLost() == 0; }, 1000);
    }
    if (!stopped.isEmpty()) {
        m_failure = QStringLiteral("the bank send stopped: ") + stopped;
        return false;
    }
    if (!waitFor([this] { return arrived() >= std::size_t(kPrograms); }, 5000)) {
        m_failure = QStringLiteral("%1 of %2 dumps arrived").arg(arrived()).arg(kPrograms);
        return false;
    }
    return true;
}

void JackBankSend::standAfterTheFifthDump()
{
    QDeadlineTimer guard(20000); // against a run that stopped before
    while (arrived() < 5 && !guard.hasExpired())
        QThread::msleep(1);
    QThread::msleep(100);
    m_server.pause(true); // returns once the server stands, 100 ms later
    QThread::msleep(300);
    m_server.pause(false);
}

void JackBankSend::lateBeforeSlot(int slot, int cyclesBefore, int sleepMs)
{
    if (!m_instrument)
        return;
    m_instrument->lateSlot = slot;
    m_instrument->lateCycles = std::uint32_t(cyclesBefore);
    m_instrument->lateMs = sleepMs;
    m_instrument->lateAfterArrival = false;
}

void JackBankSend::lateAfterSlot(int slot, int sleepMs)
{
    if (!m_instrument)
        return;
    m_instrument->lateSlot = slot + 1;
    m_instrument->lateMs = sleepMs;
    m_instrument->lateAfterArrival = true;
}

void JackBankSend::missOneCycleIn(int everyCycles, int sleepUs)
{
    if (!m_instrument)
        return;
    m_instrument->missUs.store(sleepUs, std::memory_order_relaxed);
    m_instrument->missEvery.store(everyCycles, std::memory_order_release);
}

std::vector<int> JackBankSend::wholeSlots() const
{
    std::vector<int> whole;
    if (!m_instrument)
        return whole;
    const std::size_t end = std::min(m_instrument->wholes.load(std::memory_order_acquire), Instrument::kRoom);
    for (std::size_t i = m_firstWhole; i < end; ++i)
        whole.push_back(m_instrument->wholeSlot[i]);
    return whole;
}

QStringList JackBankSend::storedNotArrived(const std::vector<int> &arrived) const
{
    QStringList slots_;
    for (int slot = 0; slot < int(m_toldLeft) && slot < kPrograms; ++slot) {
        if (std::find(arrived.begin(), arrived.end(), slot) == arrived.end())
            slots_.append(QString::number(slot + 1));
    }
    return slots_;
}

std::vector<int> JackBankSend::arrivedSlots() const
{
    std::vector<int> arrivedAt;
    const std::size_t end = m_first + arrived();
    for (std::size_t i = m_first; i < end && i < Instrument::kRoom; ++i)
        arrivedAt.push_back(m_instrument->slotOf[i]);
    return arrivedAt;
}

std::size_t JackBankSend::sysexSoFar() const
{
    return m_instrument ? m_instrument->dumps.load(std::memory_order_acquire) : 0;
}

std::uint32_t JackBankSend::sysexFrame(std::size_t k) const
{
    return m_instrument && k < Instrument::kRoom ? m_instrument->frames[k] : 0;
}

std::uint32_t JackBankSend::frameNow() const
{
    return m_instrument ? jack_frame_time(m_instrument->client) : 0;
}

QString JackBankSend::editorOutput() const
{
    return m_editor ? m_editor->jackClientName() + QStringLiteral(":outport") : QString();
}

QString JackBankSend::instrumentInput() const
{
    return m_instrument ? QString::fromUtf8(jack_port_name(m_instrument->port)) : QString();
}

std::size_t JackBankSend::arrived() const
{
    return m_instrument ? m_instrument->dumps.load(std::memory_order_acquire) - m_first : 0;
}

std::vector<std::uint32_t> JackBankSend::gaps() const
{
    std::vector<std::uint32_t> g;
    const std::size_t end = m_first + arrived();
    for (std::size_t i = m_first + 1; i < end; ++i)
        g.push_back(m_instrument->frames[i] - m_instrument->frames[i - 1]); // the frame count wraps
    return g;
}

QString JackBankSend::gapsText() const
{
    QStringList words;
    for (std::uint32_t g : gaps())
        words.append(QString::number(framesToMs(g), 'f', 3));
    return words.join(QLatin1Char(' '));
}
