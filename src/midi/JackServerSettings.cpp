#include "midi/JackServerSettings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// jackd's options before the driver's (`-d`): those that take a value, and those that take none.
constexpr const char *kShortWithValue = "XIPCLltnpca";
constexpr const char *kShortAlone = "uvshrRSTFmV";
const char *const kLongWithValue[] = {"realtime-priority", "name",   "timeout",     "loopback",
                                      "port-max",          "slave-backend", "internal-client",
                                      "internal-session-file", "clocksource", "autoconnect"};
const char *const kLongAlone[] = {"no-realtime", "realtime", "verbose", "replace-registry",
                                  "silent",      "sync",     "temporary", "version", "no-mlock", "unlock"};

bool listed(const char *const *names, std::size_t count, const std::string &name)
{
    for (std::size_t k = 0; k < count; ++k) {
        if (name == names[k])
            return true;
    }
    return false;
}

bool readMs(const std::string &text, int &ms)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    ms = std::atoi(text.c_str());
    return true;
}

std::string baseName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// JACK's registry of servers: "KCAJ", then 32-bit words (protocol, type, size, the header's length,
// ...), then from byte 24 one entry per server up to the header's length: a 32-bit process id and
// the server's name, "jack-<user id>:<name>:" (the rest zeros).
constexpr std::size_t kTable = 24;
constexpr std::size_t kEntry = 264;
constexpr std::size_t kMostEntries = 64;

std::uint32_t word(const std::string &bytes, std::size_t at)
{
    std::uint32_t w = 0;
    std::memcpy(&w, bytes.data() + at, sizeof w);
    return w;
}

} // namespace

JackServerSettings JackServerSettings::fromCommandLine(const std::vector<std::string> &args, const std::string &serverName)
{
    JackServerSettings unknown;
    if (args.empty())
        return unknown;
    const std::string program = baseName(args[0]);
    if (program != "jackd" && program != "jackdmp")
        return unknown;
    JackServerSettings s;
    std::string name = "default";
    bool driver = false;
    // One option and its value; false for anything jackd would not take before its driver.
    const auto take = [&](const std::string &option, const std::string &value) {
        if (option == "S" || option == "sync")
            s.synchronous = true;
        else if (option == "n" || option == "name")
            name = value;
        else if (option == "t" || option == "timeout")
            return readMs(value, s.clientTimeoutMs);
        return true;
    };
    for (std::size_t k = 1; k < args.size() && !driver; ++k) {
        const std::string &a = args[k];
        if (a.size() < 2 || a[0] != '-')
            return unknown;
        if (a[1] == '-') {
            const std::size_t equals = a.find('=');
            const std::string option = a.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            if (option == "driver") {
                driver = true;
            } else if (listed(kLongAlone, std::size(kLongAlone), option) && equals == std::string::npos) {
                take(option, {});
            } else if (listed(kLongWithValue, std::size(kLongWithValue), option)) {
                std::string value;
                if (equals != std::string::npos)
                    value = a.substr(equals + 1);
                else if (++k < args.size())
                    value = args[k];
                else
                    return unknown;
                if (!take(option, value))
                    return unknown;
            } else {
                return unknown;
            }
            continue;
        }
        // Short options, several in one word, the last may take its value from the rest or the next word.
        for (std::size_t i = 1; i < a.size(); ++i) {
            const char c = a[i];
            const std::string option(1, c);
            if (c == 'd') {
                driver = true;
                break;
            }
            if (std::strchr(kShortAlone, c) != nullptr) {
                take(option, {});
                continue;
            }
            if (std::strchr(kShortWithValue, c) == nullptr)
                return unknown;
            std::string value;
            if (i + 1 < a.size())
                value = a.substr(i + 1);
            else if (++k < args.size())
                value = args[k];
            else
                return unknown;
            if (!take(option, value))
                return unknown;
            break;
        }
    }
    // Without its driver it is no server that runs; another server's line says nothing of ours.
    if (!driver || name != serverName)
        return unknown;
    s.known = true;
    return s;
}

long JackServerSettings::registeredProcess(const std::string &registry, const std::string &serverName, unsigned uid)
{
    std::ifstream in(registry, std::ios::binary);
    if (!in)
        return 0;
    std::string head(kTable, '\0');
    if (!in.read(head.data(), std::streamsize(head.size())) || head.compare(0, 4, "KCAJ") != 0)
        return 0;
    const std::uint32_t headerLength = word(head, 16);
    if (headerLength <= kTable || (headerLength - kTable) / kEntry > kMostEntries)
        return 0;
    const std::string wanted = "jack-" + std::to_string(uid) + ":" + serverName + ":";
    std::string entry(kEntry, '\0');
    for (std::size_t k = 0; k < (headerLength - kTable) / kEntry; ++k) {
        if (!in.read(entry.data(), std::streamsize(entry.size())))
            return 0;
        const std::string name(entry.data() + 4, strnlen(entry.data() + 4, kEntry - 4));
        const auto pid = static_cast<std::int32_t>(word(entry, 0));
        if (name == wanted && pid > 0)
            return pid;
    }
    return 0;
}

JackServerSettings JackServerSettings::ofServer(const std::string &serverName, unsigned uid, const std::string &shmDir,
                                                const std::string &procDir)
{
    const long pid = registeredProcess(shmDir + "/jack-shm-registry", serverName, uid);
    if (pid <= 0)
        return {};
    std::ifstream in(procDir + "/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t from = 0;
    while (from < line.size()) {
        const std::size_t end = line.find('\0', from);
        args.push_back(line.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return fromCommandLine(args, serverName);
}

JackServerSettings JackServerSettings::ofDefaultServer()
{
    const char *named = std::getenv("JACK_DEFAULT_SERVER");
    return ofServer(named != nullptr && *named != '\0' ? named : "default", unsigned(::getuid()));
}
