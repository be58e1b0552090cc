// How the JACK client learns how its server treats a late client, without a server: a command line
// says it only when it is jackd's own for that very server, with nothing on it that jackd would not
// take before its driver (anything else is not known: not known to wait, jackd's default
// time-out); JACK's registry of servers names the server's process by user and name.
#include "midi/JackServerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(JackServerSettings, OnlyJackdsOwnCommandLineForTheServerSaysWhetherItWaitsAndHowLong)
{
    constexpr int kDefault = JackServerSettings::kDefaultTimeoutMs;
    const struct {
        const char *what;
        std::vector<std::string> args;
        bool known;
        bool synchronous;
        int timeoutMs;
    } cases[] = {
        {"as the editor's scripts start it", {"jackd", "-n", "studio", "-S", "-r", "-d", "dummy", "-p", "256"}, true, true, kDefault},
        {"without -S", {"/usr/bin/jackd", "-n", "studio", "-d", "alsa", "-d", "hw:0"}, true, false, kDefault},
        {"a time-out of its own, flags run together", {"jackdmp", "-rSt2000", "-nstudio", "-dalsa"}, true, true, 2000},
        {"long options", {"jackd", "--name=studio", "--sync", "--timeout", "800", "--realtime-priority", "70", "--driver", "dummy"}, true, true, 800},
        // What follows the driver is the driver's own (its -S is no server option).
        {"the driver's options are its own", {"jackd", "-n", "studio", "-t", "300", "-d", "alsa", "-S", "-t"}, true, false, 300},
        {"another server's line", {"jackd", "-n", "other", "-S", "-d", "dummy"}, false, false, kDefault},
        {"no name: the default server", {"jackd", "-S", "-d", "dummy"}, false, false, kDefault},
        {"an option jackd does not take", {"jackd", "-n", "studio", "-S", "-Q", "-d", "dummy"}, false, false, kDefault},
        {"a time-out that is no number", {"jackd", "-n", "studio", "-S", "-t", "soon", "-d", "dummy"}, false, false, kDefault},
        {"no driver", {"jackd", "-n", "studio", "-S"}, false, false, kDefault},
        {"another program", {"jackdbus", "auto"}, false, false, kDefault},
        {"nothing", {}, false, false, kDefault},
    };
    for (const auto &c : cases) {
        const JackServerSettings s = JackServerSettings::fromCommandLine(c.args, "studio");
        EXPECT_EQ(s.known, c.known) << c.what;
        EXPECT_EQ(s.synchronous, c.synchronous) << c.what;
        EXPECT_EQ(s.clientTimeoutMs, c.timeoutMs) << c.what;
    }
    EXPECT_TRUE(JackServerSettings::fromCommandLine({"jackd", "-S", "-d", "dummy"}, "default").synchronous)
        << "a server started without a name is the default one";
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

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The process the registry gives for this user's server of the name, and its command line; a
// server of the same name of another user, a process that is not there, or a registry that is
// not one, tell nothing.
TEST(JackServerSettings, TheRegistryNamesTheServersProcessWhoseCommandLineSaysTheRest)
{
    const struct {
        const char *what;
        QByteArray registry;
        bool known;
        bool synchronous;
    } cases[] = {
        {"this user's server", registry({{41, "jack-7:other:"}, {42, "jack-7:studio:"}}), true, true},
        {"another user's of that name", registry({{42, "jack-8:studio:"}}), false, false},
        {"its process gone", registry({{43, "jack-7:studio:"}}), false, false},
        {"not a registry", QByteArray(2136, 'x'), false, false},
        {"a header that does not fit", registry({{42, "jack-7:studio:"}}, 5000), false, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray line("jackd\0-n\0studio\0-S\0-d\0dummy\0", 29);
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/42/cmdline")), line));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("proc/41/cmdline")), QByteArray("jackd\0-n\0other\0-d\0dummy\0", 25)));
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("shm/jack-shm-registry")), c.registry));
        const JackServerSettings s = JackServerSettings::ofServer("studio", 7, dir.filePath(QStringLiteral("shm")).toStdString(),
                                                                  dir.filePath(QStringLiteral("proc")).toStdString());
        EXPECT_EQ(s.known, c.known) << c.what;
        EXPECT_EQ(s.synchronous, c.synchronous) << c.what;
    }
    EXPECT_FALSE(JackServerSettings::ofServer("studio", 7, dir.filePath(QStringLiteral("none")).toStdString()).known)
        << "no registry";
}
