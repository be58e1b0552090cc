// Which files the OS update takes, and how it cuts them into messages.
#include "osupdate/OsUpdateImage.h"
#include "siminstrument/SimInstrument.h"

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

// A file of nothing but the instrument's own dumps is its data, not an update; a file with
// anything else in it, or with only requests, is left to the update.
TEST(OsUpdateImage, AFileOfTheInstrumentsOwnDumpsIsData)
{
    SimInstrument instrument;
    QList<QByteArray> bank;
    for (int p = 0; p < 16; ++p)
        bank.append(SimInstrument::programDump(0, p, SimInstrument::initialProgram(0, p)));
    const QByteArray edit = SimInstrument::editBufferDump(SimInstrument::initialProgram(1, 1));
    const QByteArray globals = instrument.globalDump();
    const QByteArray playLists = instrument.playListDump();
    const QByteArray update = hex("F07D0102030405F7");
    struct Case {
        const char *name;
        QList<QByteArray> messages;
        bool data;
    };
    const Case cases[] = {
        {"a bank of 16 program dumps", bank, true},
        {"one edit-buffer dump", {edit}, true},
        {"the global dump", {globals}, true},
        {"the play-list dump", {playLists}, true},
        {"programs, globals and play lists", {bank.first(), globals, playLists, edit}, true},
        {"a short dump of type 02", {hex("F0105A02F7")}, true},
        {"an update message", {update}, false},
        {"program dumps and an update message", {bank.first(), update, bank.last()}, false},
        {"requests only", {hex("F0105A050000F7"), hex("F0105A06F7"), hex("F0105A0EF7")}, false},
        {"a dump of another maker", {hex("F0115A02000001F7")}, false},
        {"the device inquiry", {hex("F07E7F0601F7")}, false},
        {"nothing", {}, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(OsUpdateImage::isInstrumentData(c.messages), c.data) << c.name;
        // Every case that is a file at all is well-formed SysEx: the data check is a second one.
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(OsUpdateImage::split(c.messages.join()).messages, c.messages) << c.name;
        }
    }
}
