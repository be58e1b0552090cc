#pragma once
// A plain JACK client of a test with one MIDI port and a process callback of the test's own: the
// stand-ins (instruments, keyboards, feeders, stampers) that read or write the wire raw, beneath
// the editor's own JACK code. Whoever derives from it calls close() first in its own destructor,
// so that the callback never runs while the members it reads are going.
#include <jack/jack.h>
#include <jack/midiport.h>

struct JackOnePort {
    jack_client_t *client = nullptr;
    jack_port_t *port = nullptr;

    JackOnePort() = default;
    JackOnePort(const JackOnePort &) = delete;
    JackOnePort &operator=(const JackOnePort &) = delete;
    ~JackOnePort() { close(); }

    // A client named `name` on the running server (never one started for it).
    bool openClient(const char *name)
    {
        jack_status_t status{};
        client = jack_client_open(name, JackNoStartServer, &status);
        return client != nullptr;
    }
    // Its MIDI port `portName` (JackPortIsInput or JackPortIsOutput), then the client active with
    // `process(frames, arg)` each cycle.
    bool activate(const char *portName, unsigned long direction, JackProcessCallback process, void *arg)
    {
        port = jack_port_register(client, portName, JACK_DEFAULT_MIDI_TYPE, direction, 0);
        jack_set_process_callback(client, process, arg);
        return port != nullptr && jack_activate(client) == 0;
    }
    void close()
    {
        if (client != nullptr)
            jack_client_close(client);
        client = nullptr;
    }
};
