// A bank transmission over JACK, timed where the instrument hears it: a JACK client standing for
// the instrument stamps each program dump with the frame it arrived at. However the server's
// period falls, and when the server stalls in the middle of the bank, no dump follows the one
// before it by less than the interval, counted in frames.
#include "support/JackBankSend.h"

#include "transfer/TransmitRun.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(TransmitJack, NoDumpFollowsTheOneBeforeItSoonerThanTheIntervalAtTheInstrument)
{
    constexpr int interval = TransmitRun::IntervalDefault;
    constexpr std::uint32_t least = std::uint32_t(interval) * JackBankSend::kRate / 1000;
    const struct {
        const char *name;
        int period;
        bool stall;
    } cases[] = {
        {"-p 1024", 1024, false},
        {"-p 256", 256, false},
        {"-p 1024, the server stopped 400 ms after the fifth dump", 1024, true},
        {"-p 256, the server stopped 400 ms after the fifth dump", 256, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JackBankSend bank(c.period);
        ASSERT_TRUE(bank.start()) << qPrintable(bank.failure());
        const auto stall = [&bank] { bank.standAfterTheFifthDump(); };
        ASSERT_TRUE(bank.send(interval, c.stall ? std::function<void()>(stall) : nullptr))
            << qPrintable(bank.failure());
        const std::vector<std::uint32_t> gaps = bank.gaps();
        ASSERT_EQ(gaps.size(), std::size_t(JackBankSend::kPrograms - 1));
        QStringList early;
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            if (gaps[i] < least)
                early.append(QStringLiteral("dump %1 after %2 frames").arg(i + 2).arg(gaps[i]));
        }
        EXPECT_TRUE(early.isEmpty()) << early.size() << " of " << gaps.size() << " gaps under " << least
                                     << " frames: " << qPrintable(early.join(QStringLiteral(", ")))
                                     << "\nevery gap (ms): " << qPrintable(bank.gapsText());
    }
}
