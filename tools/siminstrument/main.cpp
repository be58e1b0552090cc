// rir5-sim: the simulated instrument as a program. It opens the ports "RIR5:SOUND" (input) and
// "RIR5:KBD/KNOB" (output) and answers until it is stopped.
//   --module        answer the device inquiry as the module (default: keyboard)
//   --late <ms>     answer requests that much later
//   --silent        never answer
//   --damaged       answer with a damaged message (one byte missing)
//   --os <a.b>      OS version in the identity reply (default 1.5)
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rir5-sim"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Answer as the module."));
    const QCommandLineOption late(QStringLiteral("late"), QStringLiteral("Answer late by <ms>."), QStringLiteral("ms"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption damaged(QStringLiteral("damaged"), QStringLiteral("Answer with damaged messages."));
    const QCommandLineOption os(QStringLiteral("os"), QStringLiteral("OS version a.b."), QStringLiteral("version"));
    parser.addOptions({module, late, silent, damaged, os});
    parser.process(app);

    SimInstrument instrument(parser.isSet(module) ? SimInstrument::Model::Module : SimInstrument::Model::Keyboard);
    if (parser.isSet(silent))
        instrument.setAnswer(SimInstrument::Answer::Silent);
    else if (parser.isSet(damaged))
        instrument.setAnswer(SimInstrument::Answer::Damaged);
    else if (parser.isSet(late))
        instrument.setAnswer(SimInstrument::Answer::Late, parser.value(late).toInt());
    if (parser.isSet(os)) {
        const QStringList parts = parser.value(os).split(QLatin1Char('.'));
        instrument.setOsVersion(parts.value(0).toInt(), parts.value(1).toInt());
    }
    SimMidiPorts ports(&instrument);
    if (!ports.isOpen()) {
        std::fprintf(stderr, "rir5-sim: no MIDI service: %s\n", qPrintable(ports.error()));
        return 1;
    }
    std::fprintf(stdout, "rir5-sim: ports %s:%s and %s:%s open\n", SimMidiPorts::kClient, SimMidiPorts::kInputPort,
                 SimMidiPorts::kClient, SimMidiPorts::kOutputPort);
    std::fflush(stdout);
    return app.exec();
}
