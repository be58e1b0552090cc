// The text form of the settings files: numbers, switches and line splitting.
#include "prefs/SettingsText.h"

#include <gtest/gtest.h>
#include <limits>

using namespace SettingsText;

TEST(SettingsText, LeadingNumberTakesTheLeadingDecimalTruncatedTowardZero)
{
    struct Case {
        const char *line;
        // An empty optional means the line has no leading number at all, which differs from a 0
        // that was read.
        std::optional<int> expected;
    };
    // A digit must come before the point: "-0.5" reads as 0, but ".5" has none there and gives no
    // number. Values beyond the int range stop at its nearest limit instead of wrapping.
    const Case cases[] = {
        {"12", 12},
        {"12.9", 12},
        {"12abc", 12},
        {"-3.7", -3},
        {"-0.5", 0},
        {"+5", 5},
        {"  7", 7},
        {"007", 7},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"99999999999999999999", std::numeric_limits<int>::max()},
        {"-99999999999999999999", std::numeric_limits<int>::min()},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {".5", std::nullopt},
        {"on", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.line)), c.expected);
        // This form cannot tell "abc" from "-0.5": both give 0.
        EXPECT_EQ(numberOrZero(QString::fromUtf8(c.line)), c.expected.value_or(0));
    }
}

TEST(SettingsText, SwitchesAreReadInAnyCaseAndWrittenLowerCase)
{
    for (const char *on : {"on", "ON", "On", " on "})
        EXPECT_TRUE(isOn(QString::fromUtf8(on))) << on;
    for (const char *off : {"off", "OFF", "Off"})
        EXPECT_TRUE(isOff(QString::fromUtf8(off))) << off;
    // Text that is neither switch word fails both checks, so isOff is not the opposite of isOn and
    // a caller has a third case to handle.
    for (const char *neither : {"", "o", "onn", "1", "true"}) {
        EXPECT_FALSE(isOn(QString::fromUtf8(neither))) << neither;
        EXPECT_FALSE(isOff(QString::fromUtf8(neither))) << neither;
    }
    EXPECT_EQ(switchText(true), "on");
    EXPECT_EQ(switchText(false), "off");
}

TEST(SettingsText, SplitLinesFollowsTheLineEndsOfTheFile)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {""}},                      // an empty file is one empty line
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},                  // a final line end starts no further line
        {"a\n\n", {"a", ""}},
        {"a\r\nb\r\n", {"a", "b"}},      // "\r\n" read too
        {"a\rb\n", {"a\rb"}},            // a lone "\r" is text
        {"\xEF\xBB\xBF" "5\n", {"5"}},   // a byte-order mark is not part of line 0
        {"\xC3\xA9t\xC3\xA9\n", {QStringLiteral("\u00E9t\u00E9")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const std::optional<QStringList> lines = splitLines(c.bytes, NoLineLimit);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST(SettingsText, SplitLinesRefusesMoreLinesThanItsCapacity)
{
    // The capacity is inclusive, and the final line end adds no fourth line.
    EXPECT_TRUE(splitLines("1\n2\n3\n", 3));
    EXPECT_FALSE(splitLines("1\n2\n3\n4\n", 3));
    // An empty line counts too: the second "\n" in a row ends a fourth line.
    EXPECT_FALSE(splitLines("1\n2\n3\n\n", 3));
    EXPECT_EQ(splitLines("1\n2\n3\n4\n", NoLineLimit)->size(), 4);
}

TEST(SettingsText, JoinAndSplitAreInverse)
{
    const QStringList lines = {"0", "", "name with  spaces", "-12", "\u00FCber", ""};
    // The last, empty line still gets its own "\n", or splitting would lose it. The literal is
    // broken before "ber" because a hex escape would take in the "b" and "e" as further digits.
    EXPECT_EQ(joinLines(lines), QByteArray("0\n\nname with  spaces\n-12\n\xC3\xBC" "ber\n\n"));
    EXPECT_EQ(splitLines(joinLines(lines), NoLineLimit), lines);
    // A line that starts with U+FEFF keeps it, the first line too.
    const QString mark(QChar(0xFEFF));
    // Splitting drops one mark at the start of the bytes, so a first line of mark + "x" needs an
    // additional mark in front to come back whole.
    for (const QStringList &marked : {QStringList{"0", mark + mark + QChar(0), mark}, QStringList{mark + "x", "1"}}) {
        // Shown as hex because the marks and the null character are invisible as text.
        SCOPED_TRACE(joinLines(marked).toHex().toStdString());
        EXPECT_EQ(splitLines(joinLines(marked), NoLineLimit), marked);
    }
    EXPECT_EQ(joinLines({"5"}), QByteArray("5\n"));   // no mark where none is needed
}

TEST(SettingsText, OneLineKeepsLineBreaksOutOfAValue)
{
    // "\r" and "\n" become one space each, hence two here. A break left in a value would push
    // every later line of a settings file down by one.
    EXPECT_EQ(oneLine("Port\r\n2"), "Port  2");
    EXPECT_EQ(oneLine("plain"), "plain");
}
