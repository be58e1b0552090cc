#pragma once
// The decoded pictures of the resource folder in one file, "pictures.pack", written by the
// resource generator beside the picture files. Decoding the PNG and BMP files took a sixth of
// the editor's start; a picture from the pack is a view of the mapped file, ready to draw.
// The pack is only a cache of the files: each picture in it carries the size and a hash of the
// file it was decoded from, and is used only while that file still holds the same bytes (else
// the file is decoded as before). A damaged or foreign pack is ignored whole.
//
// Layout (little-endian): "RIR5PACK", u32 version, u32 count, then per picture: u32 name
// length, the name (Latin-1), u64 source size, u64 source hash, u32 width, height, bytes per
// line, QImage format, u64 offset of the pixels from the file's start (64-byte aligned); then
// the pixels.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace PicturePack {

inline constexpr char FileName[] = "pictures.pack";

// A 64-bit hash of bytes fed in pieces of any size (the pieces do not change it), the same on
// every machine and run. Not for secrets: it only tells a changed file from the one a picture was
// decoded from. Four lanes take a 64-bit word each in turn, so neighbouring words' multiplications
// do not wait for each other: the start hashes its megabytes of picture files in a fraction of
// the time a byte at a time took.
class Hasher
{
public:
    Hasher();
    void add(const char *bytes, qint64 size);
    quint64 result() const;

private:
    static constexpr int Lanes = 4;
    static constexpr int Stripe = Lanes * 8;
    void stripe(const char *bytes);

    quint64 m_lane[Lanes];
    char m_stripe[Stripe] = {};
    int m_pending = 0;
    quint64 m_total = 0;
};

// The hash of these bytes in one piece.
quint64 hash(const QByteArray &bytes);

struct Item
{
    QString name;        // the file name the picture is asked for by
    QByteArray source;   // the file's bytes
    QImage image;        // the picture as the editor keeps it
};
QByteArray build(const QList<Item> &items);

// The picture named `name` if the pack at `packPath` holds it for exactly these file bytes,
// else a null image. The pack is mapped on first use and stays mapped for the process's life
// (pictures handed out are views of it); a new path maps that file.
QImage find(const QString &packPath, const QString &name, const QByteArray &source);
// The same for the file at `sourcePath` as it is now: its size is asked first and its bytes are
// hashed as they are read in small steps, never kept (the largest pictures are megabytes).
QImage findFile(const QString &packPath, const QString &name, const QString &sourcePath);

} // namespace PicturePack
