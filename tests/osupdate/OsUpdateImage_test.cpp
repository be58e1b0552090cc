// Which files the OS update takes, and how it cuts them into messages.
#include "osupdate/OsUpdateImage.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST(OsUpdateImage, TakesOnlyWellFormedSysex)
{
    struct Case {
        const char *name;
        const char *file;
        int messages; // 0: refused
    };
    const Case cases[] = {
        {"one message", "F0105A7F0001F7", 1},
        {"messages back to back", "F00102F7F00304F7F0F7", 3},
        {"empty", "", 0},
        {"one byte", "F0", 0},
        {"truncated: no closing F7", "F0105A7F00", 0},
        {"does not begin with F0", "00F00102F7", 0},
        {"stray bytes between messages", "F00102F70304F00506F7", 0},
        {"status byte 90 inside", "F0105A903C40F7", 0},
        {"a second F0 before the F7", "F00102F00304F7", 0},
        {"trailing data byte", "F00102F705", 0},
        {"lone F7", "F7", 0},
    };
    for (const Case &c : cases) {
        const OsUpdateImage::Split s = OsUpdateImage::split(hex(c.file));
        EXPECT_EQ(s.ok(), c.messages > 0) << c.name;
        EXPECT_EQ(s.messages.size(), c.messages) << c.name;
    }
}

TEST(OsUpdateImage, MessagesJoinBackIntoTheWholeFile)
{
    QByteArray file;
    for (int m = 0; m < 5; ++m) {
        file.append(char(0xF0));
        for (int i = 0; i < 20 + m * 7; ++i)
            file.append(char((i * 13 + m) & 0x7F));
        file.append(char(0xF7));
    }
    const OsUpdateImage::Split s = OsUpdateImage::split(file);
    ASSERT_EQ(s.messages.size(), 5);
    EXPECT_EQ(s.messages.join(), file);
    EXPECT_EQ(s.messages[2].size(), 36);
}
