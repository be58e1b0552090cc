#pragma once
// How the JACK server a client opened on treats a client that falls late, as far as the client can
// know it without asking the server anything: whether the server waits for a late client
// (synchronous, `jackd -S`) or goes on without it, and its client time-out (`jackd -t`, 500 ms
// unless given): how long an asynchronous server goes on without a late client before it looks at
// its clients again (each time it does, it tells an xrun while one is still late).
//
// Read once as a client opens, on the opener's thread (never in a process cycle): JACK's registry
// of the machine's servers (/dev/shm/jack-shm-registry, only read) names the process of this user's
// server of that name, and that process's command line (/proc/<pid>/cmdline) says how it was
// started. Known only when that command line is jackd's own for that very server name and every
// option before the driver's is one jackd takes; otherwise (no registry, another user's or another
// program's server, a server started some other way) nothing is known: the server is not known to
// be synchronous, and its time-out is taken as jackd's default.
#include <string>
#include <vector>

struct JackServerSettings {
    // jackd's client time-out when none is given.
    static constexpr int kDefaultTimeoutMs = 500;

    bool known = false;       // read from the server's own command line
    bool synchronous = false; // known to wait for a late client
    int clientTimeoutMs = kDefaultTimeoutMs;

    // From a command line (`args`, the program first) for the server named `serverName`.
    static JackServerSettings fromCommandLine(const std::vector<std::string> &args, const std::string &serverName);
    // The process JACK's registry (`registry`) gives for user `uid`'s server `serverName`, or 0.
    static long registeredProcess(const std::string &registry, const std::string &serverName, unsigned uid);
    // User `uid`'s server `serverName`, as the registry in `shmDir` and the process table in
    // `procDir` tell it.
    static JackServerSettings ofServer(const std::string &serverName, unsigned uid, const std::string &shmDir = "/dev/shm",
                                       const std::string &procDir = "/proc");
    // The server a client of this process opens on (JACK_DEFAULT_SERVER, else "default").
    static JackServerSettings ofDefaultServer();
};
