// The OS update image: a raw SysEx file cut into the messages that are sent one by one.
// Whatever the bytes, the split either refuses the file whole or gives messages that are each
// whole (F0 first, F7 last, no other status byte inside) and, joined in order, are the file.
//
// Input: the file in the compact form.
#include "fuzz/support/FuzzSupport.h"

#include "osupdate/OsUpdateImage.h"

namespace {

bool wholeMessage(const QByteArray &m)
{
    if (m.size() < 2 || quint8(m.front()) != 0xF0 || quint8(m.back()) != 0xF7)
        return false;
    for (qsizetype i = 1; i + 1 < m.size(); ++i)
        if (quint8(m.at(i)) >= 0x80)
            return false;
    return true;
}

// The file is a run of whole messages and nothing else.
bool wellFormed(const QByteArray &file)
{
    qsizetype at = 0;
    if (file.isEmpty())
        return false;
    while (at < file.size()) {
        const qsizetype end = file.indexOf(char(0xF7), at);
        if (end < 0 || !wholeMessage(file.mid(at, end - at + 1)))
            return false;
        at = end + 1;
    }
    return true;
}

} // namespace

void Fuzz::targetSetUp() {}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    QByteArray image;
    for (int i = 0; i < 4; ++i) {
        image += QByteArray::fromHex("F0105A40") + char(i);
        for (int k = 0; k < 200; ++k)
            image += char((k * 7 + i) & 0x7F);
        image += char(0xF7);
    }
    return {{QStringLiteral("four-messages"), Fuzz::fold(image)}, {QStringLiteral("one"), Fuzz::fold(QByteArray::fromHex("F07F00F7"))}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = Fuzz::unfold(data, size, 256 * 1024);
    const OsUpdateImage::Split split = OsUpdateImage::split(file);
    if (!split.ok()) {
        Fuzz::check(!wellFormed(file), "a well-formed image was refused");
        return 0;
    }
    QByteArray joined;
    for (const QByteArray &m : split.messages) {
        Fuzz::check(wholeMessage(m), "a message of the image is not whole");
        joined += m;
    }
    Fuzz::check(joined == file, "the messages do not cover the image");
    return 0;
}
