/*
 * Builds a pack of ready-decoded pictures and looks pictures up in it. build() writes the
 * directory and the pixels into one byte array; find() and findFile() go through entryOf() to
 * packAt(), which maps and parses a pack the first time its path is asked for and keeps it in a
 * static table. A picture is handed out only when the size and hash stored with it match the
 * source it is asked for; otherwise the result is a null image. Hasher serves both sides, so a
 * change to its arithmetic or to the layout needs a new Version.
 */
#include "core/PicturePack.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>

namespace PicturePack {

namespace {

constexpr char Magic[] = "RIR5PACK";
constexpr int MagicLength = 8;
constexpr quint32 Version = 2; // 2: the word-wise hash
constexpr int Alignment = 64;
constexpr quint32 MaxNameLength = 1024;
constexpr quint32 MaxSide = 1 << 15;

struct Entry
{
    quint64 sourceSize = 0;
    quint64 sourceHash = 0;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    const uchar *pixels = nullptr;
};

// One mapped pack; never unmapped, since the pictures handed out point into it.
struct Pack
{
    QFile file;
    QHash<QString, Entry> entries;
};

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// Reads the directory with every offset and length checked against the mapped size.
class Cursor
{
public:
    Cursor(const uchar *base, qint64 size) : m_base(base), m_size(size) {}
    bool take(qint64 n, const uchar *&at)
    {
        // m_pos never exceeds m_size and the callers ask for at most MaxNameLength bytes, so the
        // sum cannot overflow. A refused take leaves the position where it was.
        if (n < 0 || m_pos + n > m_size)
            return false;
        at = m_base + m_pos;
        m_pos += n;
        return true;
    }
    bool u32(quint32 &v)
    {
        const uchar *at = nullptr;
        if (!take(4, at))
            return false;
        v = qFromLittleEndian<quint32>(at);
        return true;
    }
    bool u64(quint64 &v)
    {
        const uchar *at = nullptr;
        if (!take(8, at))
            return false;
        v = qFromLittleEndian<quint64>(at);
        return true;
    }

private:
    const uchar *m_base;
    qint64 m_size;
    qint64 m_pos = 0;
};

bool readEntry(Cursor &c, const uchar *base, qint64 size, QString &name, Entry &e)
{
    quint32 nameLength = 0, w = 0, h = 0, bpl = 0, format = 0;
    quint64 offset = 0;
    const uchar *nameAt = nullptr;
    if (!c.u32(nameLength) || nameLength > MaxNameLength || !c.take(nameLength, nameAt))
        return false;
    if (!c.u64(e.sourceSize) || !c.u64(e.sourceHash) || !c.u32(w) || !c.u32(h) || !c.u32(bpl)
        || !c.u32(format) || !c.u64(offset))
        return false;
    // Only the two formats the editor keeps pictures in.
    const auto f = QImage::Format(format);
    if (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_RGB32)
        return false;
    // The sides are bounded before w * 4 is worked out, so the product stays within 131072 and
    // cannot wrap in 32 bits.
    if (w == 0 || h == 0 || w > MaxSide || h > MaxSide || bpl < w * 4 || offset % Alignment != 0)
        return false;
    const quint64 bytes = quint64(bpl) * h;
    // Compared by subtraction, since offset + bytes could wrap in 64 bits; the first test keeps
    // the subtraction from going below zero.
    if (offset > quint64(size) || bytes > quint64(size) - offset)
        return false;
    name = QString::fromLatin1(reinterpret_cast<const char *>(nameAt), qsizetype(nameLength));
    e.width = int(w);
    e.height = int(h);
    e.bytesPerLine = int(bpl);
    e.format = f;
    e.pixels = base + offset;
    return true;
}

// Never returns null: a file that cannot be opened, mapped or parsed gives a pack without entries,
// in which each lookup misses.
Pack *load(const QString &path)
{
    auto *pack = new Pack;
    pack->file.setFileName(path);
    if (!pack->file.open(QIODevice::ReadOnly))
        return pack;
    const qint64 size = pack->file.size();
    const uchar *base = size > 0 ? pack->file.map(0, size) : nullptr;
    if (!base)
        return pack;
    Cursor c(base, size);
    const uchar *magic = nullptr;
    quint32 version = 0, count = 0;
    if (!c.take(MagicLength, magic) || std::memcmp(magic, Magic, MagicLength) != 0 || !c.u32(version)
        || version != Version || !c.u32(count))
        return pack;
    // Gathered apart and handed over only after the last entry has passed, so a bad entry late in
    // the directory leaves the pack empty. A repeated name keeps the later entry.
    QHash<QString, Entry> entries;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        Entry e;
        if (!readEntry(c, base, size, name, e))
            return pack; // damaged: nothing of it is used
        entries.insert(name, e);
    }
    pack->entries = entries;
    return pack;
}

} // namespace

namespace {

// The pack of `packPath`, mapped on first use.
Pack &packAt(const QString &packPath)
{
    static QHash<QString, Pack *> packs;
    // A reference into the table, so the assignment below stores the loaded pack. An empty pack
    // from a failed load is stored too, and that path is not tried again in this process.
    Pack *&pack = packs[packPath];
    if (!pack)
        pack = load(packPath);
    return *pack;
}

QImage imageOf(const Entry &e)
{
    // Wraps the mapped pixels without copying them; because the pointer is const, Qt copies the
    // pixels before the first write to such an image.
    return QImage(e.pixels, e.width, e.height, e.bytesPerLine, e.format);
}

// The entry `name` of the pack of `packPath`; null when the pack has none.
const Entry *entryOf(const QString &packPath, const QString &name)
{
    const Pack &pack = packAt(packPath);
    const auto it = pack.entries.constFind(name);
    return it == pack.entries.constEnd() ? nullptr : &it.value();
}

constexpr quint64 Prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 Prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 Prime3 = 0x165667B19E3779F9ULL;

} // namespace

// The lanes start at different values, so the same word leaves a different state in each lane. The
// sums wrap modulo 2^64.
Hasher::Hasher() : m_lane{Prime1 + Prime2, Prime2, 0, 0 - Prime1} {}

void Hasher::add(const char *bytes, qint64 size)
{
    if (size <= 0)
        return;
    m_total += quint64(size);
    if (m_pending > 0) {
        // Tops up the stripe left by the last call. With 10 bytes pending and 50 new ones, 22
        // complete the stripe and the other 28 become pending below.
        const qint64 n = std::min<qint64>(size, Stripe - m_pending);
        std::memcpy(m_stripe + m_pending, bytes, size_t(n));
        m_pending += int(n);
        bytes += n;
        size -= n;
        if (m_pending < Stripe)
            return;
        stripe(m_stripe);
        m_pending = 0;
    }
    for (; size >= Stripe; bytes += Stripe, size -= Stripe)
        stripe(bytes);
    std::memcpy(m_stripe, bytes, size_t(size));
    m_pending = int(size);
}

void Hasher::stripe(const char *bytes)
{
    // Each lane's multiplication waits only for its own last one.
    for (int i = 0; i < Lanes; ++i) {
        const quint64 word = qFromLittleEndian<quint64>(bytes + 8 * i);
        m_lane[i] = std::rotl(m_lane[i] + word * Prime2, 31) * Prime1;
    }
}

quint64 Hasher::result() const
{
    // Works on a local value and leaves the lanes alone, so more bytes can be added afterwards.
    quint64 h = m_total * Prime3;
    for (int i = 0; i < Lanes; ++i)
        h = std::rotl(h ^ m_lane[i], 27) * Prime1 + Prime2;
    for (int i = 0; i < m_pending; ++i) // the last bytes, too few for a stripe
        h = std::rotl(h ^ (quint64(uchar(m_stripe[i])) * Prime3), 11) * Prime1;
    h ^= h >> 33;
    h *= Prime2;
    h ^= h >> 29;
    return h;
}

quint64 hash(const QByteArray &bytes)
{
    Hasher h;
    h.add(bytes.constData(), bytes.size());
    return h.result();
}

QByteArray build(const QList<Item> &items)
{
    // The directory first, its size known before any offset is given out.
    qint64 directory = MagicLength + 8;
    for (const Item &item : items)
        directory += 4 + item.name.toLatin1().size() + 8 + 8 + 4 * 4 + 8;
    QByteArray head(Magic, MagicLength);
    put32(head, Version);
    put32(head, quint32(items.size()));
    QByteArray pixels;
    // Rounded up to the next multiple of 64. One picture with an 8-character name makes a
    // directory of 16 + 52 = 68 bytes, so its pixels start at 128.
    qint64 offset = (directory + Alignment - 1) / Alignment * Alignment;
    for (const Item &item : items) {
        const QByteArray name = item.name.toLatin1();
        const QImage &img = item.image;
        put32(head, quint32(name.size()));
        head.append(name);
        put64(head, quint64(item.source.size()));
        put64(head, hash(item.source));
        put32(head, quint32(img.width()));
        put32(head, quint32(img.height()));
        put32(head, quint32(img.bytesPerLine()));
        put32(head, quint32(img.format()));
        put64(head, quint64(offset));
        const qint64 bytes = img.sizeInBytes();
        const qint64 padded = (bytes + Alignment - 1) / Alignment * Alignment;
        pixels.append(reinterpret_cast<const char *>(img.constBits()), bytes);
        pixels.append(QByteArray(padded - bytes, '\0'));
        offset += padded;
    }
    // Fills the head to exactly the first offset given out; otherwise the stored offsets would
    // miss their pixels.
    head.append(QByteArray((directory + Alignment - 1) / Alignment * Alignment - head.size(), '\0'));
    return head + pixels;
}

QImage find(const QString &packPath, const QString &name, const QByteArray &source)
{
    const Entry *e = entryOf(packPath, name);
    if (!e || e->sourceSize != quint64(source.size()) || e->sourceHash != hash(source))
        return QImage();
    return imageOf(*e);
}

QImage findFile(const QString &packPath, const QString &name, const QString &sourcePath)
{
    const Entry *found = entryOf(packPath, name);
    if (!found)
        return QImage();
    const Entry &e = *found;
    QFile file(sourcePath);
    if (quint64(QFileInfo(sourcePath).size()) != e.sourceSize || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QImage();
    char buffer[65536];
    Hasher h;
    quint64 total = 0;
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return QImage();
        if (n == 0)
            break;
        h.add(buffer, n);
        total += quint64(n);
    }
    // The size is checked again on the bytes really read, as the file can change between the first
    // check and the last read.
    if (total != e.sourceSize || h.result() != e.sourceHash)
        return QImage();
    return imageOf(e);
}

} // namespace PicturePack
