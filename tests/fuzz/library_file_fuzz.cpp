// The library file (".rir5_lib") and its store ("zedave.ini"): whatever the bytes, a load takes
// every item or none, and a library that was taken saves into a file that loads back into the
// same items (category by category, byte for byte) and the same category names; a store that
// was not taken is kept aside byte for byte, never emptied.
//
// Besides, a library the editor could hold (items of arbitrary bytes in any category, names a
// user can type for the named categories, markers of the file among both) is written and read
// back, whole or cut short, as a file and as the store: the bytes written and the library read
// are compared with the file layout stated below, not with what the reader makes of them.
//
// Input: one byte choosing the road (0: the file as the Load command reads it, 1: the store
// read at start, then written at quit and read at the next start, 2: a library made from the
// rest of the input, 3: a store made from the rest of the input with one stretch damaged), then
// the file in the compact form (FuzzSupport.h), or the choices of the library made.
#include "fuzz/support/FuzzSupport.h"

#include "core/ProgramFactory.h"
#include "params/Ror_2_Module.h"

#include "library/LibraryServices.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "sysex/ZUV_FileL_Module.h"

#include <QFile>

namespace {

// ---- the library file, as this test states it ----------------------------------------------
//   "rir-5   Libr>"                 13 bytes
//   the items, 4096 bytes each      category 0's in the order they were added, then 1's, … 30's;
//                                   byte 179 of each names its category
//   "<rir-5   Libr"                 13 bytes
//   31 name records                 "CATEGORY" + two digits (00 .. 30) + the category's name in
//                                   Latin-1: "- Not Assigned -" for 0; for 1..30 the user's, else
//                                   the default (the fixed names for 1..15, empty for the others);
//                                   the last name runs to the end of the file
// The reader takes whole items up to the close marker that ends the last of them (without one,
// every whole item up to the end), and the names of 1..30 from the records, each cut at 20 bytes
// (the longest a rename gives) and at its first control byte (below 0x20, or 0x7F); a name
// holding a record's label, a record missing, or nothing left gives the category its default
// name, and a file without name records leaves the names as they were.
// The store of an empty library is the markers with nothing between them, then the names. A
// store whose records are cut before the last label is whole is damaged: kept beside, told, and
// only the names followed by a whole label are taken. A store with an item whose category byte
// names no category (31 and up) is damaged too: kept beside, told, and every item is taken,
// that one in category 0 with its category byte 0, in its place in the file (behind the items of
// category 0, or among them where it stood); a library file with one is refused.
constexpr qsizetype kItem = 4096;
constexpr int kCategoryByte = 179;
constexpr int kNameAt = 159;
constexpr int kNameBytes = 20;
constexpr int kCategories = 31;
constexpr int kFixed = 16;
const QByteArray kOpen = QByteArrayLiteral("rir-5   Libr>");
const QByteArray kClose = QByteArrayLiteral("<rir-5   Libr");
const char *const kFixedNames[kFixed] = {"- Not Assigned -", "Pad", "Lead", "Bass", "Poly", "Keys",
                                                  "String", "Pluck", "Bell", "Arp", "Brass", "Voice",
                                                  "Organ", "Percussion", "Tuned Perc", "SFX"};

QByteArray label(int category)
{
    return QByteArrayLiteral("CATEGORY") + QByteArray::number(category).rightJustified(2, '0');
}

struct Made
{
    QList<QByteArray> items[kCategories]; // each with its category byte set
    QString names[kCategories];           // 1..30 as the user named them; empty: the default

    QString name(int category) const
    {
        if (category > 0 && !names[category].isEmpty())
            return names[category];
        return category < kFixed ? QString::fromLatin1(kFixedNames[category]) : QString();
    }
};

Made makeLibrary(Fuzz::Draw &draw)
{
    // Markers of the file and a record label, inside items and names alike.
    const QList<QByteArray> texts = {kClose, kOpen, label(0), label(25), kClose + kOpen};
    Made made;
    for (int n = draw.below(6) + 1; n > 0; --n) {
        const int category = draw.below(kCategories);
        QByteArray item = draw.record(kItem, texts);
        // Often a program name holding a marker (bytes 159..178, blank-padded).
        if (draw.chance(4))
            item.replace(kNameAt, kNameBytes, draw.name(1, kNameBytes, texts).toLatin1().leftJustified(kNameBytes, ' '));
        // A record that starts with the close marker's text cannot be told from the marker, and
        // no program starts so (its first bytes are voice parameters).
        if (item.startsWith(kClose))
            item[0] = '\0';
        item[kCategoryByte] = char(category);
        made.items[category] << item;
    }
    for (int c = 1; c < kCategories; ++c) {
        if (!draw.chance(3))
            continue;
        const QString name = draw.name(2, 20, texts);
        // The rename refuses a name holding a label; nothing else.
        if (!Library_Class::holdsCategoryLabel(name))
            made.names[c] = name;
    }
    return made;
}

QByteArray expectedFile(const Made &made)
{
    QByteArray file = kOpen;
    for (const QList<QByteArray> &items : made.items)
        for (const QByteArray &item : items)
            file += item;
    file += kClose;
    for (int c = 0; c < kCategories; ++c)
        file += label(c) + made.name(c).toLatin1();
    return file;
}

// The library `made` cut to its first `whole` items (in file order) and without names.
Made firstItems(const Made &made, qsizetype whole)
{
    Made cut;
    for (int c = 0; c < kCategories && whole > 0; ++c)
        for (qsizetype i = 0; i < made.items[c].size() && whole > 0; ++i, --whole)
            cut.items[c] << made.items[c][i];
    return cut;
}

QString differenceFrom(const Made &made, const Library_Class &library, bool names)
{
    for (int c = 0; c < kCategories; ++c) {
        if (library.DATAS(c) != made.items[c].join())
            return QStringLiteral("category %1: %2 items made, %3 read").arg(c).arg(made.items[c].size()).arg(library.getCatSize(c));
        const QString wanted = made.name(c);
        if (names && library.Cat_Label[c] != wanted)
            return QStringLiteral("name of category %1: \"%2\" made, \"%3\" read").arg(c).arg(wanted, library.Cat_Label[c]);
    }
    return {};
}

void putIntoStore(const Made &made)
{
    NewLibrary_Module::resetLibrary();
    Library_Class &library = NewLibrary_Module::PLIB();
    for (int c = 0; c < kCategories; ++c) {
        for (QByteArray item : made.items[c])
            library.AddItem(item, c);
        library.Cat_Label[c] = made.name(c);
    }
}

QByteArray storeBytes()
{
    QFile file(Fuzz::dataFolder() + Library_Class::AutoSaveName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void madeLibrary(const uint8_t *data, size_t size)
{
    Fuzz::Draw draw(data, size);
    const Made made = makeLibrary(draw);
    const QByteArray file = expectedFile(made);
    qsizetype items = 0;
    for (const QList<QByteArray> &list : made.items)
        items += list.size();

    // Written by the editor: exactly the file of the layout.
    putIntoStore(made);
    Fuzz::check(NewLibrary_Module::PLIB().file_LibCollect() == file, "the library written is not the file of its layout");
    Library_Class read;
    Fuzz::check(read.file_Load(file), "a library file of the layout was refused");
    QString difference = differenceFrom(made, read, true);
    Fuzz::check(difference.isEmpty(), "the library read is not the library written", difference);

    // The quit writes the store, the next start reads it.
    Fuzz::removeDataFile(Library_Class::AutoSaveName() + QStringLiteral(".bad"));
    Fuzz::check(NewLibrary_Module::PLIB().PreSave_Lib(), "the library store could not be written");
    Fuzz::check(storeBytes() == file, "the library store is not the file of its layout");
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    difference = differenceFrom(made, NewLibrary_Module::PLIB(), true);
    Fuzz::check(difference.isEmpty(), "the library read at start is not the library stored", difference);
    Fuzz::check(Fuzz::notices().isEmpty(), "the library's own store was told as damaged", Fuzz::notices().join('|'));

    // The same names with no program: the store of an empty library, read back in silence.
    Made namesOnly = made;
    for (QList<QByteArray> &list : namesOnly.items)
        list.clear();
    putIntoStore(namesOnly);
    Fuzz::check(NewLibrary_Module::PLIB().PreSave_Lib(), "the store of an empty library could not be written");
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    difference = differenceFrom(namesOnly, NewLibrary_Module::PLIB(), true);
    Fuzz::check(difference.isEmpty(), "the empty library read at start is not the library stored", difference);
    Fuzz::check(Fuzz::notices().isEmpty(), "the store of an empty library was told as damaged", Fuzz::notices().join('|'));

    // Cut short inside its names, before the last label is whole: every item is taken, each name
    // followed by a whole label is kept and the others are the defaults, and the store as it was
    // is kept beside it, told.
    QList<qsizetype> labelAt; // where each name record starts, by the layout
    qsizetype at = kOpen.size() + items * kItem + kClose.size();
    for (int c = 0; c < kCategories; ++c) {
        labelAt << at;
        at += label(c).size() + made.name(c).toLatin1().size();
    }
    const qsizetype lastWhole = labelAt[kCategories - 1] + label(kCategories - 1).size();
    const qsizetype nameCut = labelAt[0] + draw.below(int(lastWhole - labelAt[0]));
    Made named = made;
    for (int c = 1; c < kCategories; ++c) {
        if (c + 1 == kCategories || labelAt[c + 1] + label(c + 1).size() > nameCut)
            named.names[c].clear();
    }
    const QByteArray cutInNames = file.left(nameCut);
    Fuzz::removeDataFile(Library_Class::AutoSaveName() + QStringLiteral(".bad"));
    Fuzz::putDataFile(Library_Class::AutoSaveName(), cutInNames);
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    difference = differenceFrom(named, NewLibrary_Module::PLIB(), true);
    Fuzz::check(difference.isEmpty(), "a store cut inside its names was not read as its items and its whole names", difference);
    QFile keptNames(Fuzz::dataFolder() + Library_Class::AutoSaveName() + QStringLiteral(".bad"));
    Fuzz::check(keptNames.open(QIODevice::ReadOnly) && keptNames.readAll() == cutInNames,
                "a store cut inside its names was not kept aside as it was");
    Fuzz::check(!Fuzz::notices().isEmpty(), "a store cut inside its names was taken without a word");

    // One item's category byte out of range: every item is taken, that one into category 0.
    if (items > 0) {
        qsizetype bad = draw.below(int(items));
        QByteArray outOfRange = file;
        outOfRange[kOpen.size() + bad * kItem + kCategoryByte] = char(kCategories + draw.below(256 - kCategories));
        Made moved = made;
        for (int c = 0; c < kCategories; ++c) {
            if (bad >= moved.items[c].size()) {
                bad -= moved.items[c].size();
                continue;
            }
            // One of category 0's stays where it is; one of another category comes behind them.
            if (c > 0) {
                QByteArray item = moved.items[c].takeAt(bad);
                item[kCategoryByte] = 0;
                moved.items[0] << item;
            }
            break;
        }
        Fuzz::removeDataFile(Library_Class::AutoSaveName() + QStringLiteral(".bad"));
        Fuzz::putDataFile(Library_Class::AutoSaveName(), outOfRange);
        Fuzz::clearNotices();
        NewLibrary_Module::makeLibrary();
        difference = differenceFrom(moved, NewLibrary_Module::PLIB(), true);
        Fuzz::check(difference.isEmpty(), "a store with an item out of range was not read as every item", difference);
        QFile keptOutOfRange(Fuzz::dataFolder() + Library_Class::AutoSaveName() + QStringLiteral(".bad"));
        Fuzz::check(keptOutOfRange.open(QIODevice::ReadOnly) && keptOutOfRange.readAll() == outOfRange,
                    "a store with an item out of range was not kept aside as it was");
        Fuzz::check(!Fuzz::notices().isEmpty(), "a store with an item out of range was taken without a word");
        Library_Class asFile;
        Fuzz::check(!asFile.file_Load(outOfRange) && !asFile.hasAnyItem(), "a library file with an item out of range was taken");
    }

    // Cut short anywhere in its items: the whole items before the cut are taken, and the store
    // as it was is kept beside it, told. Without its close marker, the text of one inside an item
    // cannot be told from a marker that lost its place, and the reader ends the items there:
    // such a library is not cut.
    if (file.mid(kOpen.size(), items * kItem).contains(kClose))
        return;
    const qsizetype cut = kOpen.size() + draw.below(int(items * kItem + kClose.size()));
    const QByteArray shortFile = file.left(cut);
    const Made whole = firstItems(made, (cut - kOpen.size()) / kItem);
    Library_Class cutRead;
    const bool taken = cutRead.file_Load(shortFile);
    Fuzz::check(taken == (cut - kOpen.size() >= kItem), "a cut-short library file with a whole item was refused, or the reverse");
    if (taken) {
        difference = differenceFrom(whole, cutRead, false);
        Fuzz::check(difference.isEmpty(), "a cut-short library file was not read as its whole items", difference);
    }
    Fuzz::removeDataFile(Library_Class::AutoSaveName() + QStringLiteral(".bad"));
    Fuzz::putDataFile(Library_Class::AutoSaveName(), shortFile);
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    difference = differenceFrom(taken ? whole : Made(), NewLibrary_Module::PLIB(), false);
    Fuzz::check(difference.isEmpty(), "a cut-short store was not read as its whole items", difference);
    QFile kept(Fuzz::dataFolder() + Library_Class::AutoSaveName() + QStringLiteral(".bad"));
    Fuzz::check(kept.open(QIODevice::ReadOnly) && kept.readAll() == shortFile, "a cut-short store was not kept aside as it was");
    Fuzz::check(!Fuzz::notices().isEmpty(), "a cut-short store was taken without a word");
}

// ---- one damaged stretch, as this test states it --------------------------------------------
// A store of programs (a name of 20 name bytes, 0x20..0x7E, at 159..178, a category 0..30 at 179,
// the other bytes anything) with one stretch of bytes lost inside one program, the whole program
// lost, or bytes put in: between two programs (or before the first, or behind the last), or
// inside one before its name or behind its category byte. A program is found by its name: 20
// name bytes with no name byte behind them. When the damaged bytes hold no such run but the
// programs' own names, every program the stretch did not touch is loaded byte for byte. No
// program is loaded that is not one of them byte for byte, but one: bytes put into a program
// cannot be told from a program cut short through its name lying beside it, so the program they
// were put into may be loaded with them, and then only as one the notice counts apart from those
// surely whole ("though ... may hold those bytes"). Neither bytes put in nor a program that lost
// a stretch through its name is told as a program cut short. One exception to the first rule: up
// to 159 bytes gone between two programs' names (from the front of the later one, before its
// name, or from the back of the earlier one, behind it) leave bytes that could be either one's,
// so both may be loaded as they read (the one beside the damaged one as it was made, the damaged
// one holding some of its bytes), and then only as two the notice counts apart ("though one of
// them holds bytes of the other"); the one behind more bytes gone behind a name may be left out,
// where its front breaks the ranges of its parameters (a stretch across the two would leave the
// earlier one's bytes there). Half the time every program keeps the ranges of its parameters
// (the catalogue's), as the instrument's do, and then the reader may keep that one;
// sometimes the stretch runs across two programs (the back of one and the front of the next,
// their names whole; at most 159 bytes, or the back of the one before from anywhere behind its
// category byte and up to 159 of the next): each of the two is left out or loaded as it was made
// (up to 159 gone, both may be loaded as they read, counted apart as above), and every other is
// loaded; with more than 159 gone the later one may be loaded with the earlier one's bytes in its
// front where each of them keeps its range, as nothing tells them from its own, and then only as
// one the notice counts apart ("its first bytes may belong to the one cut short before it").
// The same bytes as a file the user loads give the same programs.
QString describeDifference(const Library_Class &a, const Library_Class &b);

bool nameByte(char c)
{
    return uchar(c) >= 0x20 && uchar(c) <= 0x7E;
}

void oneStretch(const uint8_t *data, size_t size)
{
    Fuzz::Draw draw(data, size);
    const int n = 2 + draw.below(7);
    QList<QByteArray> programs;
    for (int k = 0; k < n; ++k) {
        QByteArray item = draw.record(kItem, {});
        for (int i = 0; i < kNameBytes; ++i)
            item[kNameAt + i] = char(0x20 + draw.byte() % 0x5F);
        item[kCategoryByte] = char(draw.below(kCategories));
        if (item.startsWith(kClose))
            item[0] = '\0';
        programs << item;
    }
    // In the library's order: category by category, each in the order made.
    std::stable_sort(programs.begin(), programs.end(),
                     [](const QByteArray &a, const QByteArray &b) { return a.at(kCategoryByte) < b.at(kCategoryByte); });
    const int damaged = draw.below(n);
    const bool putIn = draw.chance(2);
    qsizetype from = 0, length = 0;
    int before = 0;   // bytes put in before this program (n: behind the last)
    qsizetype at = 0; // where in it
    QByteArray bytes; // the bytes put in
    if (putIn) {
        before = draw.below(n + 1);
        // Where in it: at its start (between two programs), or before its name or behind its
        // category byte (not inside its name: which program is found there is no one's to say).
        at = before < n && draw.chance(2) ? draw.below(int(kItem)) : 0;
        if (at > kNameAt && at <= kCategoryByte)
            at = kCategoryByte + 1;
        bytes = draw.bytes(1 + draw.below(int(kItem) - 1));
        if (bytes.isEmpty())
            bytes = QByteArray(1, '\0');
    } else {
        from = draw.below(int(kItem));
        length = 1 + draw.below(int(kItem - from));
    }
    // Drawn last, so an input that ends before them keeps its meaning (programs of any bytes, a
    // stretch inside one program). Programs whose parameters keep their ranges, as the
    // instrument's do: the reader may then tell from the ranges which of two programs lost a
    // stretch between their names. A stretch across two programs, their names whole (the back of
    // the one before, the front of this one, at most 159 bytes in all, or more of the back).
    const bool inRange = !draw.chance(4);
    const bool across = !putIn && damaged > 0 && !draw.chance(6);
    int acrossBefore = 1 + draw.below(kNameAt - 1);
    int acrossAfter = 1 + draw.below(kNameAt - acrossBefore);
    // Sometimes more than a front's bytes across two: the back of the one before from anywhere
    // behind its category byte, and up to the whole front of this one.
    const bool longAcross = across && !draw.chance(5);
    if (longAcross) {
        acrossBefore = 1 + draw.below(int(kItem) - kCategoryByte - 1);
        acrossAfter = 1 + draw.below(kNameAt);
    }
    if (inRange) {
        for (QByteArray &item : programs) {
            const QByteArray name = item.mid(kNameAt, kNameBytes + 1);
            ProgramFactory::clampToCatalogue(item);
            item.replace(kNameAt, kNameBytes + 1, name);
            if (item.startsWith(kClose))
                item[0] = '\0';
        }
    }
    QByteArray items = programs.join();
    QList<qsizetype> names; // where the programs' names stand in the damaged bytes
    int neighbour = -1;     // the program that may be left out
    int putInto = -1; // the program bytes were put into
    if (putIn) {
        items.insert(before * kItem + at, bytes);
        for (int k = 0; k < n; ++k)
            names << k * kItem + kNameAt + (k > before || (k == before && at <= kNameAt) ? bytes.size() : 0);
        if (at > 0)
            putInto = before;
        from = before * kItem + at;
        length = bytes.size();
    } else if (across) {
        // From the program before: `from` counts from its start.
        from = kItem - acrossBefore;
        length = acrossBefore + acrossAfter;
        items.remove(damaged * kItem - acrossBefore, length);
        for (int k = 0; k < n; ++k)
            names << k * kItem + kNameAt - (k >= damaged ? length : 0);
    } else {
        items.remove(damaged * kItem + from, length);
        const bool nameWhole = from + length <= kNameAt || from >= kNameAt + kNameBytes;
        for (int k = 0; k < n; ++k) {
            if (k == damaged && !nameWhole)
                continue;
            names << k * kItem + kNameAt - (k > damaged || (k == damaged && from < kNameAt) ? length : 0);
        }
        if (nameWhole && length <= kNameAt)
            neighbour = from < kNameAt ? damaged - 1 : damaged + 1;
        // More behind a name: the program after it, whose front breaks the catalogue's ranges,
        // may hold this one's bytes there (a stretch across the two leaves them in it).
        if (from > kCategoryByte && length > kNameAt && damaged + 1 < n) {
            QByteArray next = programs[damaged + 1];
            ProgramFactory::clampToCatalogue(next);
            if (next.left(kNameAt) != programs[damaged + 1].left(kNameAt))
                neighbour = damaged + 1;
        }
    }
    // Only the programs' names look like names; no text of the closing marker among the items.
    if (items.contains(kClose))
        return;
    for (qsizetype at = 0; at < items.size();) {
        qsizetype run = 0;
        while (at + run < items.size() && nameByte(items.at(at + run)))
            ++run;
        if (run >= kNameBytes && !names.contains(at + run - kNameBytes))
            return;
        at += run + 1;
    }
    QByteArray file = kOpen + items + kClose;
    for (int c = 0; c < kCategories; ++c)
        file += label(c) + (c < kFixed ? QByteArray(kFixedNames[c]) : QByteArray());

    Fuzz::removeDataFile(Library_Class::AutoSaveName() + QStringLiteral(".bad"));
    Fuzz::putDataFile(Library_Class::AutoSaveName(), file);
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    const Library_Class &library = NewLibrary_Module::PLIB();
    // What it must hold: every program the stretch did not touch, or all of them but the neighbour.
    const auto wanted = [&](int leftOut) {
        Made made;
        for (int k = 0; k < n; ++k) {
            if ((!putIn && k == damaged) || k == putInto || k == leftOut)
                continue;
            made.items[uchar(programs[k].at(kCategoryByte))] << programs[k];
        }
        return made;
    };
    const QString describe = QStringLiteral("%1 programs%2, %3 %4 bytes at %5 of program %6")
                                 .arg(n)
                                 .arg(inRange ? QStringLiteral(" in range") : QString())
                                 .arg(putIn ? QStringLiteral("put in") : across ? QStringLiteral("across two,") : QStringLiteral("lost"))
                                 .arg(length)
                                 .arg(from)
                                 .arg(putIn ? putInto : across ? damaged - 1 : damaged);
    // The notice: programs counted apart from those surely whole, beside a piece that shows no
    // program (one of them may hold bytes put in), read both ways where one of two lost bytes
    // between their names and which one is not told, and the program behind one that lost more
    // than a front's bytes behind its name (its first bytes may be that one's).
    const QString notice = Fuzz::notices().join(u'|');
    // ("those bytes", or "that byte" for one.)
    const qint64 apart = notice.contains(QStringLiteral("one of them may hold th"))                                   ? 2
                         : notice.contains(QStringLiteral("one of them holds bytes of the other"))                    ? 2
                         : notice.contains(QStringLiteral("it may hold th"))                                          ? 1
                         : notice.contains(QStringLiteral("its first bytes may belong to the one cut short before it")) ? 1
                                                                                                                      : 0;
    // Bytes put into a program: it may be loaded holding some of them (in its place, as the one
    // item that is none of the programs made), and only as one counted apart.
    QString difference = differenceFrom(wanted(-1), library, false);
    // Every program but the damaged one, and in `program`'s category one item more that is none
    // of the others: 1 when the library holds that and the item is not `program` as made (the
    // difference then cleared).
    const auto oneNotMade = [&](int program) {
        qint64 notMade = 0;
        const uchar category = uchar(programs[program].at(kCategoryByte));
        const Made rest = wanted(-1);
        const QByteArray others = rest.items[category].join();
        const QByteArray read = library.DATAS(category);
        for (qsizetype i = 0; (i + 1) * kItem <= read.size() && difference.size() > 0; ++i) {
            const QByteArray item = read.mid(i * kItem, kItem);
            const bool itsOwn = item == programs[program]; // the bytes it holds happened to be its own
            if ((!itsOwn && programs.contains(item)) || QByteArray(read).remove(i * kItem, kItem) != others)
                continue;
            Made with = rest;
            with.items[category].insert(i, item);
            difference = differenceFrom(with, library, false);
            notMade = difference.isEmpty() && !itsOwn ? 1 : 0;
        }
        return notMade;
    };
    qint64 madeUp = 0;
    if (!difference.isEmpty() && putInto >= 0)
        madeUp = oneNotMade(putInto);
    // Up to 159 bytes gone between two names, which of the two lost them not told by the ranges:
    // both are loaded as they read (the neighbour as it was made, the damaged one holding some of
    // its bytes), and only as two the notice counts apart.
    qint64 readBothWays = 0;
    if (!difference.isEmpty() && !putIn && !across && neighbour >= 0 && neighbour < n && length <= kNameAt)
        readBothWays = oneNotMade(damaged);
    if (!difference.isEmpty() && neighbour >= 0 && neighbour < n && differenceFrom(wanted(neighbour), library, false).isEmpty())
        difference.clear();
    bool splicedLoaded = false; // a program read from the two programs' pieces was loaded
    if (across) {
        // Each of the two the stretch touched may be left out, or loaded only as it was made;
        // every other program is loaded, and nothing else. One exception: with more than a
        // front's bytes gone, the later one read whole holds the earlier one's bytes in its front,
        // which nothing tells from its own while each of them keeps its range (programs of any
        // bytes have no ranges to keep); such a front is loaded, and no other.
        difference.clear();
        int notMade = 0; // programs read both ways, each holding bytes of the other
        QList<QByteArray> left = programs;
        QByteArray spliced = programs[damaged - 1].mid(kItem - acrossBefore - acrossAfter, acrossAfter)
                             + programs[damaged].mid(acrossAfter);
        if (inRange) {
            QByteArray clamped = spliced;
            ProgramFactory::clampToCatalogue(clamped);
            if (clamped.left(kNameAt) != spliced.left(kNameAt))
                spliced.clear(); // a front out of range shows the splice
        }
        for (int c = 0; c < kCategories; ++c) {
            const QByteArray read = library.DATAS(c);
            for (qsizetype i = 0; (i + 1) * kItem <= read.size(); ++i) {
                const QByteArray item = read.mid(i * kItem, kItem);
                if (left.removeOne(item))
                    continue;
                if (longAcross && !spliced.isEmpty() && item == spliced && left.contains(programs[damaged])) {
                    left.removeOne(programs[damaged]);
                    splicedLoaded = item != programs[damaged];
                    continue;
                }
                if (length <= kNameAt && notMade < 2 && notice.contains(QStringLiteral("one of them holds bytes of the other"))) {
                    ++notMade;
                    continue;
                }
                difference = QStringLiteral("category %1 holds a program not made, or one twice").arg(c);
            }
        }
        for (const QByteArray &program : std::as_const(left)) {
            if (program != programs[damaged - 1] && program != programs[damaged])
                difference = QStringLiteral("a program the stretch did not touch is not loaded");
        }
    }
    Fuzz::check(difference.isEmpty(), "one damaged stretch cost a program it did not touch, or gave one not made",
                describe + QStringLiteral(": ") + difference + QStringLiteral("; told: ") + notice);
    Fuzz::check(madeUp <= apart, "a program holding bytes put in was counted whole", describe + QStringLiteral(": ") + notice);
    Fuzz::check(!splicedLoaded || apart >= 1, "a program read from two programs' pieces was counted whole",
                describe + QStringLiteral(": ") + notice);
    Fuzz::check(readBothWays == 0 || apart == 2, "a program read both ways was counted whole", describe + QStringLiteral(": ") + notice);
    // Neither bytes put in nor a program that lost a stretch through its name is told as cut short.
    const bool nameLost = !putIn && length < kItem && from < kNameAt + kNameBytes && from + length > kNameAt;
    if (putIn || nameLost)
        Fuzz::check(!notice.contains(QStringLiteral("cut short is not"))
                        && (notice.contains(QStringLiteral("belong to no whole program"))
                            || (notice.contains(QStringLiteral("1 byte stands"))
                                && notice.contains(QStringLiteral("belongs to no whole program")))),
                    "bytes put in, or a program that lost its name, told as one cut short, or not told",
                    describe + QStringLiteral(": ") + notice);
    // The notice counts what was loaded: those surely whole, and those counted apart.
    qint64 loaded = 0;
    for (int c = 0; c < kCategories; ++c)
        loaded += library.getCatSize(c);
    const qint64 surely = loaded - apart;
    for (const QString &told : Fuzz::notices()) {
        if (!told.contains(QStringLiteral(" loaded")))
            continue;
        Fuzz::check(told.contains(QStringLiteral("the %1 whole programs it holds are loaded").arg(surely))
                        || told.contains(QStringLiteral("the %1 programs surely whole are loaded").arg(surely))
                        || (surely == 1 && (told.contains(QStringLiteral("the one whole program it holds is loaded"))
                                            || told.contains(QStringLiteral("the one program surely whole is loaded"))))
                        || (surely == 0 && apart > 0 && told.contains(QStringLiteral(" loaded, though "))),
                    "a damaged store's notice does not count the programs loaded", describe + QStringLiteral(": ") + told);
    }
    // The same bytes as a library file.
    Library_Class asFile;
    const bool taken = asFile.file_Load(file);
    Fuzz::check(taken == (loaded > 0), "a damaged library file was refused with programs to give, or the reverse", describe);
    if (taken)
        Fuzz::check(describeDifference(asFile, library).isEmpty() || loaded == 0,
                    "a damaged library file gave other programs than the same store", describe);
}

QString describeDifference(const Library_Class &a, const Library_Class &b)
{
    for (int c = 0; c < Library_Class::Categories; ++c) {
        if (a.DATAS(c) != b.DATAS(c))
            return QStringLiteral("category %1: %2 items before, %3 after").arg(c).arg(a.getCatSize(c)).arg(b.getCatSize(c));
        if (a.Cat_Label[c] != b.Cat_Label[c])
            return QStringLiteral("name of category %1: \"%2\" before, \"%3\" after").arg(c).arg(a.Cat_Label[c], b.Cat_Label[c]);
    }
    return {};
}

// Saved and loaded again, the library must come back the same.
void checkRoundTrip(const Library_Class &loaded)
{
    const QByteArray file = loaded.file_LibCollect();
    Fuzz::check(!file.isEmpty(), "a library with items saved as an empty file");
    Library_Class again;
    Fuzz::check(again.file_Load(file), "the library's own file was refused");
    const QString difference = describeDifference(loaded, again);
    Fuzz::check(difference.isEmpty(), "library save and load differ", difference);
    Fuzz::check(again.file_LibCollect() == file, "a library's file changed on its second save");
}

void loadAsFile(const QByteArray &bytes)
{
    Library_Class library;
    if (!library.file_Load(bytes)) {
        Fuzz::check(!library.hasAnyItem(), "a refused library file left items behind");
        return;
    }
    Fuzz::check(library.hasAnyItem(), "a library file was taken without an item");
    for (int c = 0; c < Library_Class::Categories; ++c)
        Fuzz::check(library.DATAS(c).size() % Library_Class::ItemSize == 0, "a category holds a piece of an item");
    checkRoundTrip(library);
}

void loadAsStore(const QByteArray &bytes)
{
    const QString store = Library_Class::AutoSaveName();
    Fuzz::removeDataFile(store + QStringLiteral(".bad"));
    Fuzz::putDataFile(store, bytes);
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    Library_Class &first = NewLibrary_Module::PLIB();
    const qsizetype open = bytes.indexOf(kOpen);
    if (open >= 0 && bytes.indexOf(kClose, open + kOpen.size()) == open + kOpen.size()) {
        // The store of an empty library (the markers with nothing between them, then its names):
        // taken where it is, and its names come back after a quit and a start. Told only with a
        // copy of its very bytes beside it (its names are not whole).
        Fuzz::check(!first.hasAnyItem(), "the store of an empty library gave a program");
        QFile kept(Fuzz::dataFolder() + store + QStringLiteral(".bad"));
        Fuzz::check(Fuzz::notices().isEmpty() || (kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes),
                    "the store of an empty library was told as damaged and not kept beside", Fuzz::notices().join('|'));
        Fuzz::check(storeBytes() == bytes, "the store of an empty library was moved");
        Fuzz::check(first.PreSave_Lib(), "the library store could not be written");
        const Library_Class before = first;
        NewLibrary_Module::makeLibrary();
        const QString difference = describeDifference(before, NewLibrary_Module::PLIB());
        Fuzz::check(difference.isEmpty(), "an empty library's names differ after a quit and a start", difference);
        return;
    }
    if (!first.hasAnyItem()) {
        // Not taken: either nothing to take, or the file is kept for the user, beside or where it
        // was, byte for byte.
        if (bytes.isEmpty())
            return;
        QFile kept(Fuzz::dataFolder() + store + QStringLiteral(".bad"));
        Fuzz::check((kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes) || storeBytes() == bytes,
                    "a store that was not taken was not kept aside as it was");
        Fuzz::check(!Fuzz::notices().isEmpty(), "a store that was not taken was dropped without a word");
        return;
    }
    checkRoundTrip(first);
    // The quit writes it, the next start reads it.
    Fuzz::check(first.PreSave_Lib(), "the library store could not be written");
    const Library_Class before = first;
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    const QString difference = describeDifference(before, NewLibrary_Module::PLIB());
    Fuzz::check(difference.isEmpty(), "the library store differs after a quit and a start", difference);
    Fuzz::check(Fuzz::notices().isEmpty(), "the library's own store was told as damaged", Fuzz::notices().join('|'));
}

} // namespace

void Fuzz::targetSetUp()
{
    LibraryServices::install();
    Ror_2_Module::Load_P12_Parameters(); // the ranges programs are brought into
}

// The choices of `n` programs for oneStretch: each a record of one byte repeated (`fill`), a
// name of 20 letters, category 2 + k.
QByteArray stretchPrograms(int n, char fill = 0)
{
    QByteArray out;
    for (int k = 0; k < n; ++k) {
        out += QByteArray::fromHex("00") + fill + QByteArray::fromHex("00"); // pattern of one byte; no texts
        for (int i = 0; i < 20; ++i)
            out += char('A' - 0x20 + (k * 7 + i) % 26);
        out += QByteArray::fromHex("00") + char(2 + k);
    }
    return out;
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    Library_Class one;
    QByteArray a = Fuzz::program(QStringLiteral("Warm Pad"), 3);
    one.AddItem(a, 3);
    Library_Class three;
    for (int i = 0; i < 3; ++i) {
        QByteArray r = Fuzz::program(QStringLiteral("Item %1").arg(i));
        three.AddItem(r, i * 9);
    }
    three.Cat_Label[17] = QStringLiteral("Drones");
    const QByteArray oneFile = one.file_LibCollect();
    const QByteArray threeFile = three.file_LibCollect();
    // The store of an empty library with a name of its own: the markers, then the names.
    const QByteArray emptyStore = Library_Class::openMarker() + Library_Class::closeMarker() + three.cat_getCategories();
    // Stores cut inside their names: in the name of category 17, at the label of category 5.
    const QByteArray cutInName = threeFile.left(threeFile.indexOf("CATEGORY17") + 13);
    const QByteArray cutAtLabel = emptyStore.left(emptyStore.indexOf("CATEGORY05") + 6);
    return {
        {QStringLiteral("one-item-file"), '\0' + Fuzz::fold(oneFile)},
        {QStringLiteral("three-items-file"), '\0' + Fuzz::fold(threeFile)},
        {QStringLiteral("one-item-store"), '\1' + Fuzz::fold(oneFile)},
        {QStringLiteral("three-items-store"), '\1' + Fuzz::fold(threeFile)},
        {QStringLiteral("cut-short"), '\0' + Fuzz::fold(threeFile.left(threeFile.size() / 2))},
        {QStringLiteral("empty-library-store"), '\1' + Fuzz::fold(emptyStore)},
        {QStringLiteral("store-cut-in-a-name"), '\1' + Fuzz::fold(cutInName)},
        {QStringLiteral("empty-library-store-cut-at-a-label"), '\1' + Fuzz::fold(cutAtLabel)},
        // Made libraries: three items in two categories with two names, and one item holding a
        // close marker under a name that holds one.
        {QStringLiteral("made-three"), QByteArray::fromHex("02" "0002" "0302616263" "00" "000b" "0102" "0000" "00" "000b"
                                                             "0105" "00" "0001" "ff" "0300" "41424344" "ff0300" "4c6f6f7073")},
        {QStringLiteral("made-marker"), QByteArray::fromHex("02" "0000" "0006" "00" "01" "0010" "00" "00" "ff" "0008" "ff" "f0")},
        // One stretch: four programs of zeros but their names, 50 bytes lost at the front of the
        // third (before its name), 100 behind the name of the second, and 333 put in before the
        // last.
        {QStringLiteral("stretch-front"), QByteArray::fromHex("03" "0002") + stretchPrograms(4) + QByteArray::fromHex("0002" "07" "0000" "0031")},
        {QStringLiteral("stretch-back"), QByteArray::fromHex("03" "0002") + stretchPrograms(4) + QByteArray::fromHex("0001" "07" "07d0" "0063")},
        // 50 bytes lost at the front of the third of four programs of 0xC8 brought into their
        // ranges: the ranges show that the third lost them, not the second.
        {QStringLiteral("stretch-front-in-range"), QByteArray::fromHex("03" "0002") + stretchPrograms(4, char(0xC8))
                                                       + QByteArray::fromHex("0002" "07" "0000" "0031" "07" "00")},
        // 350 bytes lost across the second and third of them: the last 300 of the second and the
        // first 50 of the third, which read whole holds the second one's 0xC8 (out of range) there.
        {QStringLiteral("stretch-long-across-in-range"), QByteArray::fromHex("03" "0002") + stretchPrograms(4, char(0xC8))
                                                             + QByteArray::fromHex("0002" "07" "0000" "0031" "07" "07" "0000"
                                                                                   "0000" "07" "012b" "0031")},
        {QStringLiteral("stretch-put-in"), QByteArray::fromHex("03" "0002") + stretchPrograms(4) + QByteArray::fromHex("0000" "00" "0003" "014c") + QByteArray(333, '\x07')},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] { NewLibrary_Module::resetLibrary(); });
    if (size < 1)
        return 0;
    if (data[0] % 4 == 3) {
        oneStretch(data + 1, size - 1);
        return 0;
    }
    if (data[0] % 4 == 2) {
        madeLibrary(data + 1, size - 1);
        return 0;
    }
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
    if (data[0] % 4 == 1)
        loadAsStore(bytes);
    else
        loadAsFile(bytes);
    return 0;
}
