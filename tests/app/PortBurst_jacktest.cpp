// A burst of port flaps over JACK, as a loose cable or a flaky interface makes them: the
// instrument's input port ("RIR5:SOUND") goes and comes again 20 times in about a second while the
// editor runs with its notices wired as in the program (AppWiring). Each burst opens one notice
// box, however many times the port went (the box counts them), and once the burst is over with
// the port there the editor is connected to it again and on line within 2 s.
//
// The instrument is a plain JACK client of the test's own, "RIR5" with the ports "SOUND" and
// "KBD/KNOB", whose messages a SimInstrument answers on the main thread; its SOUND port alone is
// unregistered and registered again. The window is busy a moment now and then during the burst,
// so that some flaps fall between two of the editor's looks, the last one always: the port gone
// and there again at one look, with the back-off of failed connects grown long meanwhile.
// RIR5_BURSTS sets how many bursts one run makes (3 by default; the measurement runs 20).
#include "AppWiring.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "params/Ror_2_Module.h"
#include "siminstrument/SimInstrument.h"
#include "support/JackProbe.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

namespace {

constexpr int kFlaps = 20;
constexpr int kBurstMs = 1000;  // the 20 flaps take about this long
constexpr int kOnLineMs = 2000; // the editor is on line again this long after the burst at most
constexpr int kGuardMs = 15000; // against a hang only
constexpr int kBusyEveryMs = 40; // the window busy this often during a burst,
constexpr int kBusyMs = 15;      // this long
// The back-off's wait before a failed connect is tried again, grown long (as a few failed connects
// make it): nothing that brings the port back may wait for it.
constexpr int kGrownLookAgainMs = 4000;

// The instrument on a JACK client of its own whose SOUND port can go and come again. The process
// cycle hands what arrives on SOUND to the main thread through a ring buffer and writes what the
// SimInstrument transmits on KBD/KNOB (a long message in pieces, one per cycle).
class FlappingInstrument
{
public:
    FlappingInstrument()
    {
        m_in = jack_ringbuffer_create(1 << 16);
        m_out = jack_ringbuffer_create(1 << 16);
        jack_status_t status{};
        m_client = jack_client_open("RIR5", static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status);
        if (m_client == nullptr)
            return;
        m_sound = jack_port_register(m_client, "SOUND", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_knob = jack_port_register(m_client, "KBD/KNOB", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(m_client, &FlappingInstrument::process, this);
        if (m_sound.load() == nullptr || m_knob == nullptr || jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
            return;
        }
        QObject::connect(&m_instrument, &SimInstrument::transmit, &m_instrument, [this](const QByteArray &m) {
            const auto size = static_cast<std::uint32_t>(m.size());
            if (jack_ringbuffer_write_space(m_out) < sizeof size + size)
                return;
            jack_ringbuffer_write(m_out, reinterpret_cast<const char *>(&size), sizeof size);
            jack_ringbuffer_write(m_out, m.constData(), size);
        });
        m_drain.setInterval(2);
        QObject::connect(&m_drain, &QTimer::timeout, &m_instrument, [this] { drain(); });
        m_drain.start();
    }
    ~FlappingInstrument()
    {
        if (m_flapper.joinable())
            m_flapper.join();
        if (m_client != nullptr)
            jack_client_close(m_client);
        jack_ringbuffer_free(m_in);
        jack_ringbuffer_free(m_out);
    }
    FlappingInstrument(const FlappingInstrument &) = delete;
    FlappingInstrument &operator=(const FlappingInstrument &) = delete;

    bool open() const { return m_client != nullptr; }
    // Whether the SOUND port is there and connected (to the editor's output).
    bool soundConnected() const
    {
        jack_port_t *p = m_sound.load();
        return p != nullptr && jack_port_connected(p) > 0;
    }
    int inquiries() const { return m_inquiries; }

    // The port goes and comes again `flaps` times over `ms`, on a thread of its own; the last time
    // while the window is held (holdWindow), so that the editor hears of both in one look.
    void flap(int flaps, int ms)
    {
        if (m_flapper.joinable())
            m_flapper.join();
        m_flapping = true;
        m_flapper = std::thread([this, flaps, ms] {
            // Each flap's two halves drawn apart (the same draws in every run): a port back for a
            // moment only, or gone for a moment only, as a loose contact makes them.
            std::mt19937 draw(m_seed++);
            const int each = ms * 1000 / flaps;
            std::uniform_int_distribution<int> gone(each / 20, each - each / 20);
            for (int i = 0; i < flaps; ++i) {
                const bool last = i == flaps - 1;
                if (last) {
                    m_holdWanted = true;
                    for (int wait = 0; wait < 2000 && !m_windowHeld; ++wait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                const int away = gone(draw);
                jack_port_t *p = m_sound.exchange(nullptr);
                // A cycle under way with it ends before it goes.
                const std::uint64_t cycles = m_cycles.load();
                while (m_cycles.load() < cycles + 2)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                jack_port_unregister(m_client, p);
                std::this_thread::sleep_for(std::chrono::microseconds(last ? 0 : away));
                m_sound = jack_port_register(m_client, "SOUND", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
                if (last) {
                    // The server's notices of both reach the editor's client meanwhile.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    m_holdWanted = false;
                } else {
                    std::this_thread::sleep_for(std::chrono::microseconds(each - away));
                }
            }
            m_flapping = false;
        });
    }
    // On the main thread, as a timer's action: the window busy a moment now and then during the
    // burst (as the boxes' own drawing makes it), and held while the last flap goes.
    void holdWindow()
    {
        if (!m_flapping)
            return;
        if (m_holdWanted) {
            m_windowHeld = true;
            while (m_holdWanted)
                QThread::msleep(1);
            m_windowHeld = false;
            return;
        }
        if (!m_sinceBusy.isValid() || m_sinceBusy.elapsed() >= kBusyEveryMs) {
            QThread::msleep(kBusyMs);
            m_sinceBusy.start();
        }
    }
    bool flapping() const { return m_flapping.load(); }

private:
    static int process(jack_nframes_t frames, void *arg)
    {
        auto *self = static_cast<FlappingInstrument *>(arg);
        if (jack_port_t *sound = self->m_sound.load()) {
            void *buffer = jack_port_get_buffer(sound, frames);
            const jack_nframes_t count = jack_midi_get_event_count(buffer);
            for (jack_nframes_t e = 0; e < count; ++e) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
                    continue;
                const auto size = static_cast<std::uint32_t>(event.size);
                if (jack_ringbuffer_write_space(self->m_in) < sizeof size + size)
                    continue;
                jack_ringbuffer_write(self->m_in, reinterpret_cast<const char *>(&size), sizeof size);
                jack_ringbuffer_write(self->m_in, reinterpret_cast<const char *>(event.buffer), size);
            }
        }
        void *out = jack_port_get_buffer(self->m_knob, frames);
        jack_midi_clear_buffer(out);
        if (self->m_pending == 0 && jack_ringbuffer_read_space(self->m_out) >= sizeof(std::uint32_t)) {
            std::uint32_t size = 0;
            jack_ringbuffer_read(self->m_out, reinterpret_cast<char *>(&size), sizeof size);
            self->m_pending = std::min<std::size_t>(size, sizeof self->m_message);
            self->m_sent = 0;
            jack_ringbuffer_read(self->m_out, reinterpret_cast<char *>(self->m_message), self->m_pending);
        }
        if (self->m_sent < self->m_pending) {
            const std::size_t piece = std::min(self->m_pending - self->m_sent, jack_midi_max_event_size(out));
            if (piece > 0 && jack_midi_event_write(out, 0, self->m_message + self->m_sent, piece) == 0)
                self->m_sent += piece;
            if (self->m_sent >= self->m_pending)
                self->m_pending = self->m_sent = 0;
        }
        self->m_cycles.fetch_add(1);
        return 0;
    }

    // What arrived, joined into whole messages for the instrument.
    void drain()
    {
        std::uint32_t size = 0;
        while (jack_ringbuffer_read_space(m_in) >= sizeof size) {
            jack_ringbuffer_peek(m_in, reinterpret_cast<char *>(&size), sizeof size);
            if (jack_ringbuffer_read_space(m_in) < sizeof size + size)
                return;
            jack_ringbuffer_read_advance(m_in, sizeof size);
            QByteArray bytes(int(size), '\0');
            jack_ringbuffer_read(m_in, bytes.data(), size);
            if (quint8(bytes.at(0)) == 0xF0)
                m_joined.clear();
            if (quint8(bytes.at(0)) == 0xF0 || !m_joined.isEmpty()) {
                m_joined += bytes;
                if (quint8(m_joined.back()) != 0xF7)
                    continue;
                bytes = std::exchange(m_joined, QByteArray());
            }
            if (bytes.startsWith(QByteArray::fromHex("F07E7F0601")))
                ++m_inquiries;
            m_instrument.receive(bytes);
        }
    }

    SimInstrument m_instrument;
    jack_client_t *m_client = nullptr;
    std::atomic<jack_port_t *> m_sound{nullptr};
    jack_port_t *m_knob = nullptr;
    jack_ringbuffer_t *m_in = nullptr;
    jack_ringbuffer_t *m_out = nullptr;
    unsigned char m_message[8192];
    std::size_t m_pending = 0, m_sent = 0; // the process cycle's own
    std::atomic<std::uint64_t> m_cycles{0};
    std::atomic<bool> m_flapping{false};
    std::thread m_flapper;
    unsigned m_seed = 1;
    std::atomic<bool> m_holdWanted{false}, m_windowHeld{false};
    QElapsedTimer m_sinceBusy;
    QTimer m_drain;
    QByteArray m_joined;
    int m_inquiries = 0;
};

// Every message box shown, and how many were up at once at most.
class BoxWatch : public QObject
{
public:
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    void restart()
    {
        m_shown.clear();
        m_texts.clear();
        m_most = 0;
    }
    int shown() const { return int(m_shown.size()); }
    int mostAtOnce() const { return m_most; }
    QStringList texts() const { return m_texts; }

    static QList<QMessageBox *> visible()
    {
        QList<QMessageBox *> boxes;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                boxes << box;
        }
        return boxes;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched); box && !m_shown.contains(box)) {
                m_shown.insert(box);
                m_texts << box->text();
                m_most = std::max(m_most, int(visible().size()));
            }
        }
        return false;
    }

private:
    QSet<QObject *> m_shown;
    QStringList m_texts;
    int m_most = 0;
};

int burstsToRun()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("RIR5_BURSTS", &ok);
    return ok && n > 0 ? n : 3;
}

} // namespace

class PortBurstJackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString problem = JackProbe::serverProblem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("port-burst")).toLocal8Bit());
    }

    // Bursts of 20 flaps in about a second, each followed by a quiet stretch with the port there:
    // one box per burst (its text the port's loss, counted), and the editor connected to the port
    // and on line within 2 s of the burst's end.
    void eachBurstOpensOneBoxAndEndsOnLine()
    {
        FlappingInstrument instrument;
        QVERIFY2(instrument.open(), "the stand-in instrument could not open its client");

        AppWiring::connectAll();
        Ror_2_Module::Load_P12_Parameters();
        QVERIFY(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
        Module_MIDI::readSettings = [] {};
        Module_MIDI::writeSettings = [] { return true; };
        Module_MIDI::makeTransport = [] { return new JackTransport(QStringLiteral("Rir5PortBurst")); };
        MIDI_Module::setTransport(nullptr);
        N_o_t_e_s::reset();
        Module_MIDI::MIDI_INITIALIZE();
        auto *editor = qobject_cast<JackTransport *>(MIDI_Module::transport());
        QVERIFY(editor);
        QTRY_VERIFY2_WITH_TIMEOUT(N_o_t_e_s::ON_LINE && instrument.soundConnected(), "the instrument never answered",
                                  kGuardMs);
        JackTransport::lookAgainFirstMsForTests = kGrownLookAgainMs;

        BoxWatch boxes;
        const int bursts = burstsToRun();
        int oneBox = 0, onLineInTime = 0;
        QStringList faults;
        for (int burst = 1; burst <= bursts; ++burst) {
            boxes.restart();
            // What follows runs from timers: a box's own event loop runs them while it waits.
            QElapsedTimer sinceEnd;
            qint64 onLineAfter = -1;
            bool done = false;
            QString answeredText;
            const auto connectedOnLine = [&] {
                return !instrument.flapping() && N_o_t_e_s::ON_LINE && !editor->isLost() && !editor->outputWaiting()
                       && instrument.soundConnected();
            };
            QTimer watch;
            watch.setInterval(5);
            connect(&watch, &QTimer::timeout, this, [&] {
                if (instrument.flapping())
                    return;
                if (!sinceEnd.isValid())
                    sinceEnd.start();
                if (onLineAfter < 0 && connectedOnLine())
                    onLineAfter = sinceEnd.elapsed();
                // Watched past the bound, so that a box due late is counted too; then answered.
                if (sinceEnd.elapsed() < kOnLineMs + 500)
                    return;
                if (QMessageBox *box = QApplication::activeModalWidget() ? qobject_cast<QMessageBox *>(
                                                                                QApplication::activeModalWidget())
                                                                          : nullptr) {
                    answeredText = box->text();
                    QTest::keyClick(box, Qt::Key_Return);
                    return;
                }
                if (BoxWatch::visible().isEmpty())
                    done = true;
            });
            watch.start();
            QTimer busy;
            busy.setInterval(5);
            connect(&busy, &QTimer::timeout, this, [&] { instrument.holdWindow(); });
            busy.start();
            instrument.flap(kFlaps, kBurstMs);
            QTRY_VERIFY_WITH_TIMEOUT(done, kGuardMs + kBurstMs);
            watch.stop();
            // The one box says the port's loss and how many times it came.
            if (boxes.shown() == 1 && answeredText.startsWith(QStringLiteral("The MIDI port RIR5:SOUND has gone"))
                && answeredText.contains(QStringLiteral(" times)")))
                ++oneBox;
            else
                faults << QStringLiteral("burst %1: %2 boxes (%3 at once), the first: %4; the last answered: %5")
                              .arg(burst)
                              .arg(boxes.shown())
                              .arg(boxes.mostAtOnce())
                              .arg(boxes.texts().isEmpty() ? QString() : boxes.texts().constFirst(), answeredText);
            qInfo("burst %d: %d boxes (%s), on line after %lld ms", burst, boxes.shown(), qPrintable(answeredText),
                  onLineAfter);
            if (onLineAfter >= 0 && onLineAfter <= kOnLineMs)
                ++onLineInTime;
            else
                faults << QStringLiteral("burst %1: on line %2 ms after its end (lost %3, waiting %4, connected %5, on "
                                         "line %6)")
                              .arg(burst)
                              .arg(onLineAfter)
                              .arg(editor->isLost())
                              .arg(editor->outputWaiting())
                              .arg(instrument.soundConnected())
                              .arg(N_o_t_e_s::ON_LINE);
            // Quiet between bursts: on line again before the next one, however late.
            QTRY_VERIFY_WITH_TIMEOUT(connectedOnLine(), kGuardMs);
        }
        qInfo("bursts %d: one box in %d, on line within %d ms in %d", bursts, oneBox, kOnLineMs, onLineInTime);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(oneBox, bursts);
        QCOMPARE(onLineInTime, bursts);
        JackTransport::lookAgainFirstMsForTests = 0;
        MIDI_Module::setTransport(nullptr);
        delete editor;
    }
};

QTEST_MAIN(PortBurstJackTest)
#include "PortBurst_jacktest.moc"
