#include "midi/JackServerSettings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// jackd's options before its driver, as its option parser (getopt_long) takes them. Short ones:
// those that take a value (from the rest of the word or the next word) and those that take none;
// `d` names the driver, after which every word is the driver's. jackd's parser also knows -F, -l
// and -h, but jackd runs no server with them (it refuses the first two, and prints its help).
constexpr const char *kShortWithValue = "XIPLtnpCac";
constexpr const char *kShortAlone = "uvsrRSTm";

// Long ones, in jackd's order, each standing for a short one. A long option may be shortened to
// any prefix that names one option alone (or several of the same kind, the first then); an exact
// name wins. `taken`: jackd runs a server with it (`--replace-registry` is refused, and
// `--loopback`, which takes no value, makes jackd read one that is not there).
struct LongOption {
    const char *name;
    bool value;
    char shortName;
    bool taken;
};
constexpr LongOption kLong[] = {
    {"clock-source", true, 'c', true},     {"internal-session-file", true, 'C', true},
    {"loopback-driver", true, 'L', true},  {"audio-driver", true, 'd', true},
    {"midi-driver", true, 'X', true},      {"internal-client", true, 'I', true},
    {"verbose", false, 'v', true},         {"help", false, 'h', false},
    {"port-max", true, 'p', true},         {"no-mlock", false, 'm', true},
    {"name", true, 'n', true},             {"unlock", false, 'u', true},
    {"realtime", false, 'R', true},        {"no-realtime", false, 'r', true},
    {"replace-registry", false, '\0', false}, {"loopback", false, 'L', false},
    {"realtime-priority", true, 'P', true}, {"timeout", true, 't', true},
    {"temporary", false, 'T', true},       {"silent", false, 's', true},
    {"sync", false, 'S', true},            {"autoconnect", true, 'a', true},
};

// The long option `word` names (without its dashes and value), or null: none, or ambiguous.
const LongOption *longOption(const std::string &word)
{
    const LongOption *found = nullptr;
    bool ambiguous = false;
    for (const LongOption &o : kLong) {
        if (word == o.name)
            return &o;
        if (std::strncmp(o.name, word.c_str(), word.size()) != 0)
            continue;
        if (found == nullptr)
            found = &o;
        else if (found->value != o.value || found->shortName != o.shortName)
            ambiguous = true;
    }
    return ambiguous || word.empty() ? nullptr : found;
}

// A number as jackd reads it (atoi: leading blanks, a sign, the digits up to anything else, 0
// for none); false for one too long to be read the same way everywhere.
bool readNumber(const std::string &text, int &value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long n = 0;
    for (int digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (++digits > 9)
            return false;
        n = n * 10 + (text[i] - '0');
    }
    value = int(negative ? -n : n);
    return true;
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

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file of words each ended by a zero byte (a command line, an environment).
std::vector<std::string> words(const std::string &bytes)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\0', from);
        out.push_back(bytes.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return out;
}

// The name a server started with no -n takes: the JACK_DEFAULT_SERVER of the environment process
// `pid` began with (even empty), else "default", as jackd reads it.
std::string unnamedServerName(const std::string &procDir, long pid)
{
    const std::string key = "JACK_DEFAULT_SERVER=";
    for (const std::string &w : words(readFile(procDir + "/" + std::to_string(pid) + "/environ")))
        if (w.rfind(key, 0) == 0)
            return w.substr(key.size());
    return "default";
}

// Where jackdbus process `pid` keeps its settings: its $XDG_CONFIG_HOME, else ~/.config of its
// $HOME or of its user.
std::string jackdbusConfigDir(const std::string &procDir, long pid)
{
    const std::string proc = procDir + "/" + std::to_string(pid);
    std::string home;
    for (const std::string &w : words(readFile(proc + "/environ"))) {
        if (w.rfind("XDG_CONFIG_HOME=", 0) == 0 && w.size() > 16)
            return w.substr(16);
        if (w.rfind("HOME=", 0) == 0)
            home = w.substr(5);
    }
    if (home.empty()) {
        struct stat st {};
        if (::stat(proc.c_str(), &st) != 0)
            return {};
        struct passwd pw {};
        struct passwd *found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(st.st_uid, &pw, buffer, sizeof buffer, &found) != 0 || found == nullptr || pw.pw_dir == nullptr)
            return {};
        home = pw.pw_dir;
    }
    return home.empty() ? std::string() : home + "/.config";
}

} // namespace

std::int64_t JackServerSettings::clientTimeoutUsecs(std::uint32_t frames, std::uint32_t rate) const
{
    if (!known)
        return std::int64_t(kUnknownTimeoutMs) * 1000;
    // The server's period in microseconds, as it counts it.
    const std::int64_t period = rate > 0 ? std::int64_t(1000000.0f / float(rate) * float(frames)) : 0;
    const int given = !realtime && timeoutMs == 0 ? kDefaultTimeoutMs : timeoutMs;
    const std::int64_t usecs = std::int64_t(given) * 1000;
    return given > 0 && usecs > 2 * period ? usecs : 2 * period;
}

JackServerSettings JackServerSettings::fromCommandLine(const std::vector<std::string> &args, const std::string &serverName,
                                                       const std::string &unnamed)
{
    JackServerSettings unknown;
    JackServerSettings s;
    std::string name = unnamed;
    bool driver = false;
    // One option (by its short name) and its value.
    const auto take = [&](char option, const std::string &value) {
        switch (option) {
        case 'S': s.synchronous = true; break;
        case 'R': s.realtime = true; break;
        case 'r': s.realtime = false; break;
        case 'n': name = value; break;
        case 't': return readNumber(value, s.timeoutMs);
        case 'd': driver = true; break;
        default: break;
        }
        return true;
    };
    for (std::size_t k = 1; k < args.size() && !driver; ++k) {
        const std::string &a = args[k];
        // A word that is no option, and "--" (the end of the options), leave jackd without a
        // driver or refused.
        if (a.size() < 2 || a[0] != '-' || a == "--")
            return unknown;
        if (a[1] == '-') {
            const std::size_t equals = a.find('=');
            const LongOption *o = longOption(a.substr(2, equals == std::string::npos ? std::string::npos : equals - 2));
            if (o == nullptr || !o->taken || (!o->value && equals != std::string::npos))
                return unknown;
            std::string value;
            if (o->value) {
                if (equals != std::string::npos)
                    value = a.substr(equals + 1);
                else if (++k < args.size())
                    value = args[k];
                else
                    return unknown;
            }
            if (!take(o->shortName, value))
                return unknown;
            continue;
        }
        // Short options, several in one word; one that takes a value takes the rest of the word, or
        // the next word.
        for (std::size_t i = 1; i < a.size(); ++i) {
            const char c = a[i];
            if (std::strchr(kShortAlone, c) != nullptr) {
                take(c, {});
                continue;
            }
            if (c != 'd' && std::strchr(kShortWithValue, c) == nullptr)
                return unknown;
            std::string value;
            if (i + 1 < a.size())
                value = a.substr(i + 1);
            else if (++k < args.size())
                value = args[k];
            else
                return unknown;
            if (!take(c, value))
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

JackServerSettings JackServerSettings::fromJackdbusSettings(const std::string &xml, const std::string &serverName)
{
    JackServerSettings unknown;
    const std::size_t root = xml.find("<jack>");
    if (root == std::string::npos || xml.find("</jack>", root) == std::string::npos)
        return unknown;
    JackServerSettings s;
    std::string name = "default";
    // The engine's options: <option name="...">value</option>; none set is the server's default.
    const std::size_t engine = xml.find("<engine>", root);
    const std::size_t end = engine == std::string::npos ? engine : xml.find("</engine>", engine);
    if (engine != std::string::npos && end == std::string::npos)
        return unknown;
    const std::string opening = "<option name=\"";
    for (std::size_t at = engine == std::string::npos ? end : xml.find(opening, engine); at < end;
         at = xml.find(opening, at + 1)) {
        const std::size_t nameEnd = xml.find("\">", at + opening.size());
        const std::size_t valueEnd = nameEnd == std::string::npos ? nameEnd : xml.find("</option>", nameEnd);
        if (valueEnd == std::string::npos || valueEnd > end)
            return unknown;
        const std::string option = xml.substr(at + opening.size(), nameEnd - at - opening.size());
        const std::string value = xml.substr(nameEnd + 2, valueEnd - nameEnd - 2);
        const bool flag = value == "true";
        if (value.find('&') != std::string::npos || value.find('<') != std::string::npos)
            return unknown;
        if (option == "name") {
            name = value;
        } else if (option == "client-timeout") {
            if (value.empty() || !readNumber(value, s.timeoutMs))
                return unknown;
        } else if (option == "sync" || option == "realtime") {
            if (!flag && value != "false")
                return unknown;
            (option == "sync" ? s.synchronous : s.realtime) = flag;
        }
    }
    if (name != serverName)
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
                                                const std::string &procDir, const std::string &configDir)
{
    const long pid = registeredProcess(shmDir + "/jack-shm-registry", serverName, uid);
    if (pid <= 0)
        return {};
    // Whatever the program is named (a copy of jackd under another name, `exec -a`), a line jackd
    // takes is read as jackd reads it.
    const std::vector<std::string> args = words(readFile(procDir + "/" + std::to_string(pid) + "/cmdline"));
    const JackServerSettings s = fromCommandLine(args, serverName, unnamedServerName(procDir, pid));
    if (s.known || args.size() != 2 || args[1] != "auto")
        return s;
    // jackdbus ("jackdbus auto") starts the server with the settings it keeps, which it saves as
    // it starts it: saved again later, they may have changed since (they count from the next
    // start), and are not taken.
    const std::string dir = configDir.empty() ? jackdbusConfigDir(procDir, pid) : configDir;
    if (dir.empty())
        return {};
    const std::string file = dir + "/jack/conf.xml";
    struct stat settings {};
    struct stat socket {};
    const std::string serverSocket = shmDir + "/jack_" + serverName + "_" + std::to_string(uid) + "_0";
    if (::stat(file.c_str(), &settings) != 0 || ::stat(serverSocket.c_str(), &socket) != 0
        || settings.st_mtime > socket.st_mtime + kSettingsSavedAtStartS)
        return {};
    return fromJackdbusSettings(readFile(file), serverName);
}

JackServerSettings JackServerSettings::ofDefaultServer()
{
    const char *named = std::getenv("JACK_DEFAULT_SERVER");
    const char *registryDir = registryDirForTests.load();
    return ofServer(named != nullptr && *named != '\0' ? named : "default", unsigned(::getuid()),
                    registryDir != nullptr ? registryDir : "/dev/shm");
}
