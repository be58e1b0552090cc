// The library file (".rir5_lib") and the copy of the library kept as "zedave.ini":
//
//   "rir-5   Libr>"   open marker, 13 bytes
//   items             4096 bytes each: category 0's in order, then 1's, … up to 30; byte 179
//                     of each item names its category
//   "<rir-5   Libr"   close marker, 13 bytes
//   records           "CATEGORY00" + name of 0, "CATEGORY01" + name of 1, … "CATEGORY30" + name
//
// With the sixteen fixed names and empty names for 16..30 the file is N × 4096 + 427 bytes. The
// store of an empty library has the same layout with no item (a library file the user saves is
// never empty: "Nothing to save."). A name is read up to the next label, at most kNameMaxBytes,
// and ends at its first control byte. The store is whole only with all 31 labels in order: one
// cut inside its names is damaged, as one cut among its programs.
#include "library/Library_Class.h"

#include "core/DataStore.h"
#include "core/ProgramLayout.h"
#include "library/NewLibrary_Module.h"
#include "library/ProgramRanges.h"
#include "sysex/File_Manager.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZZZZZ.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstring>


namespace {

constexpr qsizetype kMinLibraryFile = 100;  // the writer's smallest file is far larger

// Records gathered for the store go into blocks of this many (a megabyte).
constexpr qint64 kGatherRecords = 256;

// "1 byte", "2 bytes": a count of bytes for a notice.
QString bytesText(qint64 n)
{
    return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n);
}

bool nameByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= ProgramLayout::NameCharMin && b <= ProgramLayout::NameCharMax;
}

// How much the bytes of a name at `name` and the category byte behind it look like a program's:
// a point for each name byte a name can hold, and one for a category byte that is no name byte
// (a name read a few bytes early ends in name bytes where the category should be). Which category
// the byte names counts for nothing.
qint64 nameLikeness(const char *name)
{
    qint64 points = !nameByte(name[ProgramLayout::NameLength]);
    for (int i = 0; i < ProgramLayout::NameLength; ++i)
        points += nameByte(name[i]);
    return points;
}

qint64 likeness(const char *item)
{
    return nameLikeness(item + ProgramLayout::NameStart);
}

constexpr qint64 kProgramLike = ProgramLayout::NameLength + 1; // a whole name and a category byte

using ProgramRanges::inRanges;
using ProgramRanges::programInRanges;

// Two programs whose names stand whole with `gone` bytes (at most NameStart) gone between them:
// `earlier` read from the start (whole when the later one lost them, before its name) and `later`
// read from behind the piece (whole when the earlier one lost them, behind its category byte, or
// when a stretch across the two lost them). The two readings share the `gone` bytes between them
// (the back of `earlier`, the front of `later`), and which of the two they belong to is what the
// ranges of the parameters can tell, where they can:
// - the earlier program is whole only if the later one lost bytes of its own alone: then
//   `later`'s first `gone` bytes are the earlier one's last, and any bytes up to its name that it
//   kept stand that many places on. One parameter out of range there, at `gone` - 1 or further on,
//   shows that: a stretch across the two leaves the later one's bytes from there on in place
//   (its first `gone` - 1 bytes at most are the earlier one's), the earlier one's bytes from 910
//   on hold any value, and one lost by the earlier one alone leaves `later` whole.
// - the later program is whole only if the earlier one lost bytes of its own alone: then
//   `earlier`'s bytes behind its category byte stand that many places early. One parameter out of
//   range among those up to SeqEnd shows that: the earlier one keeps all of them in place when the
//   later one lost any byte (both of the stretch across them, and of a loss of its own).
// The bytes every reading shares (the earlier one up to its name, the later one from its name on)
// must be in range, else the ranges tell nothing of these programs. Nothing else in the bytes tells
// the readings apart: both hold the same names and category bytes in place, a name has no form
// beyond its bytes, a record no length or mark of its own, and byte 0 and the bytes from 910 on
// hold any value. So a loss the earlier one's bytes from 910 on took, or one whose bytes the
// other one's fill in range (the zeros a program carries there, read as its front), stays untold.
enum class WholeOne { Unknown, Earlier, Later };

WholeOne wholeOneByRanges(const char *earlier, const char *later, qint64 gone)
{
    using namespace ProgramLayout;
    if (!inRanges(earlier, 0, NameStart - 1) || !inRanges(later, NameStart, SeqEnd))
        return WholeOne::Unknown;
    const bool earlierWhole = inRanges(earlier, Category + 1, SeqEnd);
    const bool laterWhole = inRanges(later, 0, NameStart - 1);
    if (earlierWhole && !inRanges(later, int(gone) - 1, NameStart - 1))
        return WholeOne::Earlier;
    if (laterWhole && !earlierWhole)
        return WholeOne::Later;
    return WholeOne::Unknown;
}

// Two programs whose names stand whole with more than NameStart bytes gone between them (at most
// what the earlier one's back holds): `earlier` read from the start, `later` read from behind the
// piece. Whether `later` holds a value out of range in its front (before its name), which a
// stretch lost across the two leaves the earlier one's bytes in: where it lost only its back, the
// later one is read as it is. The bytes either way has in place (the earlier one up to its name,
// the later one from its name on) must be in range, else the ranges tell nothing of these
// programs.
bool laterFrontForeign(const char *earlier, const char *later)
{
    using namespace ProgramLayout;
    return inRanges(earlier, 0, NameStart - 1) && inRanges(later, NameStart, SeqEnd) && !inRanges(later, 0, NameStart - 1);
}

// Of the places `alike` of a piece `dropped` bytes long among `count` items (those where the
// items look most like programs by their names), the ones where every item read keeps the ranges
// of its parameters. The first item behind the piece is checked from the place of the last of the
// bytes gone there (RecordSize - `dropped` of them; NameStart at most): a stretch lost across it
// and the program before leaves that program's bytes in its front.
QList<qint64> placesInRanges(const char *items, qint64 count, qint64 dropped, const QList<qint64> &alike)
{
    constexpr qint64 size = ProgramLayout::RecordSize;
    const int foreign = int(std::min<qint64>(size - dropped, ProgramLayout::NameStart + 1)) - 1;
    qint64 fromStart = 0; // items 0..fromStart-1, read from the start, keep their ranges
    while (fromStart < count && programInRanges(items + fromStart * size))
        ++fromStart;
    qint64 behind = count; // items behind..count-1, read from behind the piece, keep theirs
    while (behind > 0 && programInRanges(items + dropped + (behind - 1) * size))
        --behind;
    QList<qint64> places;
    for (const qint64 place : alike) {
        const bool firstBehind = place == count
                                 || (behind <= place + 1 && inRanges(items + dropped + place * size, foreign, ProgramLayout::SeqEnd));
        if (place <= fromStart && firstBehind)
            places << place;
    }
    return places;
}

} // namespace

QByteArray Library_Class::openMarker()
{
    return ZUV_FileL_Module::openMarker(ZUV_FileL_Module::TagLibrary);
}

QByteArray Library_Class::closeMarker()
{
    return ZUV_FileL_Module::closeMarker(ZUV_FileL_Module::TagLibrary);
}

QString Library_Class::AutoSaveName()
{
    return QStringLiteral("zedave.ini");
}

QByteArray Library_Class::cat_Label(qint64 category)
{
    return QByteArrayLiteral("CATEGORY") + QByteArray::number(category).rightJustified(2, '0');
}

bool Library_Class::holdsCategoryLabel(const QString &name)
{
    const QByteArray bytes = name.toLatin1();
    for (int n = 0; n < Categories; ++n) {
        if (bytes.contains(cat_Label(n)))
            return true;
    }
    return false;
}

QByteArray Library_Class::Collect_Data() const
{
    QByteArray all;
    for (int n = 0; n < Categories; ++n)
        all += DATAS(n);
    return all;
}

QByteArray Library_Class::cat_FormatHeader(qint64 category) const
{
    return cat_Label(category) + (validCategory(category) ? Cat_Label[category].toLatin1() : QByteArray());
}

QByteArray Library_Class::cat_getCategories() const
{
    QByteArray records;
    for (int n = 0; n < Categories; ++n)
        records += cat_FormatHeader(n);
    return records;
}

Library_Class::Pieces Library_Class::filePieces() const
{
    Pieces p;
    p.open = openMarker();
    p.close = closeMarker();
    p.names = cat_getCategories();
    p.views << p.open;
    // Records lying one after the other in one source make one piece.
    const char *run = nullptr;
    qsizetype length = 0;
    const char *sourceEnd = nullptr;
    for (const QList<Record> &records : m_cats) {
        for (const Record &r : records) {
            if (run && r.shared && r.shared == run + length && r.shared < sourceEnd) {
                length += ItemSize;
                continue;
            }
            if (run)
                p.views << QByteArrayView(run, length);
            run = r.data();
            length = ItemSize;
            sourceEnd = nullptr;
            if (r.shared) {
                const auto s = std::prev(m_sources.upper_bound(r.shared));
                sourceEnd = s->first + s->second.bytes.size();
            }
        }
    }
    if (run)
        p.views << QByteArrayView(run, length);
    p.views << p.close << p.names;
    return p;
}

void Library_Class::gatherOwnRecords()
{
    QList<Record *> own;
    const auto gather = [&] {
        if (own.isEmpty())
            return;
        QByteArray block(own.size() * ItemSize, Qt::Uninitialized);
        char *at = block.data();
        for (Record *r : std::as_const(own)) {
            std::memcpy(at, r->own.constData(), ItemSize);
            r->own = QByteArray();
            r->shared = at;
            at += ItemSize;
        }
        m_sources[block.constData()] = Source{block, own.size(), own.size()};
        own.clear();
    };
    for (QList<Record> &records : m_cats) {
        for (Record &r : records) {
            if (r.shared) {
                gather(); // a run of own records ends here
                continue;
            }
            own << &r;
            if (own.size() == kGatherRecords)
                gather();
        }
    }
    gather();
}

QByteArray Library_Class::file_LibCollect() const
{
    if (!hasAnyItem())
        return {};
    const Pieces pieces = filePieces();
    qsizetype size = 0;
    for (QByteArrayView piece : pieces.views)
        size += piece.size();
    // Put together in one block of its final size: the file is 40 MB at 10,000 programs.
    QByteArray file;
    file.reserve(size);
    for (QByteArrayView piece : pieces.views)
        file += piece;
    return file;
}

bool Library_Class::isLibraryText(const QByteArray &text)
{
    return text.contains(openMarker());
}

Library_Class::PiecePlace Library_Class::itemsBehindPiece(const QByteArray &text, const ZUV_FileL_Module::Container &c)
{
    const qint64 count = c.length / ItemSize;
    if (!c.closed || c.dropped == 0 || count == 0)
        return {count, 0};
    // One item cut short (or bytes put into one) leaves a piece among the items: those before it
    // stand where the container starts, those behind it end at the closing marker. Read the other
    // way, an item is misplaced: its name falls on other bytes. So the piece stands where the
    // items, read from the start before it and from the end behind it, look most like programs
    // (`likeness`). Which category the byte names counts for nothing: a program whose byte names
    // no category is still a program (it goes into category 0), and must not make the place
    // beside it look worse.
    const char *items = text.constData() + c.start;
    // With the piece before item k, items 0..k-1 are read from the start, k.. behind the piece.
    // No item read behind it may begin with the closing marker's text: written back, it would
    // end the library there (read from the start, such an item ends the items where it stands).
    const QByteArray close = closeMarker();
    qint64 first = 0;
    qint64 behind = 0;
    for (qint64 k = 0; k < count; ++k) {
        const char *item = items + c.dropped + k * ItemSize;
        if (std::memcmp(item, close.constData(), size_t(close.size())) == 0)
            first = k + 1;
        behind += likeness(item);
    }
    qint64 best = count, lastBest = count, bestPoints = -1, alike = 0;
    QList<qint64> alikePlaces;
    for (qint64 k = 0, points = behind; k <= count; ++k) {
        if (k > 0)
            points += likeness(items + (k - 1) * ItemSize) - likeness(items + c.dropped + (k - 1) * ItemSize);
        if (k < first)
            continue;
        if (points > bestPoints) {
            best = lastBest = k;
            bestPoints = points;
            alike = 1;
            alikePlaces = {k};
        } else if (points == bestPoints) {
            lastBest = k;
            ++alike;
            alikePlaces << k;
        }
    }
    if (lastBest == best)
        return {best, 0};
    // More places look alike by the names than the two beside one stretch between two names
    // (bytes of a program's sequence can read as a name): where only one place, or two side by
    // side, read every item in the ranges of its parameters, the others read some item made of
    // pieces of two programs. Where none does (programs of any bytes), or more, the names alone
    // decide, as below.
    if (alike > 2 || lastBest != best + 1) {
        const QList<qint64> places = placesInRanges(items, count, c.dropped, alikePlaces);
        if (places.size() == 1)
            return {places.first(), 0};
        if (places.size() == 2 && places.last() == places.first() + 1) {
            best = places.first();
            lastBest = places.last();
            alike = 2;
        }
    }
    // Places that look alike: the items between the first and the last of them are read one
    // way at one place and the other way at another, and each reading is as much a program as
    // the other. Two side by side: item `best` read from the start and read from behind the
    // piece both hold a name, so the bytes that are gone lie between those two names, in the
    // back of the program before (behind its name) or in the front of the one after (before
    // its name). The front of a program holds at most NameStart bytes, its back NameEnd + 1 ..
    // ItemSize - 1; when only the back can hold what is gone, the program before is the one cut
    // short, and the one after is whole unless it lost its front with it (a stretch across the
    // two, which only the ranges of its front may show). When either could (up to NameStart
    // bytes gone), the names cannot tell which one is whole: each reading is a program with the
    // other one's bytes where its own are gone, and only the ranges of the parameters may tell.
    // Where nothing tells, neither is read, nor any item whose reading the places that look alike
    // do not agree on.
    if (alike == 2 && lastBest == best + 1) {
        const qint64 gone = ItemSize - c.dropped;
        const bool backHolds = gone <= ItemSize - (ProgramLayout::NameEnd + 1);
        const bool frontHolds = gone <= ProgramLayout::NameStart;
        const char *earlier = items + best * ItemSize;
        const char *later = items + c.dropped + best * ItemSize;
        // The ranges of the parameters are trusted only where every other program of the file
        // keeps them (a file of programs holding any bytes says nothing by its ranges).
        const auto othersInRange = [&] {
            for (qint64 k = 0; k < count; ++k) {
                if (k != best && !programInRanges(items + (k > best ? c.dropped : 0) + k * ItemSize))
                    return false;
            }
            return true;
        };
        if (backHolds && !frontHolds) {
            // More than a front holds is gone: the earlier program lost them, all of them (a tail
            // cut, or a stretch inside its back: the later one is whole), or all but up to
            // NameStart that the later one lost from its front with them (a stretch across the
            // two: read whole, the later one holds the earlier one's bytes in its front). A byte
            // of that front out of range shows the second; the later one is then left out too.
            // Otherwise it is read (a tail cut must not cost it), but not as surely whole.
            if (laterFrontForeign(earlier, later) && othersInRange())
                return {best, 1, true};
            return {best, 0, false, true};
        }
        // Either could have lost them: the ranges of the parameters may tell (wholeOneByRanges).
        if (frontHolds) {
            const WholeOne whole = othersInRange() ? wholeOneByRanges(earlier, later, gone) : WholeOne::Unknown;
            if (whole == WholeOne::Earlier)
                return {best + 1, 0};
            if (whole == WholeOne::Later)
                return {best, 0};
        }
    }
    return {best, lastBest - best};
}

qsizetype Library_Class::pieceNameAt(const char *piece, qsizetype size)
{
    // A program cut short keeps its name where the bytes it lost leave it: at its place when
    // they lay behind its category byte, that many bytes early when they lay before its name.
    // One that lost a stretch through its name or its category byte shows none, and neither
    // do bytes put in: what such a piece is, the bytes do not tell.
    const qsizetype gone = ItemSize - size;
    const auto programAt = [&](qsizetype nameAt) {
        return nameAt >= 0 && nameAt + ProgramLayout::NameLength < size && nameLikeness(piece + nameAt) == kProgramLike;
    };
    if (programAt(ProgramLayout::NameStart))
        return ProgramLayout::NameStart;
    if (gone <= ProgramLayout::NameStart && programAt(ProgramLayout::NameStart - gone))
        return ProgramLayout::NameStart - gone;
    return -1;
}

qsizetype Library_Class::namesBehindDamagedClose(const QByteArray &text, const ZUV_FileL_Module::Container &c)
{
    // No closing marker, and right behind the last whole item (within a marker's length) the
    // names stand whole, all 31 labels in order: the marker is damaged and no item was cut.
    if (!c.found || c.closed)
        return -1;
    const qsizetype after = c.start + c.length;
    const qsizetype names = text.indexOf(cat_Label(0), after);
    if (names < 0 || names - after > closeMarker().size())
        return -1;
    qsizetype at = names;
    for (int n = 1; n < Categories; ++n) {
        const qsizetype next = text.indexOf(cat_Label(n), at + LabelLength);
        if (next < 0)
            return -1;
        at = next;
    }
    return names;
}

bool Library_Class::loadItems(const QByteArray &text, const ZUV_FileL_Module::Container &c, OutOfRange outOfRange,
                              ItemsRead &read)
{
    read = ItemsRead{};
    const qint64 count = c.length / ItemSize;
    const PiecePlace place = itemsBehindPiece(text, c);
    const qint64 piece = place.piece;
    // Items are numbered as the file holds them: the items left out stand for one more program
    // than they are (one of those programs is cut short), so those behind them are one on.
    const auto numberOf = [&](qint64 k) { return k + 1 + (place.doubtful > 0 && k >= piece + place.doubtful ? 1 : 0); };
    // A piece among the items (or behind the last) that shows no program cut short
    // (`pieceShowsProgram`): bytes put into the program before it (behind its name), into the one
    // after it (before its name) or between them, or what is left of a program that lost a
    // stretch through its name. The bytes do not tell which, so neither of the two is said to be surely whole, and
    // no program is said to be cut short. Both are loaded (one that holds bytes put in is
    // otherwise whole, and the damaged file is kept aside as it was), and the notice names them.
    const bool pieceShowsNoProgram = place.doubtful == 0 && c.closed && c.dropped > 0 && count > 0
                                     && !pieceShowsProgram(text.constData() + c.start + piece * ItemSize, c.dropped);
    const bool closeDamaged = namesBehindDamagedClose(text, c) >= 0;
    // One item read two ways, from the start and from behind the piece, each as much a program as
    // the other, with no more bytes gone between their names than a front holds: one of the two
    // programs it stands for lost them, and read whole holds as many of the other one's where its
    // own are gone; which one, nothing tells. Both readings are loaded (the one the stretch did
    // not touch is so kept byte for byte), and the notice counts them apart from those surely
    // whole. They share the bytes gone between their names: the first one takes a copy of its
    // own. (With more gone, two such readings would be mostly the same bytes: neither is loaded.)
    const bool bothReadings = place.doubtful == 1 && !place.firstCut && ItemSize - c.dropped <= ProgramLayout::NameStart;
    // The programs the notice names, as the library shows them: loaded (one whose category byte
    // names no category of the library in category 0), or, for one left out, as its bytes read.
    const auto categoryByte = [&](qsizetype at) {
        return qint64(static_cast<unsigned char>(text.at(at + ProgramLayout::Category)));
    };
    const auto namedAt = [&](qsizetype at, bool loaded) {
        const qint64 category = categoryByte(at);
        return Named{nameText(text.constData() + at + ProgramLayout::NameStart).trimmed(),
                     validCategory(category) ? category : loaded ? 0 : -1};
    };
    const auto fromStart = [&](qint64 k, bool loaded = true) { return namedAt(c.start + k * ItemSize, loaded); };
    const auto fromBehind = [&](qint64 k, bool loaded = true) { return namedAt(c.start + k * ItemSize + c.dropped, loaded); };
    using Damage = ItemsRead::Damage;
    if (c.dropped > 0 && count > 0) {
        // The programs loaded beside the piece and the programs left out there.
        if (piece > 0)
            read.before = fromStart(piece - 1);
        if (piece + place.doubtful < count)
            read.after = fromBehind(piece + place.doubtful);
    }
    if (pieceShowsNoProgram) {
        read.kind = Damage::PieceShowsNoProgram;
        read.bytes = c.dropped;
        for (const std::optional<Named> &beside : {read.before, read.after}) {
            if (beside)
                read.besidePiece << *beside;
        }
    } else if (place.firstCut || (place.doubtful > 0 && !bothReadings)) {
        read.kind = place.firstCut ? Damage::FirstCut : Damage::LeftOut;
        read.bytes = ItemSize - c.dropped;
        read.leftOutCount = place.doubtful + 1;
        read.firstLeftOutCut = place.firstCut;
        // Two left out are the item read from the start and read from behind the piece, each
        // holding a name; of more, which name is whose the readings do not agree on.
        if (place.doubtful == 1)
            read.leftOut = {fromStart(piece, false), fromBehind(piece, false)};
    } else if (bothReadings) {
        read.kind = Damage::BothReadings;
        read.bytes = ItemSize - c.dropped;
        read.bothLoaded = {fromStart(piece), fromBehind(piece)};
    } else if (piece < count) {
        read.kind = Damage::PieceBefore;
        read.bytes = c.dropped;
        if (place.frontDoubtful)
            read.frontDoubtful = fromBehind(piece);
    } else if (closeDamaged) {
        read.kind = Damage::CloseDamaged;
    } else if (!c.whole()) {
        read.kind = Damage::Container;
        read.containerDamage = ZUV_FileL_Module::damageOf(c, QStringLiteral("program"));
    }
    // A piece counts as a program cut short, except the start of a closing marker cut off or a
    // damaged one, and the programs left out beside it (the notice names them).
    read.pieceLeftOut = place.doubtful == 0 && c.dropped > 0 && !pieceShowsNoProgram
                        && (c.closed || !closeMarker().startsWith(text.right(c.dropped))) && !closeDamaged;
    if (read.pieceLeftOut) {
        // What the piece shows of the program cut short: its name and category, where they stand.
        const qsizetype at = c.start + (c.closed ? piece * ItemSize : c.length);
        const qsizetype nameAt = pieceNameAt(text.constData() + at, c.dropped);
        if (nameAt >= 0) {
            const qint64 category = qint64(static_cast<unsigned char>(text.at(at + nameAt + ProgramLayout::NameLength)));
            read.pieceName = Named{nameText(text.constData() + at + nameAt).trimmed(), validCategory(category) ? category : -1};
        }
    }
    // The items taken, by where they stand in the text; `copied`: those that take a copy of
    // their own.
    QList<qsizetype> places;
    QList<qint64> numbers;
    QList<bool> copied;
    for (qint64 k = 0; k < count; ++k) {
        if (k >= piece && k < piece + place.doubtful) {
            if (bothReadings) {
                places << c.start + k * ItemSize << c.start + k * ItemSize + c.dropped;
                numbers << k + 1 << k + 2;
                copied << true << false;
            }
            continue;
        }
        places << c.start + k * ItemSize + (k >= piece ? c.dropped : 0);
        numbers << numberOf(k);
        copied << false;
    }
    const auto categoryAt = categoryByte;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const qint64 category = categoryAt(places[i]);
        if (validCategory(category))
            continue;
        if (outOfRange == OutOfRange::Refuse) {
            // Refused, nothing loaded: the program is named by its place in the file.
            read = ItemsRead{};
            read.damage = QStringLiteral("its program %1 is in category %2, and the library's categories go from 0 to %3")
                              .arg(numbers[i])
                              .arg(category)
                              .arg(Categories - 1);
            return false;
        }
        read.outOfRange << Named{nameText(text.constData() + places[i] + ProgramLayout::NameStart).trimmed()};
        read.outOfRangeByte = category;
    }
    // Each item stays where it is in the text: the records share the text's bytes (a share of
    // the array, not a copy), which the library lets go once too few records are left in it.
    // Bytes the library already holds (the same array loaded again) are taken as a copy of their
    // own, as a copy of the array would be: no two records ever share a place, which a repack
    // of the bytes counts on. An item out of range gets a block of its own, its category byte 0.
    const QByteArray bytes = holdsBytes(text.constData(), text.size()) ? QByteArray(text.constData(), text.size()) : text;
    qint64 shared = 0;
    for (qsizetype i = 0; i < places.size(); ++i)
        shared += !copied[i] && validCategory(categoryAt(places[i])) ? 1 : 0;
    if (shared > 0)
        m_sources[bytes.constData()] = Source{bytes, shared, shared};
    for (qsizetype i = 0; i < places.size(); ++i) {
        const char *item = bytes.constData() + places[i];
        const qint64 category = categoryAt(places[i]);
        if (validCategory(category) && !copied[i]) {
            m_cats[category].append(Record{item, QByteArray()});
        } else {
            QByteArray own(item, ItemSize);
            if (!validCategory(category))
                own[ProgramLayout::Category] = 0;
            m_cats[validCategory(category) ? category : 0].append(Record{nullptr, own});
        }
    }
    read.records = places.size();
    return true;
}

bool Library_Class::loadFile(const QByteArray &text, ItemsRead &read)
{
    const ZUV_FileL_Module::Container c = ZUV_FileL_Module::locateContainer(ZUV_FileL_Module::TagLibrary, text);
    // A refusal says why in `read`, for the user.
    const auto refuse = [&read](const QString &why) {
        read = ItemsRead{};
        read.damage = why;
        return false;
    };
    if (!c.found)
        return refuse(QStringLiteral("it is no library file"));
    if (c.length < ItemSize) {
        const QString damage = ZUV_FileL_Module::damageOf(c, QStringLiteral("program"));
        return refuse(!damage.isEmpty() ? damage + QStringLiteral(", and it holds no whole program")
                                        : QStringLiteral("it holds no program"));
    }
    // All or nothing: one item naming a category the library does not have refuses the file.
    if (!loadItems(text, c, OutOfRange::Refuse, read))
        return false;
    if (read.records == 0)
        return refuse(damageClause(read) + QStringLiteral(", and no program in it can be shown whole"));
    takeNames(text, namesFrom(text, c));
    read.damage = damageClause(read); // the categories by the names the library now has
    return true;
}

bool Library_Class::file_Load(const QByteArray &text, ZUV_FileL_Module::Loaded *loaded)
{
    ItemsRead read;
    const bool taken = loadFile(text, read);
    if (loaded)
        *loaded = {read.records, read.damage};
    return taken;
}

qsizetype Library_Class::namesFrom(const QByteArray &text, const ZUV_FileL_Module::Container &c)
{
    const qsizetype names = namesBehindDamagedClose(text, c);
    return names >= 0 ? names : c.end;
}

void Library_Class::takeNames(const QByteArray &text, qsizetype from)
{
    // The names are looked for only after the items, so no item's bytes are taken for a label;
    // they run from the first label to the end of the file (the last name ends there).
    const qsizetype names = text.indexOf(cat_Label(0), from);
    CAT_DATA = names < 0 ? QByteArray() : text.sliced(names);
    file_Load_LibCaps();
}

void Library_Class::file_Load_LibCaps()
{
    // A name the file holds is taken only for a category the musician has not named (its name
    // empty or its default): the store read at start goes into a new library, so every name it
    // holds comes back as it was written, while an import (or any load into the library in use)
    // never replaces a name the musician gave: a friend's file with the default names would
    // otherwise reset them all, and nothing would keep them. A name missing from the records,
    // empty, or one that would not read back is the category's default; a file without name
    // records leaves every name as it is. Category 0 ("- Not Assigned -") is never renamed.
    if (CAT_DATA.isEmpty())
        return;
    for (int n = 1; n < Categories; ++n) {
        if (!Cat_Label[n].isEmpty() && !NewLibrary_Module::isDefaultCategoryName(n, Cat_Label[n]))
            continue; // the musician's own name
        const QString name = get_CategoryName(n);
        Cat_Label[n] = holdsCategoryLabel(name) ? NewLibrary_Module::Default_Category(n) : name;
    }
}

bool Library_Class::file_Save_Library_As(const QString &suggestedName)
{
    const QByteArray file = file_LibCollect();
    if (file.size() < kMinLibraryFile) {
        ZZZZZ::Notice(QStringLiteral("Nothing to save."));
        return false;
    }
    return File_Manager::File_Save_As(file, QStringLiteral("Save ") + NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Program Library"),
                                      T5_FileTypes::T5_Library().filter(), suggestedName);
}

bool Library_Class::file_Load_Library_As()
{
    const std::optional<QByteArray> bytes = File_Manager::File_Load_As(
        QStringLiteral("Load ") + NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Program Library"),
        T5_FileTypes::T5_Library().filter(), QString());
    if (!bytes || (bytes->isEmpty() && File_Manager::FILEMAN_FileName.isEmpty()))
        return false; // unreadable (told by the reader) or cancelled
    return file_LoadTold(*bytes);
}

bool Library_Class::file_LoadTold(const QByteArray &text)
{
    ItemsRead read;
    if (!loadFile(text, read)) {
        File_Manager::tellNothingLoaded(QStringLiteral("This library file could not be loaded: %1").arg(read.damage));
        return false;
    }
    if (!read.damage.isEmpty())
        ZZZZZ::Notice(QStringLiteral("This library file is damaged: %1; %2.").arg(read.damage, loadedClause(read)));
    return true;
}

QString Library_Class::namedPrograms(const QList<Named> &programs, const QString &conjunction) const
{
    // Programs side by side in one category share it: "A" and "B" in Pad and "C" in Lead. A
    // category is named as the bank manager shows it; category 0 as the other notices name it,
    // and one with no name by its number.
    constexpr qsizetype kNamed = 5;
    const qsizetype named = std::min(programs.size(), kNamed);
    const bool others = programs.size() > named;
    const auto join = [&](const QStringList &parts) {
        return parts.size() < 2 || others
                   ? parts.join(QStringLiteral(", "))
                   : parts.first(parts.size() - 1).join(QStringLiteral(", ")) + u' ' + conjunction + u' ' + parts.last();
    };
    const auto categoryText = [this](qint64 category) {
        if (category == 0)
            return QStringLiteral("category 0 (\"%1\")").arg(Cat_Label[0]);
        return Cat_Label[category].isEmpty() ? QStringLiteral("category %1").arg(category) : Cat_Label[category];
    };
    QStringList groups;
    for (qsizetype i = 0; i < named;) {
        QStringList names;
        const qint64 category = programs[i].category;
        for (; i < named && programs[i].category == category; ++i)
            names << u'"' + programs[i].name + u'"';
        groups << join(names) + (validCategory(category) ? QStringLiteral(" in ") + categoryText(category) : QString());
    }
    if (others)
        return join(groups) + QStringLiteral(" and %1 others").arg(programs.size() - named);
    return join(groups);
}

QString Library_Class::standing(const ItemsRead &read) const
{
    if (read.before && read.after)
        return QStringLiteral("between ") + namedPrograms({*read.before, *read.after});
    if (read.after)
        return QStringLiteral("before ") + namedPrograms({*read.after});
    if (read.before)
        return QStringLiteral("behind ") + namedPrograms({*read.before});
    return {};
}

QString Library_Class::damageClause(const ItemsRead &read) const
{
    using Damage = ItemsRead::Damage;
    const bool one = read.bytes == 1;
    const QString bytes = bytesText(read.bytes);
    const QString gone = bytes + (one ? QStringLiteral(" is gone from ") : QStringLiteral(" are gone from "));
    QStringList damage;
    switch (read.kind) {
    case Damage::PieceShowsNoProgram: {
        const bool two = read.besidePiece.size() == 2;
        const bool first = !read.before;
        const QString beside = namedPrograms(read.besidePiece);
        const QString name = u'"' + read.besidePiece.first().name + u'"';
        const QString where = two     ? QStringLiteral("between ") + beside
                              : first ? QStringLiteral("before %1 (its first program)").arg(beside)
                                      : QStringLiteral("behind %1 (its last program)").arg(beside);
        const QString into = two     ? QStringLiteral("into one of those two or between them")
                             : first ? QStringLiteral("into %1 or before it").arg(name)
                                     : QStringLiteral("into %1 or behind it").arg(name);
        damage << (one ? QStringLiteral("%1 stands %2 that belongs to no whole program: it was put %3, or is what is left of a "
                                        "program cut short there")
                       : QStringLiteral("%1 stand %2 that belong to no whole program: they were put %3, or are what is left of "
                                        "a program cut short there"))
                          .arg(bytes, where, into);
        break;
    }
    case Damage::FirstCut:
        damage << QStringLiteral("%1%2, and whether %3 the program behind it, %4, cannot be told")
                      .arg(gone, namedPrograms({read.leftOut[0]}),
                           one ? QStringLiteral("it was that of") : QStringLiteral("some of them were those of"),
                           namedPrograms({read.leftOut[1]}));
        break;
    case Damage::BothReadings:
    case Damage::LeftOut: {
        const QList<Named> &two = read.kind == Damage::BothReadings ? read.bothLoaded : read.leftOut;
        const QString where = standing(read);
        const QString which = !two.isEmpty()    ? namedPrograms(two, QStringLiteral("or"))
                              : where.isEmpty() ? QStringLiteral("one of its %1 programs").arg(read.leftOutCount)
                                                : QStringLiteral("one of the %1 programs that stood %2").arg(read.leftOutCount).arg(where);
        damage << QStringLiteral("%1%2, and which one cannot be told").arg(gone, which);
        break;
    }
    case Damage::PieceBefore:
        damage << QStringLiteral("a piece of %1 before %2 is no whole program").arg(bytes, namedPrograms({*read.after}));
        break;
    case Damage::CloseDamaged:
        damage << QStringLiteral("its closing marker is damaged");
        break;
    case Damage::Container:
        damage << read.containerDamage;
        break;
    case Damage::None:
        break;
    }
    if (read.outOfRange.size() == 1)
        damage << QStringLiteral("its program %1 names category %2, one the library does not have")
                      .arg(namedPrograms(read.outOfRange), QString::number(read.outOfRangeByte));
    else if (read.outOfRange.size() > 1)
        damage << QStringLiteral("its programs %1 name categories the library does not have").arg(namedPrograms(read.outOfRange));
    return damage.join(QStringLiteral(", and "));
}

QString Library_Class::loadedClause(const ItemsRead &read) const
{
    if (read.records == 0)
        return read.pieceLeftOut ? ZUV_FileL_Module::wholeRecordsLoaded(0, QStringLiteral("program"), QStringLiteral("programs"))
                                 : QStringLiteral("it holds no program");
    // With two left out, one of them is whole: the count is of those surely whole. Those beside
    // a piece that shows no program are counted apart: one of them may hold the piece's bytes. So
    // is the one behind a program cut short whose first bytes may be that one's.
    const qint64 surely = read.records - read.besidePiece.size() - (read.frontDoubtful ? 1 : 0) - read.bothLoaded.size();
    const QString beside = namedPrograms(read.besidePiece);
    const QString thoseBytes = read.bytes == 1 ? QStringLiteral("that byte") : QStringLiteral("those bytes");
    const QString mayHold = read.besidePiece.size() == 1 ? QStringLiteral("it may hold ") + thoseBytes
                                                         : QStringLiteral("one of them may hold ") + thoseBytes;
    const QString frontMay = QStringLiteral("its first bytes may belong to the one cut short before it");
    const QString oneHolds = QStringLiteral("one of them holds bytes of the other");
    const QString surelyWhole = surely == 1 ? QStringLiteral("the one program surely whole is loaded")
                                            : QStringLiteral("the %1 programs surely whole are loaded").arg(surely);
    const QString both = namedPrograms(read.bothLoaded);
    const QString front = read.frontDoubtful ? namedPrograms({*read.frontDoubtful}) : QString();
    QString clause;
    if (!read.bothLoaded.isEmpty() && surely == 0)
        clause = QStringLiteral("%1 are loaded, though %2").arg(both, oneHolds);
    else if (!read.bothLoaded.isEmpty())
        clause = surelyWhole;
    else if (read.frontDoubtful && surely == 0)
        clause = QStringLiteral("%1 is loaded, though %2").arg(front, frontMay);
    else if (read.frontDoubtful)
        clause = surelyWhole;
    else if (read.besidePiece.isEmpty())
        clause = read.leftOutCount == 0
                     ? ZUV_FileL_Module::wholeRecordsLoaded(read.records, QStringLiteral("program"), QStringLiteral("programs"))
                     : surelyWhole;
    else if (surely == 0)
        clause = QStringLiteral("%1 %2 loaded, though %3")
                     .arg(beside, read.besidePiece.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"), mayHold);
    else
        clause = surelyWhole;
    if (read.outOfRange.size() == 1)
        clause += QStringLiteral(", program %1 in category 0 (\"%2\")").arg(namedPrograms(read.outOfRange), Cat_Label[0]);
    else if (read.outOfRange.size() > 1)
        clause += QStringLiteral(", those %1 in category 0 (\"%2\")").arg(read.outOfRange.size()).arg(Cat_Label[0]);
    if (read.pieceLeftOut) {
        // The program cut short is missing from the library: what the piece shows of it, and
        // where it stood.
        const QString where = standing(read);
        const QString what = read.pieceName ? namedPrograms({*read.pieceName}) + (where.isEmpty() ? QString() : QStringLiteral(", which stood ") + where + u',')
                                            : where.isEmpty() ? QStringLiteral("it") : QStringLiteral("the program that stood ") + where;
        clause += QStringLiteral(", and 1 cut short is not: %1 could not be read and is missing").arg(what);
    }
    if (!read.bothLoaded.isEmpty() && surely > 0)
        clause += QStringLiteral(", and %1 too, though %2").arg(both, oneHolds);
    if (read.frontDoubtful && surely > 0)
        clause += QStringLiteral("; %1 is loaded as well, though %2").arg(front, frontMay);
    if (!read.besidePiece.isEmpty() && surely > 0)
        clause += QStringLiteral(", and %1 too, though %2").arg(beside, mayHold);
    if (read.leftOutCount > 0) {
        // Not loaded: missing from the library, named where they have names, else by where
        // they stood.
        const QString where = standing(read);
        const QString which = !read.leftOut.isEmpty() ? namedPrograms(read.leftOut)
                              : where.isEmpty()       ? QStringLiteral("%1 of its programs").arg(read.leftOutCount)
                                                      : QStringLiteral("the %1 programs that stood %2").arg(read.leftOutCount).arg(where);
        const QString whole = read.firstLeftOutCut     ? QStringLiteral("the first is cut short, the second may be whole")
                              : read.leftOutCount == 2 ? QStringLiteral("one of them is whole")
                                                       : QStringLiteral("all but one of them are whole");
        clause += QStringLiteral(", and %1 are missing (%2)").arg(which, whole);
    }
    return clause;
}

bool Library_Class::PreSave_Lib()
{
    // An empty library is stored too, so programs deleted in this run do not come back: the same
    // layout with no program between the markers, so its category names come back as well. A
    // store that could not be read at start is refused by the writer, and the quit names it. Written
    // from its pieces, so the library is not first copied into one block: the records of their
    // own are gathered into blocks of a megabyte first, and every run of records lying one after
    // the other is one piece. A store that already holds them is left as it is by the writer (a
    // large one takes seconds to write).
    gatherOwnRecords();
    const Pieces pieces = filePieces();
    return DataStore::write(DataStore::path(AutoSaveName()), pieces.views);
}

void Library_Class::PreLoad_Lib()
{
    // Read whatever its size: the library grows with every program the user keeps.
    const QString path = DataStore::path(AutoSaveName());
    const DataStore::Reading r = DataStore::read(path);
    if (r.outcome != DataStore::Outcome::Read)
        return; // missing: an empty library; unreadable: told, and kept by the reader
    if (r.bytes.isEmpty())
        return; // an empty library with the default names
    const ZUV_FileL_Module::Container c = ZUV_FileL_Module::locateContainer(ZUV_FileL_Module::TagLibrary, r.bytes);
    if (!c.found) {
        // Something that is no library: a copy kept for the user, then the library starts empty
        // (the store stays at its name until the quit writes the library in its place).
        const QString kept = DataStore::setAside(path, DataStore::SetAside::Copy);
        ZZZZZ::Notice(!kept.isEmpty() ? QStringLiteral("The saved library (%1) is damaged. It was kept as \"%2\" and "
                                                       "the library starts empty.")
                                            .arg(AutoSaveName(), kept)
                                      : QStringLiteral("The saved library (%1) is damaged; the library starts empty and "
                                                       "the saved file is left as it is.")
                                            .arg(AutoSaveName()));
        return;
    }
    // The library's own store, known by its name: whatever of it can be read is kept, since the
    // quit writes the library in its place. Every whole program (one whose category byte names
    // no category of the library in category 0), and the names. The store of an empty library
    // is the two markers with nothing between them, then its names. (A library file the user
    // picks with no program in it, or a program out of range, is still refused: it is left
    // where it is, and gives nothing.)
    ItemsRead read;
    loadItems(r.bytes, c, OutOfRange::NotAssigned, read);
    takeNames(r.bytes, namesFrom(r.bytes, c));
    const qint64 firstLost = keepWholeNames();
    read.damage = damageClause(read); // the categories by the names the library starts with
    if (read.damage.isEmpty() && read.outOfRange.isEmpty() && firstLost < 0)
        return;
    // Damaged: what could be read of it is in, and the file as it was stays beside for the user
    // before the next quit writes the library (one that cannot be copied is kept unread instead,
    // never written over).
    QStringList damage;
    if (!read.damage.isEmpty())
        damage << read.damage;
    if (firstLost >= 0)
        damage << QStringLiteral("its category names could not be read from category %1 on").arg(firstLost);
    QString kept = loadedClause(read);
    if (firstLost >= 0)
        kept += firstLost + 1 < Categories
                    ? QStringLiteral(", and categories %1 to %2 have their default names").arg(firstLost).arg(Categories - 1)
                    : QStringLiteral(", and category %1 has its default name").arg(firstLost);
    const QString copy = DataStore::setAside(path, DataStore::SetAside::Copy);
    ZZZZZ::Notice(QStringLiteral("The saved library (%1) is damaged (%2). %3%4.")
                      .arg(AutoSaveName(), damage.join(QStringLiteral(", and ")),
                           !copy.isEmpty() ? QStringLiteral("A copy was kept as \"%1\"; ").arg(copy)
                                           : QStringLiteral("The saved file is left as it is; "),
                           kept));
}

qint64 Library_Class::keepWholeNames()
{
    // The names are whole up to the first one whose end is not known (the store cut inside its
    // names, or cut among its programs, which leaves none): the names from there on are the
    // defaults, even one a later label would still give, so what the notice says holds for all.
    const qint64 cut = firstNameNotWhole();
    if (cut < 0)
        return -1;
    const qint64 first = std::max<qint64>(cut, 1); // category 0's name is never taken
    for (qint64 n = first; n < Categories; ++n)
        Cat_Label[n] = NewLibrary_Module::Default_Category(n);
    return first;
}
