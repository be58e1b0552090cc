#pragma once
// The main of a benchmark program that needs a Qt application object (an event loop, widgets):
// the application is made first, with the arguments Qt takes, then Google Benchmark reads the rest.
#include <benchmark/benchmark.h>

template <class Application>
int runBenchmarks(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
