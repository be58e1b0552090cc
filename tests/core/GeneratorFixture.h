#pragma once
// Shared set-up of the generator tests: the program-model fixture (catalogue, hooks recorded,
// a data folder per test) plus an engine whose random source is seeded, parents in two bank
// slots, and helpers to read bytes of the children and morph steps.
#include "core/CoreFixture.h"
#include "core/GeneratParClass.h"
#include "core/MorpherModule.h"
#include "params/Ror_2_Module.h"

#include <memory>

// A random source that answers from a script and counts its draws; past the script it
// answers the low end of the range.
class ScriptedRandom : public GeneratorRandom
{
public:
    explicit ScriptedRandom(std::vector<int> answers, int *draws)
        : m_answers(std::move(answers))
        , m_draws(draws)
    {
    }
    int between(int low, int high) override
    {
        const size_t n = size_t((*m_draws)++);
        const int v = n < m_answers.size() ? m_answers[n] : low;
        return qBound(low, v, high);
    }

private:
    std::vector<int> m_answers;
    int *m_draws;
};

class GeneratorTest : public CoreTest
{
protected:
    static constexpr int BankA = 3, ProgA = 4, BankB = 7, ProgB = 9;
    // Bytes the parameter list never names (besides 35 and 39, which follow their values).
    static constexpr int UnlistedBytes[] = {0, 29, 41, 49, 57, 74, 91, 92, 100, 104, 155, 179, 188, 189, 500, 909, 4095};

    void SetUp() override
    {
        CoreTest::SetUp();
        engine = std::make_unique<GeneratParClass>();
        seed(1234);
        parentA() = patterned(11);
        parentB() = patterned(42);
        for (auto &p : MorpherModule::Morphers)
            p = QVL_PROGRAM();
    }

    void seed(quint32 s)
    {
        engine->randomFactory = [s] { return std::make_unique<SeededGeneratorRandom>(s); };
    }
    void script(std::vector<int> answers)
    {
        draws = 0;
        engine->randomFactory = [this, answers] { return std::make_unique<ScriptedRandom>(answers, &draws); };
    }

    QVL_PROGRAM &parentA() { return Declaration_Module::RA5_PROG(BankA, ProgA); }
    QVL_PROGRAM &parentB() { return Declaration_Module::RA5_PROG(BankB, ProgB); }
    void breed(int mode) { engine->Generate_P3(mode, BankA, ProgA, BankB, ProgB); }
    static int kid(int i, int byte) { return Declaration_Module::MW_Kid.at(size_t(i)).byteAt(byte); }
    static int step(int i, int byte) { return MorpherModule::Morphers.at(size_t(i)).byteAt(byte); }
    // List index of a parameter number (-1 when not listed).
    int entryOf(int parameter) const
    {
        for (int k = 0; k <= engine->GenPar_Count; ++k)
            if (engine->GenPar_Inx[size_t(k)] == parameter)
                return k;
        return -1;
    }
    void excludeAll()
    {
        for (int k = 0; k <= engine->GenPar_Count; ++k)
            engine->set_ParFilter(k, true);
    }

    std::unique_ptr<GeneratParClass> engine;
    int draws = 0;
};
