/*
 * Checks program bytes against the limits in the catalogue's parameter rows. The rows are folded
 * once, on first use, into a table with one range per byte, and of() and inRanges() then look
 * bytes up in it. Bytes past SeqEnd are not checked.
 */
#include "library/ProgramRanges.h"

#include "params/CatalogueRows.h"

#include <algorithm>
#include <array>

namespace ProgramRanges {

namespace {

using Table = std::array<Range, ProgramLayout::SeqEnd + 1>;

const Table &table()
{
    static const Table ranges = [] {
        Table t;
        std::array<bool, ProgramLayout::SeqEnd + 1> bounded{};
        // Rows that share a byte are merged: 0..10 and then 5..20 give 0..20. The first row has to
        // replace the default 0..255 instead of widening it, so bounded records which bytes have
        // had a row.
        const auto bound = [&](qint64 n, qint64 min, qint64 max) {
            // A maximum of 1023 gives 1023 >> 8 = 3, so byte n + 1 gets 0..3, and this row leaves
            // byte n unbounded.
            if (max > 255) { // a two-byte value: its high byte
                ++n;
                min = 0;
                max >>= 8;
            }
            if (n < 0 || n >= qint64(t.size()))
                return;
            const auto at = size_t(n);
            const int lo = int(std::clamp<qint64>(min, 0, 255));
            const int hi = int(std::clamp<qint64>(max, 0, 255));
            t[at] = bounded[at] ? Range{std::min(t[at].min, lo), std::max(t[at].max, hi)} : Range{lo, hi};
            bounded[at] = true;
        };
        using namespace CatalogueRows;
        for (const std::span<const ParRow> &rows : {Osc, Glide, XMod, Filter, Overdrive, LfoKeyboard, LfoModule, Arp,
                                                    Effect, Reverb, Clock, Modulation, Envelope, Unison, Lcd, Misc}) {
            for (const ParRow &row : rows)
                bound(row.no, row.min, row.max);
        }
        for (const SeqRow &block : Sequencer) {
            for (qint64 k = 0; k < block.count; ++k)
                bound(block.first + k, block.min, block.max);
        }
        return t;
    }();
    return ranges;
}

} // namespace

Range of(int n)
{
    return n >= 0 && n <= ProgramLayout::SeqEnd ? table()[size_t(n)] : Range{};
}

bool inRanges(const char *program, int from, int to)
{
    const Table &ranges = table();
    for (int n = std::max(from, 0); n <= to && n <= ProgramLayout::SeqEnd; ++n) {
        // Where char is signed, a byte of 200 would read as -56 without the cast and fall below
        // the minimum.
        const int value = static_cast<unsigned char>(program[n]);
        if (value < ranges[size_t(n)].min || value > ranges[size_t(n)].max)
            return false;
    }
    return true;
}

bool programInRanges(const char *program)
{
    return inRanges(program, 0, ProgramLayout::SeqEnd);
}

} // namespace ProgramRanges
