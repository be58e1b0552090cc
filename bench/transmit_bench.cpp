// The pacing of a bank transmission over JACK: 16 program dumps sent into one bank at the
// default interval of 250 ms, through the editor's whole send path (the transmit run, the program
// dump, the JACK transport and its process cycle, which places each dump at its frame), to a JACK
// client standing for the instrument, which stamps each dump with the frame it arrived at.
// Reported, from those frames: the smallest and the mean gap between two dumps, and the whole
// bank (first dump to last) over what the protocol asks for (15 intervals), as counters; the
// bank's time as the benchmark's time. The argument is the server's period in frames at 48 kHz (a
// dummy server of the bench's own, started for each argument): the spacing must not follow it.
//   build/bin/transmit_bench [--benchmark_filter=...]
#include "support/JackBankSend.h"
#include "transfer/TransmitRun.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>
#include <vector>

namespace {

constexpr int kInterval = TransmitRun::IntervalDefault;

void BM_BankSendPacingOverJack(benchmark::State &state)
{
    const int period = int(state.range(0));
    JackBankSend bank(period);
    if (!bank.start()) {
        state.SkipWithError(qPrintable(bank.failure()));
        return;
    }
    std::vector<std::uint32_t> gaps;
    std::uint64_t spanned = 0; // frames from each bank's first dump to its last, all banks
    int banks = 0;
    for (auto _ : state) {
        if (!bank.send(kInterval)) {
            state.SkipWithError(qPrintable(bank.failure()));
            break;
        }
        const std::vector<std::uint32_t> g = bank.gaps();
        gaps.insert(gaps.end(), g.begin(), g.end());
        spanned += std::accumulate(g.begin(), g.end(), std::uint64_t(0));
        ++banks;
        const double seconds = std::accumulate(g.begin(), g.end(), 0.0) / JackBankSend::kRate;
        state.SetIterationTime(seconds);
    }
    if (gaps.empty())
        return;
    const double protocol = double(JackBankSend::kPrograms - 1) * kInterval;
    const double bankMs = JackBankSend::framesToMs(double(spanned)) / banks;
    state.counters["interval_ms"] = kInterval;
    state.counters["period_ms"] = JackBankSend::framesToMs(period);
    state.counters["gap_min_ms"] = JackBankSend::framesToMs(*std::min_element(gaps.begin(), gaps.end()));
    state.counters["gap_mean_ms"] = JackBankSend::framesToMs(double(spanned) / double(gaps.size()));
    state.counters["gap_max_ms"] = JackBankSend::framesToMs(*std::max_element(gaps.begin(), gaps.end()));
    state.counters["bank_over_protocol"] = bankMs / protocol;
}
BENCHMARK(BM_BankSendPacingOverJack)->Arg(256)->Arg(1024)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
