#include "support/JackBankSend.h"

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
#include <array>
#include <atomic>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <thread>

namespace {

bool waitFor(const std::function<bool()> &done, int guardMs)
{
    QDeadlineTimer guard(guardMs);
    while (!done() && !guard.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

} // namespace

// A plain JACK client with one MIDI input: its process cycle stamps the start of every SysEx
// message (a program dump; nothing else the editor sends starts with F0) with its frame, and
// counts every event.
struct JackBankSend::Instrument {
    static constexpr std::size_t kRoom = 4096;
    jack_client_t *client = nullptr;
    jack_port_t *port = nullptr;
    std::array<std::uint32_t, kRoom> frames{};
    std::atomic<std::size_t> dumps{0};
    std::atomic<std::size_t> events{0};

    ~Instrument()
    {
        if (client != nullptr)
            jack_client_close(client);
    }
    bool open()
    {
        jack_status_t status{};
        client = jack_client_open("Rir5StampingInstrument", JackNoStartServer, &status);
        if (client == nullptr)
            return false;
        port = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &Instrument::process, this);
        return port != nullptr && jack_activate(client) == 0;
    }
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<Instrument *>(arg);
        void *buffer = jack_port_get_buffer(self->port, n);
        const jack_nframes_t cycleStart = jack_last_frame_time(self->client);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t e = 0; e < count; ++e) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
                continue;
            self->events.fetch_add(1, std::memory_order_relaxed);
            const std::size_t i = self->dumps.load(std::memory_order_relaxed);
            if (event.buffer[0] == 0xF0 && i < kRoom) {
                self->frames[i] = cycleStart + event.time;
                self->dumps.store(i + 1, std::memory_order_release);
            }
        }
        return 0;
    }
};

JackBankSend::JackBankSend(int period)
    : m_server(period)
{
}

JackBankSend::~JackBankSend()
{
    TransmitRun::presenter() = nullptr;
    Transmit_Support::clearAll();
    MIDI_Module::setTransport(nullptr);
    Services::resetToDefaults();
    m_editor.reset();
    m_instrument.reset();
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
    TransmitRun::presenter() = [&stopped](TransmitRun &run) {
        run.StartCom_Action();
        waitFor([&run] { return run.isClosed() || run.failed(); }, 60000);
        if (run.failed())
            stopped = run.status();
    };
    m_first = m_instrument->dumps.load(std::memory_order_acquire);
    std::thread side;
    if (meanwhile)
        side = std::thread(meanwhile);
    Transmit_Support::Transmit_One_Bank(0);
    if (side.joinable())
        side.join();
    TransmitRun::presenter() = nullptr;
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
