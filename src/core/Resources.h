#pragma once
// Accessors of the pictures and data files of the resource folder (App::resourceFolder()).
// A picture is read on first use and kept; a missing picture gives a null QImage, is looked
// for again on the next call, and every user must skip drawing it. A data file is read at
// most once per run. The validated accessors below never fail: a missing or damaged file is
// replaced by a built-in copy and the user is told once.
#include "core/ResourceTable.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Resources {

#define RIR5_DECLARE_PICTURE(item, file) QImage item();
RIR5_PICTURE_TABLE(RIR5_DECLARE_PICTURE)
#undef RIR5_DECLARE_PICTURE
// The picture of an item name ("ButtSlvL": Resources::ButtSlvL()); null for an unknown item or
// a missing file. The drawn controls' resource provider (WidgetPictures).
QImage itemPicture(const QString &item);

// Picture by its file name (through the same cache), in drawingFormat.
QImage picture(const QString &fileName);
// The format every picture is kept in: premultiplied when it has an alpha channel, else opaque
// RGB32, so that scaled drawing stays on the painter's fast path.
QImage drawingFormat(const QImage &image);

// The picture kept decoded under `name` in the resource folder's picture pack for a file of
// exactly these bytes, else a null image.
QImage packedPicture(const QString &name, const QByteArray &source);
// The same for the resource file `fileName` as it is on disk, checked without keeping its bytes.
QImage packedPictureOfFile(const QString &fileName);

// Puts `image` into the picture cache as it is, unconverted (tests draw with the files' own
// pictures to compare).
void setCachedPicture(const QString &fileName, const QImage &image);

// Data files, raw: the whole file, empty when it could not be read.
QByteArray RIR5_factory_data();          // "RIR5_factory_data.dat"
QByteArray BasicProgramRir5rir5_prog();  // "Basic ProgramRir5.rir5_prog"
QByteArray basicez();                    // "basicez"

inline constexpr char FactoryFileName[] = "RIR5_factory_data.dat";
inline constexpr char BlankProgramFileName[] = "Basic ProgramRir5.rir5_prog";
inline constexpr char KnobFilmFileName[] = "basicez";
inline constexpr char ContainerOpen[] = "rir-5   Data>";
inline constexpr char ContainerClose[] = "<rir-5   Data";
inline constexpr int ContainerMarkerLength = 13;
inline constexpr qint64 FactoryPayloadSize = 16LL * 16 * 4096;                  // 1,048,576
inline constexpr qint64 FactoryFileSize = FactoryPayloadSize + 2 * ContainerMarkerLength; // 1,048,602
// "basicez": 4096 unread bytes, the film image, then its mask, each 519,288 bytes.
inline constexpr qint64 KnobImageOffset = 4096;
inline constexpr qint64 KnobImageLength = 519288;
inline constexpr qint64 KnobMaskOffset = KnobImageOffset + KnobImageLength;     // 523,384
inline constexpr qint64 KnobFileSize = KnobMaskOffset + KnobImageLength;        // 1,042,672

// The blank program: the resource file when it is exactly 4096 bytes, else a built-in copy.
QByteArray BlankProgram();
// The factory banks (1,048,576 bytes) from the container, else a built-in set.
QByteArray FactoryPayload();
// The bytes strictly between the first open marker and the first close marker after it.
QByteArray containerPayload(const QByteArray &data);

// Forgets every cached picture and file and the "told once" flag (tests).
void resetCaches();

} // namespace Resources
