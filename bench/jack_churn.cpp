// Another JACK client that churns the graph as fast as it can, for bench/churn_quit.sh: it
// registers MIDI ports of distinct names (sources and destinations by turns), connects each to a
// port of the client named on the command line and cuts it, renames every seventh, and
// unregisters it; every fortieth stays until its standard input ends. Prints "done <microseconds
// of the system clock>" as the last one is handled. Not a test: it loads.
//   rir5-jack-churn <ports> [client whose ports it connects to]
#include <jack/jack.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 4000;
    const std::string peer = argc > 2 ? argv[2] : "Rir5Editor";
    jack_status_t status{};
    jack_client_t *c = jack_client_open("Rir5Churn", JackNoStartServer, &status);
    if (c == nullptr || jack_activate(c) != 0) {
        std::fprintf(stderr, "no JACK client\n");
        return 1;
    }
    const std::string in = peer + ":inport";
    const std::string out = peer + ":outport";
    for (int k = 0; k < count; ++k) {
        const bool source = k % 2 == 0;
        const std::string name = "p" + std::to_string(k);
        jack_port_t *p =
            jack_port_register(c, name.c_str(), JACK_DEFAULT_MIDI_TYPE, source ? JackPortIsOutput : JackPortIsInput, 0);
        if (p == nullptr)
            continue;
        const std::string full = jack_port_name(p);
        const std::string from = source ? full : out;
        const std::string to = source ? in : full;
        jack_connect(c, from.c_str(), to.c_str());
        if (k % 7 == 0)
            jack_port_rename(c, p, (name + "r").c_str());
        jack_disconnect(c, source ? jack_port_name(p) : out.c_str(), source ? in.c_str() : jack_port_name(p));
        if (k % 40 != 0)
            jack_port_unregister(c, p);
    }
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::printf("done %lld\n", static_cast<long long>(now));
    std::fflush(stdout);
    // The ports kept stay until its standard input ends (or gives a line).
    std::getchar();
    jack_client_close(c);
    return 0;
}
