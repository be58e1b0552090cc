// How the JACK client learns how its server treats a late client, without a server: a command line
// is read as jackd reads its options, whatever the program is named (every spelling its parser
// takes: options run together, long names, their unambiguous prefixes), and says it only when jackd
// would take all of it for that very server; jackdbus's kept settings say it for a server jackdbus
// started. The time-out follows the server's own rule (the one given when longer than two periods,
// else two periods; 500 ms for a server not realtime given none); anything not read is taken on the
// safe side (not known to wait, a long time-out).
#include "midi/JackServerSettings.h"

#include "midi/JackMidiClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

// Two periods of 256 frames at 48 kHz, as the server counts them.
constexpr std::int64_t kTwoPeriods = 2 * 5333;
constexpr std::int64_t kUnknown = std::int64_t(JackServerSettings::kUnknownTimeoutMs) * 1000;

} // namespace

TEST(JackServerSettings, ACommandLineIsReadAsJackdReadsItWhateverTheProgramIsNamed)
{
    const struct {
        const char *what;
        std::vector<std::string> args;
        bool known;
        bool synchronous;
        std::int64_t timeoutUsecs; // at 256 frames, 48 kHz
    } cases[] = {
        {"as the editor's scripts start it", {"jackd", "-n", "studio", "-S", "-r", "-d", "dummy", "-p", "256"}, true, true, 500000},
        {"realtime unless told -r, no time-out: two periods", {"/usr/bin/jackd", "-n", "studio", "-d", "alsa", "-d", "hw:0"}, true, false, kTwoPeriods},
        {"synchronous realtime, no time-out", {"jackd", "-S", "-R", "-n", "studio", "-d", "dummy"}, true, true, kTwoPeriods},
        {"-r then -R: the last one counts", {"jackd", "-r", "-R", "-n", "studio", "-d", "dummy"}, true, false, kTwoPeriods},
        {"a time-out of 0 on a server not realtime", {"jackd", "-R", "-r", "-t", "0", "-n", "studio", "-d", "dummy"}, true, false, 500000},
        {"a time-out shorter than two periods", {"jackd", "-t", "5", "-n", "studio", "-d", "dummy"}, true, false, kTwoPeriods},
        {"a time-out of its own, flags run together", {"jackdmp", "-rSt2000", "-nstudio", "-dalsa"}, true, true, 2000000},
        {"a copy of jackd under another name", {"/opt/bin/mixserver", "-n", "studio", "-t", "1000", "-d", "dummy"}, true, false, 1000000},
        {"exec -a: any first word", {"audio engine", "-nstudio", "-Sd", "dummy"}, true, true, kTwoPeriods},
        {"--time: a prefix of --timeout alone", {"jackd", "--time", "5000", "-n", "studio", "-d", "dummy"}, true, false, 5000000},
        {"--timeout=", {"jackd", "--timeout=5000", "--name", "studio", "-d", "dummy"}, true, false, 5000000},
        {"--tim= and -t run into its value", {"jackd", "--tim=4000", "-t3000", "-n", "studio", "-d", "dummy"}, true, false, 3000000},
        {"read as atoi reads it", {"jackd", "-t", "800ms", "-n", "studio", "-d", "dummy"}, true, false, 800000},
        {"no number: 0", {"jackd", "-r", "-t", "soon", "-n", "studio", "-d", "dummy"}, true, false, 500000},
        {"long names and prefixes", {"jackd", "--na=studio", "--syn", "--no-r", "--realtime-p", "70", "--aud", "dummy"}, true, true, 500000},
        {"--realtime is a name of its own", {"jackd", "--realtime", "--sync", "--name", "studio", "--audio-driver=dummy"}, true, true, kTwoPeriods},
        {"options that take a value", {"jackd", "-P70", "-p", "2048", "-X", "seq", "-I", "x", "-C", "f", "-a", "A", "-c", "s", "-L", "2", "-n", "studio", "-m", "-u", "-v", "-s", "-T", "-d", "dummy"}, true, false, kTwoPeriods},
        // What follows the driver is the driver's own (its -S is no server option).
        {"the driver's options are its own", {"jackd", "-n", "studio", "-t", "300", "-d", "alsa", "-S", "-t"}, true, false, 300000},
        {"another server's line", {"jackd", "-n", "other", "-S", "-d", "dummy"}, false, false, kUnknown},
        {"no name: the default server", {"jackd", "-S", "-d", "dummy"}, false, false, kUnknown},
        {"an option jackd does not take", {"jackd", "-n", "studio", "-S", "-Q", "-d", "dummy"}, false, false, kUnknown},
        {"one its parser knows but jackd refuses", {"jackd", "-F", "-n", "studio", "-d", "dummy"}, false, false, kUnknown},
        {"--t: --timeout or --temporary", {"jackd", "--t", "5000", "-n", "studio", "-d", "dummy"}, false, false, kUnknown},
        {"--au: --audio-driver or --autoconnect", {"jackd", "-n", "studio", "--au", "dummy"}, false, false, kUnknown},
        {"--driver is no option of jackd's", {"jackd", "-n", "studio", "--driver", "dummy"}, false, false, kUnknown},
        {"--loopback takes no value", {"jackd", "-n", "studio", "--loopback", "-d", "dummy"}, false, false, kUnknown},
        {"a value after a long option that takes none", {"jackd", "--sync=1", "-n", "studio", "-d", "dummy"}, false, false, kUnknown},
        {"a time-out too long to read", {"jackd", "-t", "99999999999", "-n", "studio", "-d", "dummy"}, false, false, kUnknown},
        {"a word that is no option", {"jackd", "now", "-n", "studio", "-d", "dummy"}, false, false, kUnknown},
        {"the options ended", {"jackd", "-n", "studio", "--", "-d", "dummy"}, false, false, kUnknown},
        {"a value missing", {"jackd", "-d", "dummy", "-n"}, false, false, kUnknown},
        {"no driver", {"jackd", "-n", "studio", "-S"}, false, false, kUnknown},
        {"-t takes the next word, whatever it is", {"jackd", "-n", "studio", "-t", "-d", "dummy"}, false, false, kUnknown},
        {"jackdbus's line", {"jackdbus", "auto"}, false, false, kUnknown},
        {"nothing", {}, false, false, kUnknown},
    };
    for (const auto &c : cases) {
        const JackServerSettings s = JackServerSettings::fromCommandLine(c.args, "studio");
        EXPECT_EQ(s.known, c.known) << c.what;
        EXPECT_EQ(s.synchronous, c.synchronous) << c.what;
        EXPECT_EQ(s.clientTimeoutUsecs(256, 48000), c.timeoutUsecs) << c.what;
    }
    EXPECT_TRUE(JackServerSettings::fromCommandLine({"jackd", "-S", "-d", "dummy"}, "default").synchronous)
        << "a server started without a name is the default one";
}

// The server's rule over periods: the time-out given when longer than two periods, else two; none
// given and not realtime, 500 ms (measured: -S -R waited 57, 108 and 429 ms, twenty periods, at
// -p 128, 256 and 1024; -S -r the whole 600 ms stall; -S -t 100, 1 s).
TEST(JackServerSettings, TheTimeOutFollowsThePeriodWhereNoneLongerIsGiven)
{
    JackServerSettings realtime;
    realtime.known = true;
    EXPECT_EQ(realtime.clientTimeoutUsecs(128, 48000), 2 * 2666);
    EXPECT_EQ(realtime.clientTimeoutUsecs(1024, 48000), 2 * 21333);
    JackServerSettings given = realtime;
    given.timeoutMs = 20;
    EXPECT_EQ(given.clientTimeoutUsecs(256, 48000), 20000);
    EXPECT_EQ(given.clientTimeoutUsecs(1024, 48000), 2 * 21333) << "two periods when they are longer";
    JackServerSettings notRealtime = realtime;
    notRealtime.realtime = false;
    EXPECT_EQ(notRealtime.clientTimeoutUsecs(1024, 48000), 500000);
    EXPECT_EQ(JackServerSettings{}.clientTimeoutUsecs(256, 48000), kUnknown) << "not known: the safe side";
}

// What the client makes of a synchronous server's stand, with the time-out read from its command
// line: a realtime `jackd -S` given none stands twenty periods for a late client, then goes on
// without it (the stands measured here: 56.7 ms at -p 128, 108.0 ms at -p 256, 428.7 ms at -p
// 1024), and such a stand begins a wait for the late client; a busy machine's stand of a few
// milliseconds does not, nor does any stand shorter than ten time-outs of a server given -r.
TEST(JackServerSettings, ASynchronousServersStandAsLongAsItsWaitForALateClientBeginsAWait)
{
    const std::vector<std::string> realtime{"jackd", "-S", "-n", "studio", "-d", "dummy"};
    const std::vector<std::string> notRealtime{"jackd", "-S", "-r", "-n", "studio", "-d", "dummy"};
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::uint32_t period;
        float delayed;
        bool waits;
    } cases[] = {
        {"realtime, -p 128, its wait", realtime, 128, 56722, true},
        {"realtime, -p 256, its wait", realtime, 256, 107977, true},
        {"realtime, -p 1024, its wait", realtime, 1024, 428743, true},
        {"realtime, -p 256, a busy machine's stand", realtime, 256, 13062, false},
        {"realtime, -p 1024, a stand of ten periods", realtime, 1024, 213000, false},
        {"not realtime, -p 256, a stand of 600 ms", notRealtime, 256, 600000, false},
        {"not realtime, -p 256, its wait", notRealtime, 256, 5000300, true},
    };
    for (const auto &c : cases) {
        const JackServerSettings s = JackServerSettings::fromCommandLine(c.args, "studio");
        ASSERT_TRUE(s.known && s.synchronous) << c.what;
        JackMidiClient::XrunKind kind(0.0f, true, s.clientTimeoutUsecs(c.period, 48000));
        EXPECT_EQ(kind.told(c.delayed, 0, 100000).waits, c.waits) << c.what;
    }
}

// jackdbus's kept settings: the engine's name, sync, realtime and client-timeout; what is not set
// there is the server's default.
TEST(JackServerSettings, JackdbusSettingsSayWhetherItsServerWaitsAndHowLong)
{
    const auto conf = [](const std::string &engine) {
        return "<?xml version=\"1.0\"?>\n<!-- JACK settings -->\n<jack>\n <engine>\n" + engine
             + " </engine>\n <drivers>\n  <driver name=\"dummy\">\n   <option name=\"period\">256</option>\n"
               "  </driver>\n </drivers>\n</jack>\n";
    };
    const struct {
        const char *what;
        std::string xml;
        bool known;
        bool synchronous;
        std::int64_t timeoutUsecs;
    } cases[] = {
        {"client-timeout 5000",
         conf("  <option name=\"driver\">dummy</option>\n  <option name=\"name\">studio</option>\n"
              "  <option name=\"client-timeout\">5000</option>\n"),
         true, false, 5000000},
        {"synchronous, not realtime, no time-out",
         conf("  <option name=\"name\">studio</option>\n  <option name=\"realtime\">false</option>\n"
              "  <option name=\"sync\">true</option>\n"),
         true, true, 500000},
        {"realtime by default", conf("  <option name=\"name\">studio</option>\n  <option name=\"sync\">true</option>\n"),
         true, true, kTwoPeriods},
        {"another server's", conf("  <option name=\"name\">other</option>\n"), false, false, kUnknown},
        {"the default server's", conf(""), false, false, kUnknown},
        {"a value not read", conf("  <option name=\"name\">studio</option>\n  <option name=\"sync\">yes</option>\n"), false,
         false, kUnknown},
        {"cut short", conf("  <option name=\"name\">studio</option>\n").substr(0, 60), false, false, kUnknown},
    };
    for (const auto &c : cases) {
        const JackServerSettings s = JackServerSettings::fromJackdbusSettings(c.xml, "studio");
        EXPECT_EQ(s.known, c.known) << c.what;
        EXPECT_EQ(s.synchronous, c.synchronous) << c.what;
        EXPECT_EQ(s.clientTimeoutUsecs(256, 48000), c.timeoutUsecs) << c.what;
    }
}

namespace {

// A registry of servers as JACK lays it out: "KCAJ", four words, the header's length, a word,
// then one entry of 264 bytes per server (a process id and "jack-<uid>:<name>:").
QByteArray registry(const std::vector<std::pair<std::int32_t, std::string>> &servers, int entries = 8)
{
    QByteArray bytes(24 + entries * 264, '\0');
    std::memcpy(bytes.data(), "KCAJ", 4);
    const std::uint32_t headerLength = 24 + std::uint32_t(entries) * 264;
    std::memcpy(bytes.data() + 16, &headerLength, 4);
    for (std::size_t k = 0; k < servers.size(); ++k) {
        char *entry = bytes.data() + 24 + k * 264;
        std::memcpy(entry, &servers[k].first, 4);
        std::memcpy(entry + 4, servers[k].second.data(), servers[k].second.size());
    }
    return bytes;
}

// A command line as /proc/<pid>/cmdline holds it: each word ended by a zero byte.
QByteArray commandLine(const std::vector<std::string> &args)
{
    QByteArray bytes;
    for (const std::string &a : args)
        bytes.append(a.data(), qsizetype(a.size())).append('\0');
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The process the registry gives for this user's server of the name, and its command line (read
// whatever its program is named), or for jackdbus the settings it keeps, unless saved after it
// started the server; a server of the same name of another user, a process that is not there, or a
// registry that is not one, tell nothing.
TEST(JackServerSettings, TheRegistryNamesTheServersProcessWhoseCommandLineOrSettingsSayTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string shm = dir.filePath(QStringLiteral("shm")).toStdString();
    const std::string config = dir.filePath(QStringLiteral("config")).toStdString();
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/42/cmdline")), commandLine({"jackd", "-n", "studio", "-S", "-d", "dummy"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/41/cmdline")), commandLine({"jackd", "-n", "other", "-d", "dummy"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/44/cmdline")),
                          commandLine({"mixer", "-nstudio", "--time", "5000", "-d", "dummy"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/45/cmdline")), commandLine({"/usr/bin/jackdbus", "auto"})));
    // Servers given no -n: named by the JACK_DEFAULT_SERVER they were started with.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/46/cmdline")), commandLine({"jackd", "-S", "-t", "3000", "-d", "dummy"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/46/environ")),
                          commandLine({"HOME=/home/u", "JACK_DEFAULT_SERVER=studio", "LANG=C"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/47/cmdline")), commandLine({"jackd", "-S", "-d", "dummy"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/47/environ")), commandLine({"JACK_DEFAULT_SERVER=other"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/48/cmdline")), commandLine({"jackd", "-S", "-d", "dummy"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/49/cmdline")), commandLine({"jackd", "-n", "studio", "-d", "dummy"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/49/environ")), commandLine({"JACK_DEFAULT_SERVER=other"})));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("config/jack/conf.xml")),
                          "<jack>\n <engine>\n  <option name=\"name\">studio</option>\n  <option name=\"sync\">true</option>\n"
                          "  <option name=\"client-timeout\">5000</option>\n </engine>\n</jack>\n"));
    // The server's socket, made as it started.
    const QString socket = dir.filePath(QStringLiteral("shm/jack_studio_7_0"));
    ASSERT_TRUE(writeFile(socket, {}));
    const auto setTime = [](const std::string &path, std::time_t when) {
        const struct utimbuf times{when, when};
        return ::utime(path.c_str(), &times) == 0;
    };
    const std::time_t started = 1700000000;
    const struct {
        const char *what;
        QByteArray registry;
        std::time_t settingsSaved;
        bool known;
        bool synchronous;
        std::int64_t timeoutUsecs;
    } cases[] = {
        {"this user's server", registry({{41, "jack-7:other:"}, {42, "jack-7:studio:"}}), started, true, true, kTwoPeriods},
        {"a copy of jackd under another name", registry({{44, "jack-7:studio:"}}), started, true, false, 5000000},
        {"jackdbus, its settings saved as it started the server", registry({{45, "jack-7:studio:"}}), started + 1, true, true, 5000000},
        {"jackdbus, its settings saved since", registry({{45, "jack-7:studio:"}}), started + 60, false, false, kUnknown},
        {"another user's of that name", registry({{42, "jack-8:studio:"}}), started, false, false, kUnknown},
        {"its process gone", registry({{43, "jack-7:studio:"}}), started, false, false, kUnknown},
        {"named only in the environment it began with", registry({{46, "jack-7:studio:"}}), started, true, true, 3000000},
        {"its environment names another server", registry({{47, "jack-7:studio:"}}), started, false, false, kUnknown},
        {"no -n and no environment read: the default one", registry({{48, "jack-7:studio:"}}), started, false, false, kUnknown},
        {"-n over the environment", registry({{49, "jack-7:studio:"}}), started, true, false, kTwoPeriods},
        {"not a registry", QByteArray(2136, 'x'), started, false, false, kUnknown},
        {"a header that does not fit", registry({{42, "jack-7:studio:"}}, 5000), started, false, false, kUnknown},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("shm/jack-shm-registry")), c.registry));
        ASSERT_TRUE(setTime(socket.toStdString(), started));
        ASSERT_TRUE(setTime(config + "/jack/conf.xml", c.settingsSaved));
        const JackServerSettings s =
            JackServerSettings::ofServer("studio", 7, shm, dir.filePath(QStringLiteral("proc")).toStdString(), config);
        EXPECT_EQ(s.known, c.known) << c.what;
        EXPECT_EQ(s.synchronous, c.synchronous) << c.what;
        EXPECT_EQ(s.clientTimeoutUsecs(256, 48000), c.timeoutUsecs) << c.what;
    }
    EXPECT_FALSE(JackServerSettings::ofServer("studio", 7, dir.filePath(QStringLiteral("none")).toStdString()).known)
        << "no registry";
}
