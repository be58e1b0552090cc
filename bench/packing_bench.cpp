// How long packing and unpacking a program takes: a bank transfer packs 16 programs per bank and
// the all-banks file 512, so this sits on the path of every bulk transfer.
#include "core/ZUV_Zip.h"

#include <benchmark/benchmark.h>
#include <QByteArray>
#include <random>

namespace {

QByteArray randomProgram()
{
    std::mt19937 rng(5);
    QByteArray data(ZUV_Zip::kProgramSize, '\0');
    for (char &c : data)
        c = char(rng() & 0xFF);
    return data;
}

void BM_PackProgram(benchmark::State &state)
{
    const QByteArray program = randomProgram();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZUV_Zip::PackData(program));
    state.SetBytesProcessed(state.iterations() * ZUV_Zip::kProgramSize);
}
BENCHMARK(BM_PackProgram);

void BM_UnpackProgram(benchmark::State &state)
{
    const QByteArray packed = ZUV_Zip::PackData(randomProgram());
    for (auto _ : state)
        benchmark::DoNotOptimize(ZUV_Zip::UnPackRaw(packed));
    state.SetBytesProcessed(state.iterations() * ZUV_Zip::kPackedSize);
}
BENCHMARK(BM_UnpackProgram);

} // namespace
