#pragma once
// How the JACK server a client opened on treats a client that falls late, as far as the client can
// know it without asking the server anything: whether the server waits for a late client
// (synchronous, `jackd -S`) or goes on without it, and its client time-out: how long an
// asynchronous server goes on without a late client before it looks at its clients again (each
// time it does, it tells an xrun while one is still late); a synchronous one stands for ten of
// them at most before it goes on without the client.
//
// The server's own rule for the time-out (measured with jackd 1.9.21): the one given (`-t`,
// jackdbus's client-timeout) when it is longer than two periods; else two periods, except on a
// server that does not run realtime and was given none (or 0), which takes 500 ms. jackd runs
// realtime unless told `-r`, so a plain `jackd -S` waits only twenty periods for a late client
// (107 ms at 256 frames, 48 kHz).
//
// Read once as a client opens, on the opener's thread (never in a process cycle): JACK's registry
// of the machine's servers (/dev/shm/jack-shm-registry, only read) names the process of this user's
// server of that name, and that process's command line (/proc/<pid>/cmdline) says how it was
// started: read as jackd reads it (every spelling its option parser takes, whatever the program
// is named; a server given no name takes the JACK_DEFAULT_SERVER of the environment it began
// with), or, for jackdbus, the settings it keeps for its user ($XDG_CONFIG_HOME/jack/conf.xml).
// Where that cannot be read (no registry entry, a command line jackd would not take, another
// program's server, settings changed since the server started) nothing is known, and the client
// takes the safe side: not known to wait for a late client, and a long time-out
// (kUnknownTimeoutMs), so that no dump is taken as arrived while a receiver may still be late.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct JackServerSettings {
    // The time-out a server that does not run realtime takes when none is given.
    static constexpr int kDefaultTimeoutMs = 500;
    // The time-out taken for a server whose settings are not known: the longest that servers are
    // given in practice (jackdbus's settings offer up to 5 s).
    static constexpr int kUnknownTimeoutMs = 5000;
    // jackdbus saves its settings as it starts a server; saved later than this after the server
    // began, they may no longer be the running server's.
    static constexpr int kSettingsSavedAtStartS = 5;

    bool known = false;       // read from the server's command line or jackdbus's settings
    bool synchronous = false; // known to wait for a late client
    bool realtime = true;     // the server's realtime setting (jackd's default)
    int timeoutMs = 0;        // the time-out as given (0: none)

    // The server's client time-out while its period is `frames` at `rate` frames a second, in
    // microseconds; kUnknownTimeoutMs when not known.
    std::int64_t clientTimeoutUsecs(std::uint32_t frames, std::uint32_t rate) const;

    // From a command line (`args`, the program first) for the server named `serverName`: known
    // when jackd would take every option before its driver and the line names that server (with
    // no -n, the server is `unnamed`: the JACK_DEFAULT_SERVER jackd was started with, if any).
    static JackServerSettings fromCommandLine(const std::vector<std::string> &args, const std::string &serverName,
                                              const std::string &unnamed = "default");
    // From jackdbus's settings file (`xml`, its text) for the server named `serverName`.
    static JackServerSettings fromJackdbusSettings(const std::string &xml, const std::string &serverName);
    // The process JACK's registry (`registry`) gives for user `uid`'s server `serverName`, or 0.
    static long registeredProcess(const std::string &registry, const std::string &serverName, unsigned uid);
    // User `uid`'s server `serverName`, as the registry in `shmDir` and the process table in
    // `procDir` tell it; `configDir`: where jackdbus keeps its settings (empty: its process's
    // $XDG_CONFIG_HOME, else ~/.config of its user).
    static JackServerSettings ofServer(const std::string &serverName, unsigned uid, const std::string &shmDir = "/dev/shm",
                                       const std::string &procDir = "/proc", const std::string &configDir = {});
    // The server a client of this process opens on (JACK_DEFAULT_SERVER, else "default").
    static JackServerSettings ofDefaultServer();

    // Tests: the folder ofDefaultServer reads JACK's registry from (null: /dev/shm); an empty one
    // stands for a server that cannot be read (one with no entry there, as another build's).
    static inline std::atomic<const char *> registryDirForTests{nullptr};
};
