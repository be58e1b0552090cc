/*
 * Serves the pictures and data files of the resource folder by name, each kind through its own
 * cache. A picture is looked for in the cache, then in the picture pack, then in its own file, and
 * only a successful result is kept. A data file is tried once and its result kept, even when
 * empty. On top of the raw bytes, BlankProgram and FactoryPayload check the size and turn to
 * ProgramFactory for a replacement, telling the user through tellOnce.
 */
#include "core/Resources.h"

#include "core/App.h"
#include "core/ProgramFactory.h"
#include "core/PicturePack.h"
#include "core/ProgramLayout.h"
#include "core/Services.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace Resources {

namespace {

// loaded with empty bytes means that reading was tried and gave nothing, which is different from
// an item not asked for yet.
struct DataItem
{
    bool loaded = false;
    QByteArray bytes;
};

QHash<QString, QImage> g_pictures;
QHash<QString, DataItem> g_data;
QSet<QString> g_resourceTroubleTold;

QString resourcePathOf(const QString &fileName)
{
    return QDir(App::resourceFolder()).filePath(fileName);
}

// Read at most once per run: the item is marked loaded before anything is read.
QByteArray dataItem(const QString &fileName)
{
    DataItem &item = g_data[fileName];
    if (item.loaded)
        return item.bytes;
    item.loaded = true;
    // Leaving here keeps the item empty for the rest of the run; a folder that appears later is
    // noticed only after resetCaches.
    if (!QDir(App::resourceFolder()).exists())
        return item.bytes;
    QFile file(resourcePathOf(fileName));
    if (file.open(QIODevice::ReadOnly))
        item.bytes = file.readAll();
    return item.bytes;
}

// One message per damaged resource and run; start-up goes on with the built-in copy.
void tellOnce(const QString &fileName)
{
    if (g_resourceTroubleTold.contains(fileName))
        return;
    // Recorded before the message goes out, so a request for the same file made while it is being
    // shown does not raise a second one.
    g_resourceTroubleTold.insert(fileName);
    Services::tellUser(QStringLiteral("The resource file \"%1\" is missing or damaged; "
                                      "a built-in copy is used instead.").arg(fileName));
}

} // namespace

QImage drawingFormat(const QImage &image)
{
    if (image.isNull())
        return image;
    // Scaled drawing of a straight-alpha picture converts every pixel on every paint; a
    // premultiplied one (or an opaque one) stays on the painter's fast path.
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == wanted ? image : image.convertToFormat(wanted);
}

QImage picture(const QString &fileName)
{
    const auto it = g_pictures.constFind(fileName);
    if (it != g_pictures.constEnd())
        return it.value();
    const QString path = resourcePathOf(fileName);
    // The pack is asked first because its pictures are already decoded; the file is decoded only
    // when the pack has no match.
    QImage image = packedPictureOfFile(fileName);
    if (image.isNull())
        image = drawingFormat(QImage(path));
    if (!image.isNull())
        g_pictures.insert(fileName, image);
    return image;
}

QImage packedPicture(const QString &name, const QByteArray &source)
{
    return PicturePack::find(resourcePathOf(QString::fromLatin1(PicturePack::FileName)), name, source);
}

QImage packedPictureOfFile(const QString &fileName)
{
    return PicturePack::findFile(resourcePathOf(QString::fromLatin1(PicturePack::FileName)), fileName, resourcePathOf(fileName));
}

void setCachedPicture(const QString &fileName, const QImage &image)
{
    g_pictures.insert(fileName, image);
}

// One table row makes one accessor here, its declaration in the header and its entry in
// itemPicture, so a new picture needs only a new row.
#define RIR5_DEFINE_PICTURE(item, file) \
    QImage item() { return picture(QStringLiteral(file)); }
RIR5_PICTURE_TABLE(RIR5_DEFINE_PICTURE)
#undef RIR5_DEFINE_PICTURE

QImage itemPicture(const QString &item)
{
    using Accessor = QImage (*)();
    // Built on the first call. The key is the accessor's own name, and an unknown item finds a
    // null pointer instead of a function.
    static const QHash<QString, Accessor> accessors = {
#define RIR5_ACCESSOR_ROW(name, file) {QStringLiteral(#name), &name},
        RIR5_PICTURE_TABLE(RIR5_ACCESSOR_ROW)
#undef RIR5_ACCESSOR_ROW
    };
    const Accessor accessor = accessors.value(item, nullptr);
    return accessor ? accessor() : QImage();
}

QByteArray RIR5_factory_data()
{
    return dataItem(QString::fromLatin1(FactoryFileName));
}

QByteArray BasicProgramRir5rir5_prog()
{
    return dataItem(QString::fromLatin1(BlankProgramFileName));
}

QByteArray basicez()
{
    return dataItem(QString::fromLatin1(KnobFilmFileName));
}

// Gives an empty array when a marker is missing or out of order. In a full factory file the open
// marker is at 0, the payload starts at 13 and the close marker is at 1,048,589, which leaves
// 1,048,576 bytes.
QByteArray containerPayload(const QByteArray &data)
{
    // The close marker is looked for from the 15th byte on, after a leading open marker.
    constexpr qsizetype CloseSearchFrom = 14;
    const qsizetype open = data.indexOf(ContainerOpen);
    const qsizetype close = data.indexOf(ContainerClose, CloseSearchFrom);
    if (open < 0 || close < 0 || open >= close)
        return QByteArray();
    // A close marker can begin less than 13 bytes after the open one; the check below then stops a
    // negative length from reaching mid.
    const qsizetype start = open + ContainerMarkerLength;
    if (start > close)
        return QByteArray();
    return data.mid(start, close - start);
}

// Only the size is checked, not the content. The built-in copy is made once, at first need, and
// outlives resetCaches.
QByteArray BlankProgram()
{
    const QByteArray raw = BasicProgramRir5rir5_prog();
    if (raw.size() == ProgramLayout::RecordSize)
        return raw;
    tellOnce(QString::fromLatin1(BlankProgramFileName));
    static const QByteArray builtIn = ProgramFactory::blankProgram();
    return builtIn;
}

// A container without proper markers gives an empty payload, fails the size check and so ends in
// the same fallback as a missing file.
QByteArray FactoryPayload()
{
    const QByteArray payload = containerPayload(RIR5_factory_data());
    if (payload.size() == FactoryPayloadSize)
        return payload;
    tellOnce(QString::fromLatin1(FactoryFileName));
    return ProgramFactory::factoryPayload();
}

// Afterwards files are read from disk again, and a damaged one is reported anew.
void resetCaches()
{
    g_pictures.clear();
    g_data.clear();
    g_resourceTroubleTold.clear();
}

} // namespace Resources
