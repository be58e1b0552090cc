#pragma once
// The random source of one breeding: uniform integers within an inclusive range. Breeding takes
// a fresh source per call from its engine's factory, so a test can hand in a seeded or scripted
// source and get the same children every time.
#include <QRandomGenerator>
#include <functional>
#include <memory>

class GeneratorRandom
{
public:
    virtual ~GeneratorRandom() = default;
    // A uniformly drawn integer from low to high, both included (low <= high).
    virtual int between(int low, int high) = 0;
};

// Qt's generator with a given seed; the default factory seeds it from the system.
class SeededGeneratorRandom : public GeneratorRandom
{
public:
    explicit SeededGeneratorRandom(quint32 seed)
        : m_rng(seed)
    {
    }
    int between(int low, int high) override { return int(m_rng.bounded(qint64(low), qint64(high) + 1)); }

private:
    QRandomGenerator m_rng;
};

using GeneratorRandomFactory = std::function<std::unique_ptr<GeneratorRandom>()>;
