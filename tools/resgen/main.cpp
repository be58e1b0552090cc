// Writes the editor's resource folder: the blank program, the factory banks, the knob film
// "basicez" and every picture the editor draws from. All of it is made here, by our own code.
#include "Pictures.h"
#include "PictureTable.h"

#include "core/KnobFilm.h"
#include "core/PicturePack.h"
#include "core/ProgramFactory.h"
#include "core/ProgramLayout.h"
#include "core/ResourceTable.h"
#include "core/Resources.h"
#include "params/Ror_2_Module.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <cstring>

namespace {

// QSaveFile writes to a temporary file and puts it in place on commit(). A failed or short write
// therefore returns false and leaves an existing file at the path as it was.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "resgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// If the encoder writes nothing the result is an empty array, which padToSlot() refuses.
QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An encoded image padded with zero bytes to the fixed slot length (decoders stop at the end
// of the image data).
bool padToSlot(QByteArray &image)
{
    // An image of exactly the slot length passes and gains no padding. On false the array is left
    // unchanged.
    if (image.isEmpty() || image.size() > Resources::KnobImageLength)
        return false;
    image.append(QByteArray(Resources::KnobImageLength - image.size(), '\0'));
    return true;
}

// Joins three blocks of fixed length: a text head padded up to KnobImageOffset, the film slot and
// the mask slot. The mask thus begins at KnobImageOffset + KnobImageLength however small the
// film's PNG turns out, and a change to the head text must keep it shorter than the offset.
bool writeKnobFilm(const QDir &out)
{
    QByteArray head("RIR-5 editor knob film: film image at 4096, mask image after it.\n");
    head.append(QByteArray(Resources::KnobImageOffset - head.size(), '\0'));
    QByteArray film = encodePng(KnobFilm::drawFilm());
    QByteArray mask = encodePng(KnobFilm::drawMask());
    if (!padToSlot(film) || !padToSlot(mask)) {
        std::fprintf(stderr, "resgen: knob film does not fit its %lld-byte slots\n",
                     static_cast<long long>(Resources::KnobImageLength));
        return false;
    }
    return writeWhole(out.filePath(QString::fromLatin1(Resources::KnobFilmFileName)), head + film + mask);
}

// Builds and checks both files before writing either, so data of the wrong size leaves the
// folder's program files untouched.
bool writePrograms(const QDir &out)
{
    const QByteArray blank = ProgramFactory::blankProgram();
    const QByteArray factory = ProgramFactory::factoryFile();
    if (blank.size() != ProgramLayout::RecordSize) {
        std::fprintf(stderr, "resgen: blank program has %lld bytes\n", static_cast<long long>(blank.size()));
        return false;
    }
    // The payload must never contain the close marker, or readers would cut it short.
    if (factory.size() != Resources::FactoryFileSize
        || Resources::containerPayload(factory).size() != Resources::FactoryPayloadSize) {
        std::fprintf(stderr, "resgen: factory data is malformed (%lld bytes)\n",
                     static_cast<long long>(factory.size()));
        return false;
    }
    // The factory file is attempted only once the blank program has been written.
    return writeWhole(out.filePath(QString::fromLatin1(Resources::BlankProgramFileName)), blank)
        && writeWhole(out.filePath(QString::fromLatin1(Resources::FactoryFileName)), factory);
}

// Finds the drawing row by exact, case-sensitive file name. It links the two tables:
// RIR5_PICTURE_TABLE says which files are needed, PictureTable::Rows how each is drawn. Null means
// that a needed file has no row.
const PictureTable::Row *rowFor(const char *file)
{
    for (const auto &row : PictureTable::Rows)
        if (std::strcmp(row.file, file) == 0)
            return &row;
    return nullptr;
}

// Keeps going after a failure, so that a single run reports every picture that is missing or
// cannot be written.
bool writePictures(const QDir &out)
{
    bool ok = true;
// Expanded once per table entry. The file argument has to be a string literal, because
// QStringLiteral accepts nothing else, and its suffix also selects the image format, since save()
// is given none.
#define RIR5_WRITE_PICTURE(item, file)                                                       \
    if (const PictureTable::Row *row = rowFor(file)) {                                       \
        if (!Pictures::draw(*row).save(out.filePath(QStringLiteral(file)))) {                \
            std::fprintf(stderr, "resgen: cannot write %s\n", file);                         \
            ok = false;                                                                      \
        }                                                                                    \
    } else {                                                                                 \
        std::fprintf(stderr, "resgen: no drawing for %s (%s)\n", file, #item);               \
        ok = false;                                                                          \
    }
    RIR5_PICTURE_TABLE(RIR5_WRITE_PICTURE)
#undef RIR5_WRITE_PICTURE
    return ok;
}

// An unreadable file gives an empty array, just as an empty file does. writePicturePack()
// therefore judges success by the decoded image and not by these bytes.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every picture decoded from the file just written, exactly as the editor decodes it, and the
// knob film composed from "basicez": the editor then starts without decoding.
bool writePicturePack(const QDir &out)
{
    // Needs the pictures and the knob film on disk already. Each item holds the file name, the
    // file's bytes and the decoded image, in table order with the knob film last.
    QList<PicturePack::Item> items;
#define RIR5_PACK_PICTURE(item, file)                                                        \
    items.append({QStringLiteral(file), readWhole(out.filePath(QStringLiteral(file))),       \
                  Resources::drawingFormat(QImage(out.filePath(QStringLiteral(file))))});
    RIR5_PICTURE_TABLE(RIR5_PACK_PICTURE)
#undef RIR5_PACK_PICTURE
    const QString film = QString::fromLatin1(Resources::KnobFilmFileName);
    const QByteArray filmFile = readWhole(out.filePath(film));
    items.append({film, filmFile, KnobFilm::fromFile(filmFile)});
    // All items are checked before anything is written, so one undecodable picture means no new
    // pack.
    for (const PicturePack::Item &item : items) {
        if (item.image.isNull()) {
            std::fprintf(stderr, "resgen: cannot read back %s\n", qPrintable(item.name));
            return false;
        }
    }
    return writeWhole(out.filePath(QString::fromLatin1(PicturePack::FileName)), PicturePack::build(items));
}

} // namespace

int main(int argc, char **argv)
{
    // Text drawn into the pictures needs Qt's font system, which requires a QGuiApplication. It
    // also removes Qt's own options from argc and argv, so the count below sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: rir5_resgen <resource folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath() also succeeds when the folder exists, so a run can refresh an earlier one.
    if (!QDir().mkpath(out.absolutePath())) {
        std::fprintf(stderr, "resgen: cannot create %s\n", argv[1]);
        return 1;
    }
    // The catalogue's ranges keep every generated byte inside its parameter's range.
    Ror_2_Module::Load_P12_Parameters();
    // The order matters: the pack reads back what the knob film and picture steps wrote. The first
    // failing step stops the rest, and files already written stay in the folder.
    const bool ok = writePrograms(out) && writeKnobFilm(out) && writePictures(out)
        && writePicturePack(out);
    return ok ? 0 : 1;
}
