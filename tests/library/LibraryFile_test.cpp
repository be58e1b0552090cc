// The library file and "zedave.ini": exact layout, round trips, all-or-nothing loading, and the
// copy kept in the data folder across runs.
#include "LibraryFixture.h"

#include "core/App.h"
#include "core/CategoryNames.h"
#include "core/Miscellenous.h"
#include "core/ProgramFactory.h"
#include "library/LibraryOps.h"
#include "library/LibraryServices.h"
#include "core/T5_FileTypes.h"
#include "library/ProgramRanges.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <optional>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kOpen = "rir-5   Libr>";
const QByteArray kClose = "<rir-5   Libr";

// The 31 records as a file with default names carries them.
QByteArray defaultRecords()
{
    const char *fixed[] = {"- Not Assigned -", "Pad", "Lead", "Bass", "Poly", "Keys", "String", "Pluck",
                           "Bell", "Arp", "Brass", "Voice", "Organ", "Percussion", "Tuned Perc", "SFX"};
    QByteArray out;
    for (int n = 0; n < 31; ++n)
        out += "CATEGORY" + QByteArray::number(n).rightJustified(2, '0') + (n < 16 ? QByteArray(fixed[n]) : QByteArray());
    return out;
}

QString autoSavePath()
{
    return App::path_Preferences() + QStringLiteral("zedave.ini");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's identity: a store write puts a new file in place, so a file left alone keeps it.
ino_t fileId(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Programs as the instrument and the editor make them, every parameter in its range (the
// catalogue must be built): the factory's, with nothing from byte 910 on; the same with data
// there (bytes the editor carries without reading them); or random bytes brought into the
// ranges. Named `name`, in `category`.
enum class InRange { Factory, FactoryWithData, Random };

QByteArray inRangeProgram(InRange kind, int index, const QByteArray &name, int category)
{
    QByteArray program = kind == InRange::Random ? TestSupport::randomRecord(quint32(1000 + index))
                                                 : ProgramFactory::factoryProgram(index);
    if (kind == InRange::FactoryWithData)
        program.replace(910, 4096 - 910, TestSupport::randomRecord(quint32(2000 + index)).mid(910));
    ProgramFactory::clampToCatalogue(program);
    program.replace(159, 20, name.leftJustified(20, ' ', true));
    program[179] = char(category);
    return program;
}

// A program as a damaged library's notice names it: its name, and the category it is in as the
// bank manager shows it (the default names here; category 0 as the notices name it, an unnamed
// one by its number; none: no category).
struct Shown
{
    QByteArray name;
    int category = -1;
};

QString categoryShown(int category)
{
    return category == 0    ? QStringLiteral("category 0 (\"- Not Assigned -\")")
           : category < 16 ? CategoryNames::fixedName(category)
                           : QStringLiteral("category %1").arg(category);
}

// "A" in Pad; "A" and "B" in Pad; "A" in Pad and "B" in Lead.
QString named(const QList<Shown> &programs, const QString &conjunction = QStringLiteral("and"))
{
    QStringList groups;
    for (qsizetype i = 0; i < programs.size();) {
        QStringList names;
        const int category = programs[i].category;
        for (; i < programs.size() && programs[i].category == category; ++i)
            names << u'"' + QString::fromLatin1(programs[i].name) + u'"';
        groups << names.join(u' ' + conjunction + u' ') + (category >= 0 ? QStringLiteral(" in ") + categoryShown(category) : QString());
    }
    return groups.join(u' ' + conjunction + u' ');
}

// "1 byte is gone from", "2 bytes are gone from".
QString goneFrom(int bytes)
{
    return bytes == 1 ? QStringLiteral("1 byte is gone from ") : QStringLiteral("%1 bytes are gone from ").arg(bytes);
}

// The kinds of in-range programs the sweeps below build their libraries of, by name.
const std::pair<const char *, InRange> kInRangeKinds[] = {{"factory programs", InRange::Factory},
                                                          {"factory programs with data from byte 910 on", InRange::FactoryWithData},
                                                          {"random bytes in range", InRange::Random}};

// `count` in-range programs of `kind`, named "Program 1", "Program 2", … in categories 1, 1, 1, 2, …
QList<QByteArray> inRangePrograms(InRange kind, int count)
{
    QList<QByteArray> programs;
    for (int k = 0; k < count; ++k)
        programs << inRangeProgram(kind, k, "Program " + QByteArray::number(k + 1), 1 + k / 3);
    return programs;
}

} // namespace

class LibraryFile : public LibraryFixture
{
protected:
    // Each test has a data folder of its own: the tests of this file run side by side.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("config")).toLocal8Bit());
        removeAutoSave();
    }
    void TearDown() override
    {
        removeAutoSave();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        LibraryFixture::TearDown();
    }
    QByteArray m_oldConfig;
    // The bytes `file` read as a library file the user loads, into `read` (what was loaded in
    // `loaded`), and in `notice` the one notice reading them so again gives; false where either
    // reading refused them or no single notice came.
    bool readDamaged(Library_Class &read, const QByteArray &file, ZUV_FileL_Module::Loaded &loaded, QString &notice)
    {
        if (!read.file_Load(file, &loaded))
            return false;
        box.clear();
        Library_Class told;
        if (!told.file_LoadTold(file) || box.notices().size() != 1)
            return false;
        notice = box.notices().first();
        return true;
    }
    static void removeAutoSave()
    {
        QFile::remove(autoSavePath());
        QFile::remove(autoSavePath() + QStringLiteral(".bad"));
        QFile(autoSavePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

TEST_F(LibraryFile, OneItemInCategoryThreeIsExactly4523Bytes)
{
    add("Lonely", 3);
    const QByteArray file = lib().file_LibCollect();
    ASSERT_EQ(file.size(), 4523);
    EXPECT_EQ(file.left(13), kOpen);
    EXPECT_EQ(file.mid(13, 4096), lib().getItem(0, 3));
    EXPECT_EQ(file.at(13 + 179), 3);
    EXPECT_EQ(file.mid(13 + 4096, 13), kClose);
    EXPECT_EQ(file.mid(26 + 4096), defaultRecords());
    EXPECT_EQ(defaultRecords().size(), 401);

    NewLibrary_Module::resetLibrary();
    EXPECT_TRUE(lib().file_LibCollect().isEmpty()); // an empty library collects nothing
}

TEST_F(LibraryFile, SaveClearLoadGivesTheSameItemsAndNames)
{
    add("Pad one", 1, 1);
    add("Pad two", 1, 2);
    add("<rir-5   Libr", 7, 3); // an item holding the close marker stays whole
    add("Deep", 28, 4);
    lib().Cat_Label[16] = QStringLiteral("Drones");
    lib().Cat_Label[25] = QStringLiteral("Late");
    lib().Cat_Label[5] = QStringLiteral("Renamed Keys");
    lib().Cat_Label[30] = QStringLiteral("Last");
    const QByteArray file = lib().file_LibCollect();
    QList<QByteArray> before;
    for (int n = 0; n < 31; ++n)
        before << lib().DATAS(n);

    NewLibrary_Module::resetLibrary();
    add("Already", 1, 9);
    ASSERT_TRUE(lib().file_Load(file));
    EXPECT_EQ(names(1), (QStringList{"Already", "Pad one", "Pad two"})); // appended behind
    lib().DeleteItem(0, 1);
    for (int n = 0; n < 31; ++n)
        EXPECT_EQ(lib().DATAS(n), before.at(n)) << n;
    EXPECT_EQ(lib().Cat_Label[16], QStringLiteral("Drones"));
    EXPECT_EQ(lib().Cat_Label[25], QStringLiteral("Late"));
    EXPECT_EQ(lib().Cat_Label[5], QStringLiteral("Renamed Keys"));
    EXPECT_EQ(lib().Cat_Label[30], QStringLiteral("Last"));
    EXPECT_EQ(lib().file_LibCollect(), file);
}

// A file is taken whole or not at all: the library and its names stay as they were. (A file cut
// short gives its whole items: the container kinds' table in tests/app.)
TEST_F(LibraryFile, RefusedFilesChangeNothing)
{
    add("Here", 2);
    lib().Cat_Label[17] = QStringLiteral("Mine");
    const QByteArray a = record("A", 1), b = record("B", 2);
    QByteArray bad = record("C", 3);
    bad[179] = char(31);
    const QByteArray records = defaultRecords();
    struct Case { const char *what; QByteArray text; };
    const Case cases[] = {
        {"third item in category 31", kOpen + a + b + bad + kClose + records},
        {"no open marker", a + kClose + records},
        {"no close marker and no whole item", kOpen + QByteArray(4000, 'x')},
        {"close before open", kClose + a + kOpen + records},
        {"less than one item", kOpen + QByteArray(4095, 'x') + kClose},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(lib().file_Load(c.text)) << c.what;
        EXPECT_EQ(names(2), QStringList{"Here"}) << c.what;
        for (int n = 0; n < 31; ++n) {
            if (n != 2) {
                EXPECT_EQ(lib().getCatSize(n), 0) << c.what << n;
            }
        }
        EXPECT_EQ(lib().Cat_Label[17], QStringLiteral("Mine")) << c.what;
    }
}

TEST_F(LibraryFile, LooseEndsAreIgnored)
{
    // A trailing piece shorter than an item is dropped; a file without name records leaves the
    // names as they are.
    lib().Cat_Label[18] = QStringLiteral("Old");
    EXPECT_TRUE(lib().file_Load("junk" + kOpen + record("One", 4) + "1234" + kClose));
    EXPECT_EQ(names(4), QStringList{"One"});
    EXPECT_EQ(lib().Cat_Label[18], QStringLiteral("Old"));
    // Names come only from the records after the items, never from bytes inside an item.
    QByteArray tricky = record("CATEGORY16Fake", 0);
    tricky.replace(300, 20, "CATEGORY16FakeNameXX");
    EXPECT_TRUE(lib().file_Load(kOpen + tricky + kClose + "CATEGORY00CATEGORY16RealCATEGORY17CATEGORY29"));
    EXPECT_EQ(lib().Cat_Label[16], QStringLiteral("Real"));
}

// Each name stands between the label of its category and the next one; a name holding a label
// would read back as another name after a save, so it is not taken (the category keeps its
// default name) and every name taken reads back the same.
TEST_F(LibraryFile, NamesHoldingALabelAreNotTakenAndEveryNameTakenReadsBackTheSame)
{
    struct Case
    {
        const char *what;
        QByteArray records;
        QStringList names16to18;
    };
    const QList<Case> cases = {
        {"plain names", "CATEGORY00CATEGORY16DronesCATEGORY17KeysCATEGORY18FXCATEGORY19CATEGORY29",
         {"Drones", "Keys", "FX"}},
        {"a later label inside a name",
         "CATEGORY00CATEGORY16aCATEGORY18bCATEGORY17cCATEGORY18dCATEGORY19CATEGORY29", {"", "", ""}},
        {"the labels out of order", "CATEGORY00CATEGORY17BCATEGORY16ACATEGORY18CCATEGORY19CATEGORY29", {"", "", "C"}},
        {"an earlier label inside a name", "CATEGORY00CATEGORY16OneCATEGORY17xCATEGORY05yCATEGORY18CATEGORY29",
         {"One", "", ""}},
    };
    for (const Case &c : cases) {
        NewLibrary_Module::resetLibrary(); // no name of the musician's: every name is the file's
        ASSERT_TRUE(lib().file_Load(kOpen + record("Item", 2) + kClose + c.records)) << c.what;
        const QStringList taken = {lib().Cat_Label[16], lib().Cat_Label[17], lib().Cat_Label[18]};
        EXPECT_EQ(taken, c.names16to18) << c.what;

        const QByteArray saved = lib().file_LibCollect();
        Library_Class again;
        ASSERT_TRUE(again.file_Load(saved)) << c.what;
        for (int n = 0; n < Library_Class::Categories; ++n)
            EXPECT_EQ(again.Cat_Label[n], lib().Cat_Label[n]) << c.what << ": category " << n;
        EXPECT_EQ(again.file_LibCollect(), saved) << c.what;
    }
    EXPECT_TRUE(Library_Class::holdsCategoryLabel(QStringLiteral("xCATEGORY30")));
    EXPECT_FALSE(Library_Class::holdsCategoryLabel(QStringLiteral("CATEGORY 3 and CATEGORY31")));
}

// A name read from a file is as long as a rename lets it be (20 bytes) at most; the rest is
// ignored and the file taken: the last name, which runs to the end of the file, does not take in
// a damaged tail, nor does a name between two labels grow past the limit. The store written at
// the next quit holds the names as read.
TEST_F(LibraryFile, NamesReadFromAFileStopAtTheLengthOfARename)
{
    QByteArray records = defaultRecords();
    records.replace("CATEGORY17", "CATEGORY17A name far longer than any rename gives");
    records += "Last" + QByteArray(100000, 'x') + "\r\n";
    writeFile(autoSavePath(), kOpen + record("Kept", 3) + kClose + records);
    NewLibrary_Module::makeLibrary();
    EXPECT_EQ(names(3), QStringList{"Kept"});
    EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();
    EXPECT_EQ(lib().Cat_Label[17].toStdString(), "A name far longer th");
    EXPECT_EQ(lib().Cat_Label[30].toStdString(), "Last" + std::string(16, 'x'));
    EXPECT_EQ(lib().Cat_Label[16], QString());
    EXPECT_EQ(lib().Cat_Label[15], QStringLiteral("SFX"));

    ASSERT_TRUE(lib().PreSave_Lib());
    const QByteArray written = readFile(autoSavePath());
    EXPECT_EQ(written.size(), 4096 + 26 + 401 + 20 + 20);
    EXPECT_TRUE(written.endsWith("CATEGORY29CATEGORY30Last" + QByteArray(16, 'x')));
}

// A name read from a file ends where a rename would have ended it: at its first control byte
// (a line end behind the last name, a tool's tail, a lone NUL); Latin-1 letters stay. What is
// left, if nothing, is no name: the category's default at start, so an import's real name is
// then taken for it. A name that differs from the default only in case is the musician's, and an
// import leaves it. The name read is the one written at the next quit and read at the next start.
TEST_F(LibraryFile, NamesReadFromAFileEndAtTheirFirstControlByte)
{
    struct Case
    {
        const char *what;
        QByteArray from, to; // the store's names: defaultRecords() with `from` replaced by `to`
        int category;
        QString atStart;
        QByteArray imported; // the name of `category` in a file imported then
        QString afterImport;
    };
    const Case cases[] = {
        {"a line end behind the last name (category 30 has none)", "CATEGORY30", "CATEGORY30\n", 30, "", "Thirty",
         "Thirty"},
        {"an imported file's tail behind the last name", "CATEGORY30", "CATEGORY30", 30, "",
         QByteArray("Thirty\x00\x01\x02\x7F\r", 11), "Thirty"},
        {"a name of one NUL byte", "CATEGORY17", QByteArray("CATEGORY17\x00", 11), 17, "", "Drones", "Drones"},
        {"DEL inside a name", "CATEGORY18", "CATEGORY18Pad\x7FJunk", 18, "Pad", "Other", "Pad"},
        {"a control byte first: the default", "CATEGORY03Bass", "CATEGORY03\x01" "Bass Deep", 3, "Bass", "Deep", "Deep"},
        {"Latin-1 letters", "CATEGORY19", "CATEGORY19Ch\xE2teau\xA0\xFF", 19, QString::fromLatin1("Ch\xE2teau\xA0\xFF"),
         "Other", QString::fromLatin1("Ch\xE2teau\xA0\xFF")},
        {"the default in other case: the musician's", "CATEGORY03Bass", "CATEGORY03BASS", 3, "BASS", "Deep", "BASS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray records = defaultRecords();
        records.replace(c.from, c.to);
        writeFile(autoSavePath(), kOpen + record("Kept", 2) + kClose + records);
        box.clear();
        NewLibrary_Module::makeLibrary();
        EXPECT_EQ(lib().Cat_Label[c.category].toStdString(), c.atStart.toStdString());
        EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();

        QByteArray imported = defaultRecords();
        const QByteArray label = Library_Class::cat_Label(c.category);
        if (c.category == 30)
            imported += c.imported;
        else
            imported.replace(label + NewLibrary_Module::Default_Category(c.category).toLatin1(), label + c.imported);
        ASSERT_TRUE(lib().file_Load(kOpen + record("Imported", 4) + kClose + imported));
        EXPECT_EQ(lib().Cat_Label[c.category].toStdString(), c.afterImport.toStdString());

        ASSERT_TRUE(lib().PreSave_Lib());
        NewLibrary_Module::makeLibrary();
        EXPECT_EQ(lib().Cat_Label[c.category].toStdString(), c.afterImport.toStdString()) << "after a quit and a start";
    }
}

TEST_F(LibraryFile, SaveDialogAndNothingToSave)
{
    EXPECT_FALSE(lib().file_Save_Library_As(QString()));
    EXPECT_EQ(box.notices(), QStringList{"Nothing to save."});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    add("Saved", 9);
    const QString path = TestSupport::makeTempDir(QStringLiteral("lib")) + QStringLiteral("/mine.rir5_lib");
    dialogs.push(path);
    EXPECT_TRUE(lib().file_Save_Library_As(QString()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Save RIR-5 Program Library"));
    EXPECT_EQ(dialogs.shown().first().filter, T5_FileTypes::T5_Library().filter());
    EXPECT_EQ(readFile(path), lib().file_LibCollect());
    dialogs.push(QString()); // cancelled
    EXPECT_FALSE(lib().file_Save_Library_As(QString()));
}

// Read from its file, a library shares the file's bytes: an edit changes the library only, never
// the text as it was given, and the items of a category spread through the file keep their order.
TEST_F(LibraryFile, LoadedItemsAreTheLibrarysOwn)
{
    const QByteArray file = kOpen + record("First", 2, 1) + record("Other", 4, 2) + record("Second", 2, 3) + kClose
                            + defaultRecords();
    const QByteArray given(file.constData(), file.size()); // a copy of its own, to compare with
    ASSERT_TRUE(lib().file_Load(file));
    EXPECT_EQ(names(2), (QStringList{"First", "Second"}));
    EXPECT_EQ(names(4), QStringList{"Other"});
    lib().set_Name(4, 0, QStringLiteral("Renamed"));
    lib().ReplaceItem(2, 1, record("Swapped", 2, 4));
    add("Behind", 4);
    EXPECT_EQ(names(2), (QStringList{"First", "Swapped"}));
    EXPECT_EQ(names(4), (QStringList{"Renamed", "Behind"}));
    EXPECT_EQ(file, given);
}

// The quit leaves the file of an unchanged library as it is (a large one takes seconds to
// write), and writes the library whole whenever the file would differ from it: an edit, a
// category name, a file changed or removed by someone else since it was read or written.
TEST_F(LibraryFile, QuitWritesTheLibraryWhenItsFileWouldDiffer)
{
    writeFile(autoSavePath(), kOpen + record("Kept", 3) + record("Also", 3, 2) + kClose + defaultRecords());
    NewLibrary_Module::makeLibrary();
    ASSERT_EQ(names(3), (QStringList{"Kept", "Also"}));
    const ino_t asRead = fileId(autoSavePath());
    ASSERT_TRUE(lib().PreSave_Lib());
    EXPECT_EQ(fileId(autoSavePath()), asRead) << "an unchanged library was written";

    const struct
    {
        const char *what;
        std::function<void()> change;
    } changes[] = {
        {"a program renamed", [] { lib().set_Name(3, 0, QStringLiteral("Renamed")); }},
        {"a program added", [] { add("Added", 7); }},
        {"a category named", [] { lib().Cat_Label[20] = QStringLiteral("Drones"); }},
        {"the file changed by someone else", [] { writeFile(autoSavePath(), "not the library"); }},
        {"the file removed", [] { QFile::remove(autoSavePath()); }},
        {"every program deleted", [] { lib().ClearAll(); }},
        {"a program added again", [] { add("Back", 1); }},
    };
    for (const auto &c : changes) {
        c.change();
        ASSERT_TRUE(lib().PreSave_Lib()) << c.what;
        // An empty library's store is the layout with no program: its names come back too.
        const QByteArray store =
            lib().hasAnyItem() ? lib().file_LibCollect() : kOpen + kClose + lib().cat_getCategories();
        EXPECT_EQ(readFile(autoSavePath()), store) << c.what;
        EXPECT_TRUE(QFileInfo::exists(autoSavePath())) << c.what;
        const ino_t written = fileId(autoSavePath());
        ASSERT_TRUE(lib().PreSave_Lib()) << c.what;
        EXPECT_EQ(fileId(autoSavePath()), written) << c.what << ": written twice";
    }
    NewLibrary_Module::makeLibrary(); // the next start
    EXPECT_EQ(names(1), QStringList{"Back"});
    EXPECT_EQ(lib().Cat_Label[20], QStringLiteral("Drones"));
}

// The copy in the data folder: written at quit (also when empty), read at start.
TEST_F(LibraryFile, AutoSaveAcrossRuns)
{
    LibraryServices::install();
    add("Survivor", 3);
    const QByteArray expected = lib().file_LibCollect();
    Services::askYesNo = [](const QString &) { return true; };
    Miscellenous::QUITED = false;
    EXPECT_FALSE(Miscellenous::QuitApp()); // the quit goes on
    Miscellenous::QUITED = false;
    EXPECT_EQ(readFile(autoSavePath()), expected);

    Services::makeLibrary(); // the next start
    EXPECT_EQ(names(3), QStringList{"Survivor"});
    lib().ClearAll();
    EXPECT_TRUE(Services::saveLibrary());
    EXPECT_EQ(readFile(autoSavePath()), kOpen + kClose + defaultRecords()); // no program comes back
    Services::makeLibrary();
    EXPECT_FALSE(lib().hasAnyItem());
    EXPECT_TRUE(box.notices().isEmpty());
    EXPECT_EQ(Services::categoryName(15), QStringLiteral("SFX"));
}

// An empty library keeps the names the musician gave: its store is the same layout with no
// program (the two markers, then the 31 names), read back at the next start as an empty library
// with those names, and never taken for a damaged store. A store of 0 bytes is an empty library
// with the default names.
TEST_F(LibraryFile, AnEmptyLibraryKeepsItsNames)
{
    LibraryServices::install();
    lib().Cat_Label[1] = QStringLiteral("My Pads");
    lib().Cat_Label[15] = QStringLiteral("Noises");
    lib().Cat_Label[30] = QStringLiteral("Last one");
    ASSERT_TRUE(Services::saveLibrary()); // the quit, no program added
    QByteArray records = defaultRecords();
    records.replace("CATEGORY01Pad", "CATEGORY01My Pads").replace("CATEGORY15SFX", "CATEGORY15Noises");
    records += "Last one";
    const QByteArray written = readFile(autoSavePath());
    EXPECT_EQ(written, kOpen + kClose + records);

    NewLibrary_Module::resetLibrary();
    box.clear();
    Services::makeLibrary(); // the next start
    EXPECT_FALSE(lib().hasAnyItem());
    EXPECT_EQ(lib().Cat_Label[1], QStringLiteral("My Pads"));
    EXPECT_EQ(lib().Cat_Label[15], QStringLiteral("Noises"));
    EXPECT_EQ(lib().Cat_Label[30], QStringLiteral("Last one"));
    EXPECT_EQ(lib().Cat_Label[2], QStringLiteral("Lead"));
    EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(autoSavePath() + QStringLiteral(".bad")));
    const ino_t id = fileId(autoSavePath());
    ASSERT_TRUE(Services::saveLibrary()); // and its quit leaves the store as it is
    EXPECT_EQ(fileId(autoSavePath()), id);
    EXPECT_EQ(readFile(autoSavePath()), written);

    // Such a store as another copy of the editor left it: taken as it is, not set aside.
    QByteArray other = defaultRecords();
    other.replace("CATEGORY02Lead", "CATEGORY02Solo").replace("CATEGORY17", "CATEGORY17Drones");
    writeFile(autoSavePath(), kOpen + kClose + other);
    NewLibrary_Module::resetLibrary();
    Services::makeLibrary();
    EXPECT_FALSE(lib().hasAnyItem());
    EXPECT_EQ(lib().Cat_Label[2], QStringLiteral("Solo"));
    EXPECT_EQ(lib().Cat_Label[17], QStringLiteral("Drones"));
    EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(autoSavePath() + QStringLiteral(".bad")));
    EXPECT_EQ(readFile(autoSavePath()), kOpen + kClose + other);

    writeFile(autoSavePath(), QByteArray());
    NewLibrary_Module::resetLibrary();
    Services::makeLibrary();
    EXPECT_FALSE(lib().hasAnyItem());
    EXPECT_EQ(lib().Cat_Label[1], QStringLiteral("Pad"));
    EXPECT_EQ(lib().Cat_Label[30], QString());
    EXPECT_TRUE(box.notices().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(autoSavePath() + QStringLiteral(".bad")));
}

// A damaged store is kept beside under a name no file has: copies kept before (the user's, or
// of an earlier damaged store) stay byte for byte, and the notice names the file that holds it.
TEST_F(LibraryFile, DamagedAutoSaveIsKeptAsBadAndToldOnce)
{
    struct Case
    {
        const char *what;
        QByteArray store;
        qint64 programs; // loaded from it; -1: refused, the library started empty
    };
    const Case cases[] = {
        {"no library", QByteArray(500, 'z'), -1},
        {"the open marker, 9,000 bytes and no close marker",
         kOpen + record("Whole", 2) + record("Also whole", 2) + QByteArray(9000 - 13 - 2 * 4096, 'c'), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *older : {".bad", ".bad-2"})
            writeFile(autoSavePath() + QLatin1String(older), QByteArray("the user's own ") + older);
        writeFile(autoSavePath(), c.store);
        box.clear();
        NewLibrary_Module::makeLibrary();
        EXPECT_EQ(lib().getCatSize(2), std::max<qint64>(c.programs, 0));
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad")), QByteArray("the user's own .bad"));
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad-2")), QByteArray("the user's own .bad-2"));
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad-3")), c.store);
        // The store stays at its name, as it was, until the library is written in its place.
        EXPECT_EQ(readFile(autoSavePath()), c.store);
        ASSERT_EQ(box.notices().size(), 1);
        EXPECT_TRUE(box.notices().first().contains(QStringLiteral("kept as \"zedave.ini.bad-3\"")))
            << qPrintable(box.notices().first());
        add("New", 1);
        EXPECT_TRUE(lib().PreSave_Lib());
        EXPECT_EQ(readFile(autoSavePath()), lib().file_LibCollect());
        QFile::remove(autoSavePath() + QStringLiteral(".bad-2"));
        QFile::remove(autoSavePath() + QStringLiteral(".bad-3"));
    }
}

// A store whose names are not whole (cut inside a name or a label: fewer than the 31 labels in
// order) is damaged as one cut among its programs is: its whole programs are in, every name
// followed by a whole label is kept, the names from the cut on are the defaults, a copy with the
// very bytes is kept beside before the quit writes the library, and the notice says from which
// category on the names could not be read.
TEST_F(LibraryFile, AStoreCutInsideItsNamesIsKeptBesideAndTold)
{
    QByteArray named;
    for (int n = 0; n < Library_Class::Categories; ++n)
        named += Library_Class::cat_Label(n) + (n == 0 ? QByteArray("- Not Assigned -") : "Named " + QByteArray::number(n));
    const QByteArray programs = record("One", 2) + record("Two", 5, 2) + record("Three", 5, 3);
    struct Case
    {
        const char *what;
        QByteArray store;
        qint64 programs;
        int firstLost; // the first category whose name is the default
    };
    const Case cases[] = {
        {"3 programs, cut inside the label of category 12",
         kOpen + programs + kClose + named.left(named.indexOf("CATEGORY12") + 5), 3, 11},
        {"3 programs, cut inside the label of category 30",
         kOpen + programs + kClose + named.left(named.indexOf("CATEGORY30") + 9), 3, 29},
        {"3 programs, cut right behind the closing marker", kOpen + programs + kClose, 3, 1},
        {"an empty library, cut at the end of the label of category 6",
         kOpen + kClose + named.left(named.indexOf("CATEGORY06") + 10), 0, 6},
        {"an empty library, cut inside the label of category 1", kOpen + kClose + named.left(named.indexOf("CATEGORY01") + 3),
         0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(App::path_Preferences()).removeRecursively();
        writeFile(autoSavePath(), c.store);
        box.clear();
        NewLibrary_Module::makeLibrary();
        qint64 count = 0;
        for (int n = 0; n < Library_Class::Categories; ++n)
            count += lib().getCatSize(n);
        EXPECT_EQ(count, c.programs);
        if (c.programs > 0) {
            EXPECT_EQ(names(5), (QStringList{"Two", "Three"}));
        }
        for (int n = 1; n < Library_Class::Categories; ++n) {
            EXPECT_EQ(lib().Cat_Label[n],
                      n < c.firstLost ? QStringLiteral("Named %1").arg(n) : NewLibrary_Module::Default_Category(n))
                << n;
        }
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad")), c.store);
        EXPECT_EQ(readFile(autoSavePath()), c.store) << "the store is written at the quit, not at the start";
        ASSERT_EQ(box.notices().size(), 1);
        const QString notice = box.notices().first();
        EXPECT_TRUE(notice.contains(QStringLiteral("kept as \"zedave.ini.bad\""))) << qPrintable(notice);
        EXPECT_TRUE(notice.contains(QStringLiteral("its category names could not be read from category %1 on").arg(c.firstLost)))
            << qPrintable(notice);

        ASSERT_TRUE(lib().PreSave_Lib()); // the quit
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad")), c.store);
        box.clear();
        NewLibrary_Module::makeLibrary(); // the next start: a whole store, taken in silence
        EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();
        for (int n = 1; n < Library_Class::Categories; ++n) {
            EXPECT_EQ(lib().Cat_Label[n],
                      n < c.firstLost ? QStringLiteral("Named %1").arg(n) : NewLibrary_Module::Default_Category(n))
                << "after the quit and the next start: " << n;
        }
    }
}

// A store damaged at one program or a few keeps every other program it holds, the next quit
// writes them whole, and the next start reads that in silence: each whole program in its
// category; one whose category byte names no category of the library in category 0 ("- Not
// Assigned -"), its byte made 0; behind a program cut short, the programs found behind the
// piece it left. The file as it was is kept beside, and the notice says what is damaged, how
// many programs were loaded, where those out of range went and that one cut short was not. A
// file that is no library at all is still refused. The same bytes loaded as a library file by
// the user give the same whole programs, but one out of range refuses the file (it is left
// where it is).
TEST_F(LibraryFile, AStoreDamagedAtAProgramKeepsEveryOtherProgram)
{
    // Fourteen programs in the order the library writes them, none in category 0.
    const int categories[] = {1, 1, 2, 2, 3, 5, 5, 5, 7, 9, 9, 12, 20, 30};
    constexpr int kPrograms = 14;
    QList<QByteArray> programs;
    QByteArray items;
    for (int k = 0; k < kPrograms; ++k) {
        programs << record("P" + QByteArray::number(k + 1), categories[k], quint32(k + 1));
        items += programs.last();
    }
    const QString notAssigned = QStringLiteral("in category 0 (\"- Not Assigned -\")");
    struct Case
    {
        const char *what;
        QList<int> outOfRange;     // programs (0-based) whose category byte is set to `byte`
        int byte;
        int cut = -1;              // a program (0-based) that loses 1,000 bytes
        qsizetype cutAt = 0;       // from this byte of it on
        bool noLibrary = false;    // the open marker is gone
        QString damage;            // what the notice says is damaged
        QString loaded;            // and what it says was loaded
    };
    const Case cases[] = {
        {"the first program's category byte 0xEE", {0}, 0xEE, -1, 0, false,
         "its program \"P1\" names category 238, one the library does not have",
         "the 14 whole programs it holds are loaded, program \"P1\" " + notAssigned},
        {"program 11's category byte 0xEE", {10}, 0xEE, -1, 0, false,
         "its program \"P11\" names category 238, one the library does not have",
         "the 14 whole programs it holds are loaded, program \"P11\" " + notAssigned},
        {"the last program's category byte 31", {13}, 31, -1, 0, false,
         "its program \"P14\" names category 31, one the library does not have",
         "the 14 whole programs it holds are loaded, program \"P14\" " + notAssigned},
        // The first program cut short: the programs are named as the library shows them, not
        // by their place in the file (the first whole one is P2).
        {"the first program cut short at its start", {}, 0, 0, 0, false,
         "3096 bytes stand before \"P2\" in Pad (its first program) that belong to no whole program: they were put "
         "into \"P2\" or before it, or are what is left of a program cut short there",
         "the 12 programs surely whole are loaded, and \"P2\" in Pad too, though it may hold those bytes"},
        {"program 6 cut short behind its name", {}, 0, 5, 2000, false,
         "a piece of 3096 bytes before \"P7\" in Keys is no whole program",
         "the 12 programs surely whole are loaded, and 1 cut short is not: \"P6\" in Keys, which stood between "
         "\"P5\" in Bass and \"P7\" in Keys, could not be read and is missing; \"P7\" in Keys is loaded as well, "
         "though its first bytes may belong to the one cut short before it"},
        {"the last program cut short behind its name", {}, 0, 13, 2000, false,
         "a piece of 3096 bytes before its closing marker is no whole program",
         "the 13 whole programs it holds are loaded, and 1 cut short is not: \"P14\" in category 30, which stood "
         "behind \"P13\" in category 20, could not be read and is missing"},
        {"programs 3 and 9 out of range, program 12 cut short inside its name", {2, 8}, 0xFF, 11, 165, false,
         "3096 bytes stand between \"P11\" in Arp and \"P13\" in category 20 that belong to no whole program: they "
         "were put into one of those two or between them, or are what is left of a program cut short there, and its "
         "programs \"P3\" and \"P9\" name categories the library does not have",
         "the 11 programs surely whole are loaded, those 2 " + notAssigned
             + ", and \"P11\" in Arp and \"P13\" in category 20 too, though one of them may hold those bytes"},
        {"programs 1 to 7 out of range", {0, 1, 2, 3, 4, 5, 6}, 0x80, -1, 0, false,
         "its programs \"P1\", \"P2\", \"P3\", \"P4\", \"P5\" and 2 others name categories the library does not "
         "have",
         "the 14 whole programs it holds are loaded, those 7 " + notAssigned},
        {"a header that is no library", {}, 0, -1, 0, true, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(App::path_Preferences()).removeRecursively();
        QByteArray damagedItems = items;
        for (int k : c.outOfRange)
            damagedItems[k * 4096 + 179] = char(c.byte);
        if (c.cut >= 0)
            damagedItems.remove(c.cut * 4096 + c.cutAt, 1000);
        const QByteArray store = (c.noLibrary ? QByteArray(kOpen.size(), 'X') : kOpen) + damagedItems + kClose + defaultRecords();
        // What the library holds after the start: category by category, in file order.
        QList<QByteArray> wanted(Library_Class::Categories);
        for (int k = 0; k < kPrograms && !c.noLibrary; ++k) {
            if (k == c.cut)
                continue;
            QByteArray program = programs[k];
            const bool outOfRange = c.outOfRange.contains(k);
            program[179] = char(outOfRange ? 0 : categories[k]);
            wanted[outOfRange ? 0 : categories[k]] += program;
        }
        const auto holdsWanted = [&](const char *when) {
            for (int n = 0; n < Library_Class::Categories; ++n)
                EXPECT_TRUE(lib().DATAS(n) == wanted[n])
                    << when << ", category " << n << " holds: " << names(n).join(u',').toStdString();
        };

        writeFile(autoSavePath(), store);
        box.clear();
        NewLibrary_Module::makeLibrary();
        holdsWanted("after the start");
        ASSERT_EQ(box.notices().size(), 1);
        const QString notice = box.notices().first();
        if (c.noLibrary) {
            EXPECT_EQ(notice, QStringLiteral("The saved library (zedave.ini) is damaged. It was kept as \"zedave.ini.bad\" "
                                             "and the library starts empty."));
        } else {
            EXPECT_EQ(notice, QStringLiteral("The saved library (zedave.ini) is damaged (%1). A copy was kept as "
                                             "\"zedave.ini.bad\"; %2.")
                                  .arg(c.damage, c.loaded));
        }
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad")), store);
        EXPECT_EQ(readFile(autoSavePath()), store) << "the store is written at the quit, not at the start";

        ASSERT_TRUE(lib().PreSave_Lib()); // the quit
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad")), store);
        box.clear();
        NewLibrary_Module::makeLibrary(); // the next start: the store is whole
        holdsWanted("after the quit and the next start");
        EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();

        // The same bytes as a file the user loads.
        NewLibrary_Module::resetLibrary();
        box.clear();
        const bool taken = lib().file_LoadTold(store);
        ASSERT_EQ(box.notices().size(), 1);
        if (c.noLibrary || !c.outOfRange.isEmpty()) {
            EXPECT_FALSE(taken);
            EXPECT_FALSE(lib().hasAnyItem());
            if (!c.noLibrary) {
                EXPECT_TRUE(box.notices().first().contains(
                    QStringLiteral("could not be loaded: its program %1 is in category %2")
                        .arg(c.outOfRange.first() + 1)
                        .arg(c.byte)))
                    << qPrintable(box.notices().first());
            }
        } else {
            EXPECT_TRUE(taken);
            holdsWanted("loaded as a file");
            EXPECT_EQ(box.notices().first(), QStringLiteral("This library file is damaged: %1; %2.").arg(c.damage, c.loaded));
        }
    }
}

// One damaged stretch in a store of 40 programs with distinct names costs the program it lies
// in and no other: every other program is loaded byte for byte (one whose category byte names
// no category in category 0), no program is read from two programs' pieces, and the notice
// counts what was loaded and says "cut short" only when a program was. Where the bytes that are
// gone could be either of two programs' (up to 159 bytes gone between one program's name and
// the next one's: from the front of the later one, before its name, or from the back of the
// earlier one), the bytes cannot tell which of the two is whole: both are loaded as they read
// (the one the stretch did not touch byte for byte, the other holding some of its bytes), and the
// notice counts them apart from those surely whole. A piece that shows no program (no name where
// a program cut short keeps it: bytes put into a program or between two, or what is left of one
// that lost a stretch through its name) costs no program: the programs beside it are loaded, but the notice counts them
// apart from those surely whole, says one of them may hold the piece's bytes, and says no
// program was cut short. A closing marker that is damaged costs no program and no name. The same
// bytes as a library file the user loads give the same programs and the same count, or (a
// program out of range) are refused with the library left as it was.
TEST_F(LibraryFile, OneDamagedStretchCostsOnlyItsOwnProgram)
{
    constexpr int kPrograms = 40;
    const auto categoryOf = [](int k) { return 1 + k / 3; };
    // Programs of random bytes, and programs whose parameters keep their ranges (a stretch lost
    // between two names may then show which of the two lost it).
    Ror_2_Module::Load_P12_Parameters();
    enum Programs { AnyBytes, Factory, FactoryWithData };
    std::array<QList<QByteArray>, 3> made;
    for (int k = 0; k < kPrograms; ++k) {
        const QByteArray name = "Program " + QByteArray::number(k + 1);
        made[AnyBytes] << record(name, categoryOf(k), quint32(100 + k));
        made[Factory] << inRangeProgram(InRange::Factory, k, name, categoryOf(k));
        made[FactoryWithData] << inRangeProgram(InRange::FactoryWithData, k, name, categoryOf(k));
    }
    struct Case
    {
        const char *what;
        int program;          // the program (0-based) the stretch lies in; -1: the closing marker
        int from;             // the stretch's first byte in it
        int lost;             // bytes lost there
        int putIn = 0;        // bytes put in there
        int badCategory = -1; // a program whose category byte is set to 0xEE
        int leftOut = -1;     // which of the damaged one and this neighbour is whole cannot be told: up to 159
                              // bytes gone, both loaded as they read, counted apart; more, both left out
        QList<int> beside {}; // the programs (0-based, as made) beside a piece that shows no program: loaded,
                              // and named as maybe holding its bytes
        Programs programs = AnyBytes;
    };
    const Case cases[] = {
        {"program 2 without its first byte", 1, 0, 1, 0, -1, 0},
        {"program 20 without its first 50 bytes", 19, 0, 50, 0, -1, 18},
        {"program 40 without its first 159 bytes", 39, 0, 159, 0, -1, 38},
        {"program 20 without bytes 0-157", 19, 0, 158, 0, -1, 18},
        {"program 20 without bytes 50-149", 19, 50, 100, 0, -1, 18},
        {"the first program without its first 50 bytes", 0, 0, 50},
        {"program 20 without its first 1,000 bytes", 19, 0, 1000, 0, -1, -1, {18, 20}},
        {"program 20 without 1,000 bytes through its name", 19, 100, 1000, 0, -1, -1, {18, 20}},
        {"program 20 without 1,000 bytes behind its name", 19, 2000, 1000},
        {"program 20 without 100 bytes behind its name", 19, 2000, 100, 0, -1, 20},
        {"program 20 cut behind its category", 19, 180, 3916},
        {"program 20 cut at 4,000 bytes", 19, 4000, 96, 0, -1, 20},
        {"the last program cut at 2,000 bytes", 39, 2000, 2096},
        {"333 bytes put in between programs 20 and 21", 20, 0, 0, 333, -1, -1, {19, 20}},
        {"333 bytes put into program 20 near its front", 19, 50, 0, 333, -1, -1, {18, 19}},
        {"333 bytes put into program 20 right behind its category byte", 19, 180, 0, 333, -1, -1, {19, 20}},
        {"333 bytes put into program 20's tail", 19, 2000, 0, 333, -1, -1, {19, 20}},
        {"3,000 bytes put into program 20's tail", 19, 400, 0, 3000, -1, -1, {19, 20}},
        {"333 bytes put in before the first program", 0, 0, 0, 333, -1, -1, {0}},
        {"333 bytes put into the first program near its front", 0, 10, 0, 333, -1, -1, {0}},
        {"333 bytes put into the last program's tail", 39, 3000, 0, 333, -1, -1, {39}},
        {"333 bytes put in behind the last program", 40, 0, 0, 333, -1, -1, {39}},
        {"1 byte put into program 20's tail", 19, 2000, 0, 1, -1, -1, {19, 20}},
        {"333 bytes put into program 20's tail, program 21 out of range", 19, 2000, 0, 333, 20, -1, {19, 20}},
        {"program 20 cut at 180 bytes, program 21 out of range", 19, 180, 3916, 0, 20},
        {"program 20 cut at 3,000 bytes, program 21 out of range", 19, 3000, 1096, 0, 20},
        {"program 20 cut at 2,000 bytes, program 19 out of range", 19, 2000, 2096, 0, 18},
        {"program 20 cut at 4,000 bytes, program 21 out of range", 19, 4000, 96, 0, 20, 20},
        {"the closing marker damaged", -1, 5, 0},
        // Programs in their ranges: a stretch gone between two names is pinned to one of them
        // where the bytes it leaves out of range can come from that one's loss alone.
        {"in range: program 20 without bytes 50-149", 19, 50, 100, 0, -1, -1, {}, Factory},
        {"in range: program 20 without bytes 100-158", 19, 100, 59, 0, -1, -1, {}, Factory},
        {"in range: program 40 without bytes 1-157", 39, 1, 157, 0, -1, -1, {}, Factory},
        {"in range: program 2 without its first 158 bytes (a tempo of 0)", 1, 0, 158, 0, -1, -1, {}, Factory},
        {"in range, data from 910 on: program 20 without its first 50 bytes", 19, 0, 50, 0, -1, -1, {}, FactoryWithData},
        {"in range, data from 910 on: program 20 without 60 bytes behind its category byte", 19, 180, 60, 0, -1, -1, {},
         FactoryWithData},
        {"in range, data from 910 on: program 2 without its first 8 bytes", 1, 0, 8, 0, -1, -1, {}, FactoryWithData},
        // Where they cannot tell, both are loaded, counted apart: the later one's first bytes may
        // be the earlier one's zeros, or the stretch may run across the two.
        {"in range: program 20 without its first 50 bytes", 19, 0, 50, 0, -1, 18, {}, Factory},
        {"in range: program 20 without 100 bytes behind its name", 19, 2000, 100, 0, -1, 20, {}, Factory},
        {"in range: program 20 without its first 155 bytes (notes of a sequence read as names)", 19, 0, 155, 0, -1, 18, {},
         Factory},
        {"in range, data from 910 on: program 19's last byte and program 20's first 49", 18, 4095, 50, 0, -1, 19, {},
         FactoryWithData},
        {"in range, data from 910 on: program 19's last 30 bytes and program 20's first 20", 18, 4066, 50, 0, -1, 19, {},
         FactoryWithData},
        // More than a front holds gone behind a name: a tail cut, or a stretch inside the earlier
        // one's back, keeps the later one; a stretch across the two that leaves the earlier one's
        // bytes out of range in the later one's front costs both, and the notice names them.
        {"in range, data from 910 on: program 19 cut at 2,000 bytes", 18, 2000, 2096, 0, -1, -1, {}, FactoryWithData},
        {"in range: program 19 without 500 bytes behind its category byte", 18, 180, 500, 0, -1, -1, {}, Factory},
        {"in range, data from 910 on: program 19's last 300 bytes and program 20's first 50", 18, 3796, 350, 0, -1, 19, {},
         FactoryWithData},
        {"in range, data from 910 on: program 39's last 500 bytes and program 40's first 2", 38, 3596, 502, 0, -1, 39, {},
         FactoryWithData},
        {"in range: program 19's last 1,000 bytes and program 20's first 158 (a tempo of 0)", 18, 3096, 1158, 0, -1, 19, {},
         Factory},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(App::path_Preferences()).removeRecursively();
        const QList<QByteArray> &programs = made[c.programs];
        const QByteArray items = programs.join();
        QByteArray damaged = items;
        if (c.badCategory >= 0)
            damaged[c.badCategory * 4096 + 179] = char(0xEE);
        QByteArray close = kClose;
        if (c.program < 0) {
            close[c.from] = 'X';
        } else {
            damaged.remove(c.program * 4096 + c.from, c.lost);
            damaged.insert(c.program * 4096 + c.from, QByteArray(c.putIn, '\x5A'));
        }
        const QByteArray store = kOpen + damaged + close + defaultRecords();
        // What the library holds: every program the stretch did not touch, but the one left out.
        // The one bytes were put into is read where its name stands: from the bytes put in on
        // (put in before its name), or from its start (behind its category byte). It holds some
        // of them: it may be loaded only as one of the programs the notice counts apart.
        const bool cut = c.program >= 0 && c.lost > 0;
        // Up to 159 bytes gone between two names, which of the two lost them not told: both are
        // loaded, the neighbour as it was and the damaged one read whole where its name stands
        // (holding some of the neighbour's bytes), and counted apart.
        const bool both = c.leftOut >= 0 && c.lost <= 159;
        QList<QByteArray> wanted(Library_Class::Categories);
        qint64 whole = 0;
        for (int k = 0; k < kPrograms; ++k) {
            if (!both && ((cut && k == c.program) || k == c.leftOut))
                continue;
            QByteArray program = programs[k];
            const int earlier = std::min(c.program, c.leftOut);
            if (both && k == earlier)
                program = damaged.mid(k * 4096, 4096); // read from its start
            else if (both && k == earlier + 1)
                program = damaged.mid(k * 4096 - c.lost, 4096); // read where its name stands
            if (c.putIn > 0 && k == c.program && c.from > 0) {
                program = damaged.mid(k * 4096 + (c.from < 159 ? c.putIn : 0), 4096);
                EXPECT_NE(program, programs[k]);
                EXPECT_TRUE(c.beside.contains(k)) << "program " << k + 1 << " holds bytes put in";
            }
            program[179] = char(k == c.badCategory ? 0 : categoryOf(k));
            wanted[k == c.badCategory ? 0 : categoryOf(k)] += program;
            ++whole;
        }
        const auto holdsWanted = [&](const char *when) {
            for (int n = 0; n < Library_Class::Categories; ++n)
                EXPECT_TRUE(lib().DATAS(n) == wanted[n])
                    << when << ", category " << n << " holds: " << names(n).join(u',').toStdString();
        };
        // More than a front's bytes gone behind a program's name, a program behind it and not left
        // out: that one is loaded (a tail cut costs no other program), but counted apart, as its
        // first bytes may be the cut one's (a stretch across the two, which nothing tells apart).
        const bool frontDoubtful = cut && c.from >= 180 && c.lost > 159 && c.program + 1 < kPrograms && c.leftOut < 0
                                   && c.beside.isEmpty();
        // The programs as the notice names them: as the library shows them once loaded (one out of
        // range in category 0), or, left out, by the name and category their bytes give.
        const auto shown = [&](int k) { return Shown{"Program " + QByteArray::number(k + 1), k == c.badCategory ? 0 : categoryOf(k)}; };
        // The notice's count of what was loaded and what was not.
        const auto countsTrue = [&](const QString &notice) {
            const QString loaded = c.leftOut >= 0 || !c.beside.isEmpty() || frontDoubtful
                                       ? QStringLiteral("the %1 programs surely whole are loaded")
                                             .arg(whole - c.beside.size() - (frontDoubtful ? 1 : 0) - (both ? 2 : 0))
                                       : QStringLiteral("the %1 whole programs it holds are loaded").arg(whole);
            EXPECT_TRUE(notice.contains(loaded)) << qPrintable(notice);
            EXPECT_EQ(notice.contains(QStringLiteral("; %1 is loaded as well, though its first bytes may belong to the one cut "
                                                     "short before it")
                                          .arg(named({shown(c.program + 1)}))),
                      frontDoubtful)
                << qPrintable(notice);
            EXPECT_EQ(notice.contains(QStringLiteral("1 cut short is not")), cut && c.leftOut < 0 && c.beside.isEmpty())
                << qPrintable(notice);
            EXPECT_EQ(notice.contains(QStringLiteral("cannot be told")), c.leftOut >= 0) << qPrintable(notice);
            if (!c.beside.isEmpty()) {
                // Bytes put in, or what is left of a program that lost its name: both are said,
                // and the programs beside the piece are counted apart.
                const int bytes = c.putIn > 0 ? c.putIn : 4096 - c.lost;
                const bool two = c.beside.size() == 2;
                QList<Shown> beside;
                for (const int k : c.beside)
                    beside << shown(k);
                const QString first = u'"' + QString::fromLatin1(beside[0].name) + u'"';
                const QString where = two ? QStringLiteral("between ") + named(beside)
                                      : c.beside[0] == 0 ? QStringLiteral("before %1 (its first program)").arg(named(beside))
                                                         : QStringLiteral("behind %1 (its last program)").arg(named(beside));
                const QString into = two ? QStringLiteral("into one of those two or between them")
                                     : c.beside[0] == 0 ? QStringLiteral("into %1 or before it").arg(first)
                                                        : QStringLiteral("into %1 or behind it").arg(first);
                EXPECT_TRUE(notice.contains(
                    (bytes == 1 ? QStringLiteral("%1 byte stands %2 that belongs to no whole program: it was put %3, or is what "
                                                 "is left of a program cut short there")
                                : QStringLiteral("%1 bytes stand %2 that belong to no whole program: they were put %3, or are "
                                                 "what is left of a program cut short there"))
                        .arg(QString::number(bytes), where, into)))
                    << qPrintable(notice);
                const QString thoseBytes = bytes == 1 ? QStringLiteral("that byte") : QStringLiteral("those bytes");
                EXPECT_TRUE(notice.contains(two ? QStringLiteral("and %1 too, though one of them may hold %2").arg(named(beside), thoseBytes)
                                                : QStringLiteral("and %1 too, though it may hold %2").arg(named(beside), thoseBytes)))
                    << qPrintable(notice);
            }
            if (c.leftOut >= 0 && c.lost > 159) {
                // The earlier one surely lost bytes; the later one may be whole. Both are missing.
                EXPECT_TRUE(notice.contains(QStringLiteral("%1%2, and whether some of them were those of the program behind it, "
                                                           "%3, cannot be told")
                                                .arg(goneFrom(c.lost), named({shown(c.program)}), named({shown(c.leftOut)}))))
                    << qPrintable(notice);
                EXPECT_TRUE(notice.contains(QStringLiteral("and %1 are missing (the first is cut short, the second may be whole)")
                                                .arg(named({shown(c.program), shown(c.leftOut)}))))
                    << qPrintable(notice);
            } else if (c.leftOut >= 0) {
                const int first = std::min(c.program, c.leftOut);
                EXPECT_TRUE(notice.contains(goneFrom(c.lost) + named({shown(first), shown(first + 1)}, QStringLiteral("or"))
                                            + QStringLiteral(", and which one cannot be told")))
                    << qPrintable(notice);
                EXPECT_TRUE(notice.contains(QStringLiteral("and %1 too, though one of them holds bytes of the other")
                                                .arg(named({shown(first), shown(first + 1)}))))
                    << qPrintable(notice);
                EXPECT_FALSE(notice.contains(QStringLiteral(" missing"))) << qPrintable(notice);
            }
            if (c.program < 0) {
                EXPECT_TRUE(notice.contains(QStringLiteral("(its closing marker is damaged)"))
                            || notice.contains(QStringLiteral(": its closing marker is damaged;")))
                    << qPrintable(notice);
            }
        };

        writeFile(autoSavePath(), store);
        box.clear();
        NewLibrary_Module::makeLibrary();
        holdsWanted("after the start");
        ASSERT_EQ(box.notices().size(), 1);
        countsTrue(box.notices().first());
        EXPECT_FALSE(box.notices().first().contains(QStringLiteral("category names"))) << qPrintable(box.notices().first());
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad")), store);
        ASSERT_TRUE(lib().PreSave_Lib()); // the quit
        box.clear();
        NewLibrary_Module::makeLibrary(); // the next start: the store is whole
        holdsWanted("after the quit and the next start");
        EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();

        // The same bytes as a file the user loads into a library that holds one program.
        NewLibrary_Module::resetLibrary();
        add("Kept", 4, 7);
        const QByteArray before = lib().DATAS(4);
        box.clear();
        const bool taken = lib().file_LoadTold(store);
        ASSERT_EQ(box.notices().size(), 1);
        if (c.badCategory >= 0 && (c.badCategory != c.leftOut || both)) {
            EXPECT_FALSE(taken);
            EXPECT_TRUE(box.notices().first().contains(QStringLiteral("could not be loaded: its program")))
                << qPrintable(box.notices().first());
            EXPECT_EQ(lib().DATAS(4), before);
            for (int n = 0; n < Library_Class::Categories; ++n)
                EXPECT_EQ(lib().getCatSize(n), n == 4 ? 1 : 0) << n;
        } else {
            EXPECT_TRUE(taken);
            wanted[4].prepend(before);
            holdsWanted("loaded as a file");
            countsTrue(box.notices().first());
        }
    }
}

// A damaged store's notice names each program it doubts or lost as the bank manager shows it:
// by its name and the category it is in, under the name the library gives that category (the
// store's own name for it at start; the musician's, kept over a file's, when the same bytes are
// loaded as a file), never by its place in the file, which no list shows and which shifts behind
// a program cut short. The program found by that name in that category is the one the notice
// doubts; a program named as missing is in no category; the one cut short is said to be missing,
// with the programs it stood between.
TEST_F(LibraryFile, TheNoticeNamesEachDoubtfulOrMissingProgramAsTheLibraryShowsIt)
{
    Ror_2_Module::Load_P12_Parameters();
    constexpr int kPrograms = 40;
    // Rows 1-3 of category 14 are the file's programs 19-21; the store names category 14 "Mallets".
    const auto nameOf = [](int k) {
        return k == 18 ? QByteArray("Lib 003") : k == 19 ? QByteArray("Lib 034") : k == 20 ? QByteArray("Lib 050")
                                                                                    : "Prog " + QByteArray::number(k + 1);
    };
    const auto categoryOf = [](int k) { return k < 6 ? 1 : k < 12 ? 3 : k < 18 ? 5 : k < 21 ? 14 : 15; };
    QList<QByteArray> anyBytes, inRange;
    for (int k = 0; k < kPrograms; ++k) {
        anyBytes << record(nameOf(k), categoryOf(k), quint32(300 + k));
        inRange << inRangeProgram(InRange::FactoryWithData, k, nameOf(k), categoryOf(k));
    }
    const QByteArray names = defaultRecords().replace("CATEGORY14Tuned Perc", "CATEGORY14Mallets");
    // A program as the notice names it: the name and category a pattern captures (by number).
    struct Named
    {
        int name;
        int category;
    };
    struct Case
    {
        const char *what;
        bool inRange;
        int program, from, lost, putIn; // the stretch: lost (or put in) at byte `from` of `program`
        const char *pattern;            // what names the programs
        QList<Named> found;             // programs the library holds: those the stretch left doubtful
        QList<int> doubtful;            // which of them, as read (0-based: made; 18 and 19 as read both ways)
        QList<Named> missing;           // programs in no category: those the stretch cost
        QList<Named> neighbours {};     // where the missing one stood: the programs loaded beside it
    };
    const Case cases[] = {
        {"Lib 034 without its first 50 bytes: both loaded", false, 19, 0, 50, 0,
         R"re(, and "([^"]+)" and "([^"]+)" in ([^,;.]+) too, though one of them holds bytes of the other)re",
         {{1, 3}, {2, 3}}, {-18, -19}, {}},
        {"333 bytes put in between Lib 003 and Lib 034: both loaded", false, 19, 0, 0, 333,
         R"re(, and "([^"]+)" and "([^"]+)" in ([^,;.]+) too, though one of them may hold those bytes)re",
         {{1, 3}, {2, 3}}, {18, 19}, {}},
        {"Lib 003 cut short behind its name: missing, Lib 034 loaded but doubted", false, 18, 2000, 1000, 0,
         R"re(, and 1 cut short is not: "([^"]+)" in ([^,;.]+), which stood between "([^"]+)" in ([^,;.]+) and "([^"]+)" in )re"
         R"re(([^,;.]+), could not be read and is missing; "([^"]+)" in ([^,;.]+) is loaded as well, though its first bytes)re",
         {{7, 8}}, {19}, {{1, 2}}, {{3, 4}, {5, 6}}},
        {"Lib 003's last 300 bytes and Lib 034's first 50: both missing", true, 18, 3796, 350, 0,
         R"re(, and "([^"]+)" and "([^"]+)" in ([^,;.]+) are missing \(the first is cut short, the second may be whole\))re",
         {}, {}, {{1, 3}, {2, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QByteArray> &programs = c.inRange ? inRange : anyBytes;
        QByteArray damaged = programs.join();
        damaged.remove(c.program * 4096 + c.from, c.lost);
        damaged.insert(c.program * 4096 + c.from, QByteArray(c.putIn, '\x5A'));
        const QByteArray store = kOpen + damaged + kClose + names;
        // The doubtful programs as read: as made, or (negative) one of two read both ways, the
        // earlier from its start, the later where its name stands.
        const auto asRead = [&](int d) {
            return d >= 0 ? programs[d] : d == -18 ? damaged.mid(18 * 4096, 4096) : damaged.mid(19 * 4096 - c.lost, 4096);
        };
        // The program a notice names, found in the library: in the category shown under that
        // name, the one row of that name; empty where there is none.
        const auto programNamed = [&](const QString &name, const QString &category) {
            QByteArray found;
            int rows = 0;
            for (int n = 0; n < Library_Class::Categories; ++n) {
                if (lib().Cat_Label[n] != category)
                    continue;
                for (qint64 i = 0; i < lib().getCatSize(n); ++i) {
                    if (lib().get_Name(n, i).trimmed() == name) {
                        found = lib().getItem(i, n);
                        ++rows;
                    }
                }
            }
            EXPECT_LE(rows, 1) << qPrintable(name) << " in " << qPrintable(category);
            return found;
        };
        const auto inNoCategory = [&](const QString &name) {
            for (int n = 0; n < Library_Class::Categories; ++n) {
                for (qint64 i = 0; i < lib().getCatSize(n); ++i) {
                    if (lib().get_Name(n, i).trimmed() == name)
                        return false;
                }
            }
            return true;
        };
        const auto namesAsShown = [&](const QString &notice, const char *when) {
            SCOPED_TRACE(when);
            const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(c.pattern)).match(notice);
            ASSERT_TRUE(m.hasMatch()) << qPrintable(notice);
            QList<QByteArray> wanted;
            for (const int d : c.doubtful)
                wanted << asRead(d);
            for (const Named &p : c.found) {
                const QByteArray found = programNamed(m.captured(p.name), m.captured(p.category));
                EXPECT_TRUE(wanted.removeOne(found)) << qPrintable(m.captured(p.name)) << " in " << qPrintable(m.captured(p.category))
                                                     << " is not a program the notice doubts: " << qPrintable(notice);
            }
            EXPECT_TRUE(wanted.isEmpty()) << qPrintable(notice);
            for (const Named &p : c.missing) {
                EXPECT_TRUE(inNoCategory(m.captured(p.name))) << qPrintable(m.captured(p.name)) << ": " << qPrintable(notice);
                EXPECT_TRUE(m.captured(p.name) == QString::fromLatin1(nameOf(c.program))
                            || m.captured(p.name) == QString::fromLatin1(nameOf(c.program + 1)))
                    << qPrintable(notice);
                EXPECT_EQ(m.captured(p.category), lib().Cat_Label[14]) << qPrintable(notice);
            }
            // The programs the missing one stood between: its neighbours as made, in the library.
            for (qsizetype i = 0; i < c.neighbours.size(); ++i) {
                const int k = i == 0 ? c.program - 1 : c.program + 1;
                EXPECT_EQ(programNamed(m.captured(c.neighbours[i].name), m.captured(c.neighbours[i].category)), programs[k])
                    << qPrintable(notice);
            }
        };

        QDir(App::path_Preferences()).removeRecursively();
        writeFile(autoSavePath(), store);
        box.clear();
        NewLibrary_Module::makeLibrary();
        ASSERT_EQ(box.notices().size(), 1);
        EXPECT_EQ(lib().Cat_Label[14], QStringLiteral("Mallets"));
        namesAsShown(box.notices().first(), "the store at start");

        // The same bytes loaded as a file where the musician named category 14 and keeps a
        // program there: the file's name for it is not taken, and the rows move on by one.
        NewLibrary_Module::resetLibrary();
        lib().Cat_Label[14] = QStringLiteral("Vibes");
        add("Kept", 14, 7);
        box.clear();
        ASSERT_TRUE(lib().file_LoadTold(store));
        ASSERT_EQ(box.notices().size(), 1);
        EXPECT_TRUE(box.notices().first().contains(QStringLiteral(" in Vibes"))) << qPrintable(box.notices().first());
        namesAsShown(box.notices().first(), "loaded as a file");
    }
}

// The ranges a damaged store is read by come from the catalogue's rows, before the catalogue is
// built: each byte a built parameter stands on (NRPN above 0) gets the range the built catalogue
// gives it, the high byte of a two-byte value what the value's range leaves it; the name, the
// category, the sequencer's on and length bytes and the bytes of no parameter hold any value.
TEST_F(LibraryFile, ProgramRangesAreTheBuiltCataloguesRanges)
{
    Ror_2_Module::Load_P12_Parameters();
    int bounded = 0;
    for (int n = 0; n <= ProgramLayout::SeqEnd; ++n) {
        SCOPED_TRACE(n);
        const QvLVirCont *d = Ror_2_Module::Par(n);
        ASSERT_NE(d, nullptr);
        const ProgramRanges::Range r = ProgramRanges::of(n);
        const QvLVirCont *low = n > 0 ? Ror_2_Module::Par(n - 1) : nullptr;
        if (low && low->NRPN > 0 && low->Max > 255) {
            EXPECT_EQ(r.min, 0);
            EXPECT_EQ(r.max, low->Max >> 8);
        } else if (d->NRPN > 0 && d->Max > 255) {
            EXPECT_EQ(r.min, 0); // the low byte of a two-byte value
            EXPECT_EQ(r.max, 255);
        } else if (d->NRPN > 0 && n != ProgramLayout::SeqOn && n != ProgramLayout::SeqLength) {
            EXPECT_EQ(r.min, d->Min);
            EXPECT_EQ(r.max, d->Max);
        } else {
            EXPECT_EQ(r.min, 0);
            EXPECT_EQ(r.max, 255);
        }
        bounded += r.min > 0 || r.max < 255;
    }
    EXPECT_GT(bounded, 400);
    // Beyond the sequencer part every byte holds any value.
    const QByteArray high(4096, char(0xFF));
    EXPECT_FALSE(ProgramRanges::programInRanges(high.constData()));
    EXPECT_TRUE(ProgramRanges::inRanges(high.constData(), ProgramLayout::SeqEnd + 1, 4095));
}

// One stretch of 1 to 159 bytes gone between the names of two programs of a file of 40, over
// lengths from 1 to 159 and many places (the front of the later one, inside it before its name, behind the
// earlier one's category byte, in its tail, across the two), in libraries of programs that keep
// their parameters' ranges: no program is loaded that the file did not hold byte for byte, but
// where the bytes cannot tell which of two lost the stretch: both are then loaded as they read
// (one holding bytes of the other), and the notice counts them apart from those surely whole.
// Every program the stretch did not touch is loaded byte for byte (written out for each kind of
// stretch).
TEST_F(LibraryFile, AStretchGoneBetweenTwoNamesInventsNoProgram)
{
    constexpr int kPrograms = 40;
    Ror_2_Module::Load_P12_Parameters();
    const int damagedPrograms[] = {1, 19, 39}; // 0-based: programs 2, 20 and 40
    const int lengths[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 111, 144, 154, 155, 156, 157, 158, 159};
    // A stretch of `gone` bytes: where it starts, from the start of the damaged program (negative:
    // in the program before), or nothing where the kind does not fit the length.
    const std::pair<const char *, std::function<std::optional<int>(int)>> stretches[] = {
        {"its front", [](int) { return 0; }},
        {"inside its front", [](int gone) { return gone < 158 ? std::optional((159 - gone) / 2) : std::nullopt; }},
        {"ending before its name", [](int gone) { return gone < 159 ? std::optional(159 - gone) : std::nullopt; }},
        {"right behind the category byte before", [](int) { return 180 - 4096; }},
        {"in the sequence before", [](int gone) { return 600 - 4096 + gone % 7; }},
        {"in the tail before", [](int gone) { return 2000 - 4096 + gone; }},
        {"the last bytes before", [](int gone) { return -gone; }},
        {"one byte before and the rest of its front", [](int gone) { return gone > 1 ? std::optional(-1) : std::nullopt; }},
        {"across the two, half and half", [](int gone) { return gone > 1 ? std::optional(-gone / 2) : std::nullopt; }},
        {"all but one byte before", [](int gone) { return gone > 1 ? std::optional(1 - gone) : std::nullopt; }},
    };
    for (const auto &[kindName, kind] : kInRangeKinds) {
        const QList<QByteArray> programs = inRangePrograms(kind, kPrograms);
        const QByteArray items = programs.join();
        for (const auto &[stretchName, startOf] : stretches) {
            int cases = 0, kept = 0;
            for (const int d : damagedPrograms) {
                for (const int gone : lengths) {
                    const std::optional<int> start = startOf(gone);
                    if (!start)
                        continue;
                    const qsizetype from = d * 4096 + *start;
                    QByteArray damaged = items;
                    damaged.remove(from, gone);
                    // The programs the stretch touched.
                    QList<int> touched;
                    for (int k = 0; k < kPrograms; ++k) {
                        if (from < (k + 1) * 4096 && from + gone > k * 4096)
                            touched << k;
                    }
                    const QString what = QStringLiteral("%1, %2 bytes gone at %3 of program %4 (%5)")
                                             .arg(QString::fromLatin1(kindName))
                                             .arg(gone)
                                             .arg(*start)
                                             .arg(d + 1)
                                             .arg(QString::fromLatin1(stretchName));
                    SCOPED_TRACE(qPrintable(what));
                    Library_Class read;
                    ZUV_FileL_Module::Loaded loaded;
                    QString notice;
                    ASSERT_TRUE(readDamaged(read, kOpen + damaged + kClose + defaultRecords(), loaded, notice))
                        << qPrintable(loaded.damage) << " | " << box.notices().join(u'|').toStdString();
                    QList<int> found;
                    qint64 records = 0;
                    int notHeld = 0;
                    for (int n = 0; n < Library_Class::Categories; ++n) {
                        for (qint64 i = 0; i < read.getCatSize(n); ++i, ++records) {
                            const qsizetype k = programs.indexOf(read.getItem(i, n));
                            if (k < 0) {
                                // One of two programs read both ways, holding bytes of the other.
                                ++notHeld;
                                continue;
                            }
                            ASSERT_FALSE(found.contains(k)) << qPrintable(what);
                            found << int(k);
                        }
                    }
                    EXPECT_EQ(loaded.records, records) << qPrintable(what);
                    // A program the file did not hold: only as one of the two the notice counts
                    // apart, where which of them lost the bytes cannot be told.
                    EXPECT_LE(notHeld, 2) << qPrintable(what);
                    if (notHeld > 0) {
                        EXPECT_TRUE(notice.contains(QStringLiteral("though one of them holds bytes of the other")))
                            << qPrintable(what) << ": " << qPrintable(notice);
                        EXPECT_TRUE(loaded.damage.contains(QStringLiteral("cannot be told"))) << qPrintable(what);
                    }
                    // Every program the stretch did not touch is loaded byte for byte.
                    QList<int> missing;
                    for (int k = 0; k < kPrograms; ++k) {
                        if (!touched.contains(k) && !found.contains(k))
                            missing << k;
                    }
                    ++cases;
                    kept += missing.isEmpty() ? 1 : 0;
                    EXPECT_TRUE(missing.isEmpty()) << qPrintable(what) << ": program " << missing.value(0) + 1
                                                   << " is not loaded: " << qPrintable(notice);
                }
            }
            std::cout << kindName << ", " << stretchName << ": every program the stretch did not touch loaded in " << kept
                      << " of " << cases << " cases\n";
        }
    }
}

// More than 159 bytes gone behind one program's name and before the next one's: the earlier
// program lost them all (a tail cut, or a stretch inside its back), or the back of the earlier one
// and up to 159 bytes of the later one's front went together. The later one read whole is then
// the later program itself, or a program whose front is the earlier one's bytes. Over lengths and
// shares, in libraries of programs that keep their parameters' ranges: a program the file did not
// hold is never loaded where one of its front bytes breaks its range, every program a tail cut did
// not touch is loaded, and every other program is loaded but the later one, which the notice then
// names. How often the later one is kept, and how often a stretch across the two left a front
// whose bytes all keep their ranges (which nothing in the bytes can tell from the later program's
// own), is written out for each kind of stretch.
TEST_F(LibraryFile, MoreThanAFrontGoneBehindANameKeepsNoSpliceTheRangesShow)
{
    constexpr int kPrograms = 40;
    Ror_2_Module::Load_P12_Parameters();
    const int laterPrograms[] = {1, 19, 39}; // 0-based: the later of the two is program 2, 20 or 40
    const int lengths[] = {160, 161, 200, 333, 512, 1000, 2000, 3000, 3900};
    // A stretch of `gone` bytes: where it starts, counted back from the later program's start, and
    // how many of them are the later one's (nothing where the kind does not fit the length).
    struct Stretch
    {
        const char *what;
        std::function<std::optional<int>(int)> back; // bytes from its start to the later program's
        int laterShare;
    };
    const Stretch stretches[] = {
        {"the earlier one's tail", [](int gone) { return gone; }, 0},
        {"right behind the earlier one's category byte", [](int) { return std::optional(4096 - 180); }, 0},
        {"inside the earlier one's back", [](int gone) { return gone <= 2000 ? std::optional(2000 + gone) : std::nullopt; }, 0},
        {"across, the later one's first byte", [](int gone) { return gone - 1; }, 1},
        {"across, the later one's first 2 bytes", [](int gone) { return gone - 2; }, 2},
        {"across, the later one's first 50 bytes", [](int gone) { return gone - 50; }, 50},
        {"across, all but the last byte of the later one's front", [](int gone) { return gone - 158; }, 158},
        {"across, the later one's whole front", [](int gone) { return gone - 159; }, 159},
    };
    for (const auto &[kindName, kind] : kInRangeKinds) {
        const QList<QByteArray> programs = inRangePrograms(kind, kPrograms);
        const QByteArray items = programs.join();
        for (const Stretch &stretch : stretches) {
            int cases = 0, kept = 0, splicedKept = 0;
            for (const int later : laterPrograms) {
                for (const int gone : lengths) {
                    const std::optional<int> back = stretch.back(gone);
                    if (!back || gone - stretch.laterShare > 4096 - 180)
                        continue;
                    const qsizetype from = later * 4096 - *back;
                    QByteArray damaged = items;
                    damaged.remove(from, gone);
                    const QString what = QStringLiteral("%1, %2 bytes gone %3 bytes before program %4 (%5)")
                                             .arg(QString::fromLatin1(kindName))
                                             .arg(gone)
                                             .arg(*back)
                                             .arg(later + 1)
                                             .arg(QString::fromLatin1(stretch.what));
                    SCOPED_TRACE(qPrintable(what));
                    Library_Class read;
                    ZUV_FileL_Module::Loaded loaded;
                    QString notice;
                    ASSERT_TRUE(readDamaged(read, kOpen + damaged + kClose + defaultRecords(), loaded, notice))
                        << qPrintable(loaded.damage) << " | " << box.notices().join(u'|').toStdString();
                    QList<int> found;
                    qint64 records = 0;
                    bool spliced = false;
                    for (int n = 0; n < Library_Class::Categories; ++n) {
                        for (qint64 i = 0; i < read.getCatSize(n); ++i, ++records) {
                            const QByteArray item = read.getItem(i, n);
                            const qsizetype k = programs.indexOf(item);
                            if (k < 0) {
                                // The later program's place read with the earlier one's bytes in
                                // its front: kept only where every one of them keeps its range.
                                ASSERT_GT(stretch.laterShare, 0) << qPrintable(what);
                                ASSERT_EQ(item.mid(stretch.laterShare), programs[later].mid(stretch.laterShare))
                                    << qPrintable(what) << ": a program the file did not hold, named "
                                    << read.get_Name(n, i).toStdString();
                                EXPECT_TRUE(ProgramRanges::inRanges(item.constData(), 0, ProgramLayout::NameStart - 1))
                                    << qPrintable(what) << ": a splice whose front breaks the ranges is loaded";
                                spliced = true;
                                continue;
                            }
                            ASSERT_FALSE(found.contains(k)) << qPrintable(what);
                            found << int(k);
                        }
                    }
                    EXPECT_EQ(loaded.records, records) << qPrintable(what);
                    for (int k = 0; k < kPrograms; ++k) {
                        if (k != later - 1 && k != later) {
                            EXPECT_TRUE(found.contains(k)) << qPrintable(what) << ": program " << k + 1 << " is not loaded";
                        }
                    }
                    EXPECT_FALSE(found.contains(later - 1)) << qPrintable(what);
                    if (found.contains(later) || spliced) {
                        // Counted apart: "its program N is loaded as well, though its first bytes may
                        // belong to the one cut short before it" (or, where the stretch took the
                        // earlier one's name, "though it may hold those bytes").
                        const QRegularExpressionMatch surely =
                            QRegularExpression(QStringLiteral("the (\\d+) (programs surely whole are|whole programs it holds are) loaded"))
                                .match(notice);
                        ASSERT_TRUE(surely.hasMatch()) << qPrintable(what) << ": " << qPrintable(notice);
                        EXPECT_LT(surely.captured(1).toLongLong(), records) << qPrintable(what) << ": " << qPrintable(notice);
                    }
                    ++cases;
                    splicedKept += spliced;
                    if (found.contains(later)) {
                        ++kept;
                    } else if (!spliced) {
                        // Left out: a tail cut keeps it, and the notice names it.
                        EXPECT_GT(stretch.laterShare, 0) << qPrintable(what) << ": a tail cut cost the program behind it";
                        EXPECT_TRUE(loaded.damage.contains(
                            QStringLiteral("whether some of them were those of the program behind it, %1, cannot be told")
                                .arg(named({{"Program " + QByteArray::number(later + 1), 1 + later / 3}}))))
                            << qPrintable(what) << ": " << qPrintable(loaded.damage);
                    }
                }
            }
            std::cout << kindName << ", " << stretch.what << ": the later program loaded whole in " << kept << " of "
                      << cases << " cases, with the earlier one's bytes in its front in " << splicedKept << "\n";
        }
    }
}

// A file of one or two programs with bytes put in beside every one of them: no program is surely
// whole, yet all are loaded (a library file the user loads is not refused for it), and the
// notice counts none as surely whole.
TEST_F(LibraryFile, BytesPutInBesideEveryProgramLeaveNoneSurelyWhole)
{
    const QByteArray one = record("One", 2, 1);
    const QByteArray two = record("Two", 3, 2);
    const QByteArray put(333, '\x01');
    struct Case
    {
        const char *what;
        QByteArray items;
        QString notice;
    };
    const Case cases[] = {
        {"one program, bytes behind it", one + put,
         "This library file is damaged: 333 bytes stand behind \"One\" in Lead (its last program) that belong to no whole "
         "program: they were put into \"One\" or behind it, or are what is left of a program cut short there; \"One\" "
         "in Lead is loaded, though it may hold those bytes."},
        {"two programs, bytes between them", one + put + two,
         "This library file is damaged: 333 bytes stand between \"One\" in Lead and \"Two\" in Bass that belong to no "
         "whole program: they were put into one of those two or between them, or are what is left of a program cut "
         "short there; \"One\" in Lead and \"Two\" in Bass are loaded, though one of them may hold those bytes."},
        // One byte is one byte.
        {"one program, 1 byte behind it", one + put.left(1),
         "This library file is damaged: 1 byte stands behind \"One\" in Lead (its last program) that belongs to no whole "
         "program: it was put into \"One\" or behind it, or is what is left of a program cut short there; \"One\" in "
         "Lead is loaded, though it may hold that byte."},
        {"one program, 1 byte before it", put.left(1) + one,
         "This library file is damaged: 1 byte stands before \"One\" in Lead (its first program) that belongs to no "
         "whole program: it was put into \"One\" or before it, or is what is left of a program cut short there; "
         "\"One\" in Lead is loaded, though it may hold that byte."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NewLibrary_Module::resetLibrary();
        box.clear();
        EXPECT_TRUE(lib().file_LoadTold(kOpen + c.items + kClose + defaultRecords()));
        EXPECT_EQ(lib().DATAS(2), one);
        EXPECT_EQ(lib().DATAS(3), c.items.endsWith(two) ? two : QByteArray());
        ASSERT_EQ(box.notices().size(), 1);
        EXPECT_EQ(box.notices().first(), c.notice);
    }
}

// Where more places look alike by the names than two side by side (here programs 4 to 6 carry
// name-like bytes where the others' names fall when read around the piece), the programs the
// readings disagree on are left out, and their names are not known: the notice counts them and
// says where they stood, by the programs loaded beside them, and that they are missing.
TEST_F(LibraryFile, ProgramsLeftOutWithoutNamesAreCountedAndPlaced)
{
    constexpr int kKept = 2000; // of program 5, cut behind its category byte
    QByteArray items;
    for (int k = 0; k < 10; ++k) {
        QByteArray r = record("Prog " + QByteArray::number(k + 1), 1 + k / 4, quint32(50 + k));
        for (const int at : {159 + kKept, 4255 - kKept}) {
            if (k < 3 || k > 5)
                continue;
            for (int i = 0; i < 20; ++i)
                r[at + i] = char('a' + (k + i) % 26);
            r[at + 20] = char(1);
        }
        items += r;
    }
    items.remove(4 * 4096 + 600, 4096 - kKept);
    box.clear();
    ASSERT_TRUE(lib().file_LoadTold(kOpen + items + kClose + defaultRecords()));
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_EQ(box.notices().first(),
              QStringLiteral("This library file is damaged: 2096 bytes are gone from one of the 4 programs that stood between "
                             "\"Prog 3\" in Pad and \"Prog 8\" in Lead, and which one cannot be told; the 6 programs surely "
                             "whole are loaded, and the 4 programs that stood between \"Prog 3\" in Pad and \"Prog 8\" in "
                             "Lead are missing (all but one of them are whole)."))
        << qPrintable(box.notices().first());
    // The programs it stood between are where it says, side by side with the gap; the others
    // are nowhere.
    EXPECT_EQ(names(1), (QStringList{"Prog 1", "Prog 2", "Prog 3"})) << qPrintable(names(1).join(u','));
    EXPECT_EQ(names(2), (QStringList{"Prog 8"})) << qPrintable(names(2).join(u','));
    EXPECT_EQ(names(3), (QStringList{"Prog 9", "Prog 10"})) << qPrintable(names(3).join(u','));
}

// A piece of one byte is told as one byte, as the store at start and as a file the user loads.
TEST_F(LibraryFile, APieceOfOneByteIsToldAsOneByte)
{
    const QByteArray store = kOpen + QByteArray(1, 'x') + kClose + defaultRecords();
    writeFile(autoSavePath(), store);
    box.clear();
    NewLibrary_Module::makeLibrary();
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_EQ(box.notices().first(), QStringLiteral("The saved library (zedave.ini) is damaged (a piece of 1 byte before its "
                                                    "closing marker is no whole program). A copy was kept as "
                                                    "\"zedave.ini.bad\"; no whole program could be read from it."));
    box.clear();
    EXPECT_FALSE(lib().file_LoadTold(store));
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_TRUE(box.notices().first().startsWith(QStringLiteral("This library file could not be loaded: a piece of 1 byte "
                                                               "before its closing marker is no whole program, and it holds "
                                                               "no whole program")))
        << qPrintable(box.notices().first());
}

// The same damaged store found at two starts (brought back by a sync tool or a backup) is kept
// aside once: the second start names the copy made at the first, and makes no other, whatever
// number that copy has.
TEST_F(LibraryFile, TheSameDamageAtTwoStartsIsKeptOnce)
{
    struct Case
    {
        const char *what;
        QByteArray store;
    };
    const Case cases[] = {
        {"no library (moved aside)", QByteArray(500, 'z')},
        {"cut short (copied aside)", kOpen + record("Whole", 2) + QByteArray(900, 'c')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(App::path_Preferences()).removeRecursively();
        for (int start = 1; start <= 2; ++start) {
            writeFile(autoSavePath(), c.store);
            box.clear();
            NewLibrary_Module::makeLibrary();
            ASSERT_EQ(box.notices().size(), 1) << start;
            EXPECT_TRUE(box.notices().first().contains(QStringLiteral("kept as \"zedave.ini.bad\"")))
                << start << ": " << qPrintable(box.notices().first());
        }
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad")), c.store);
        EXPECT_FALSE(QFileInfo::exists(autoSavePath() + QStringLiteral(".bad-2")));
        EXPECT_EQ(lib().getCatSize(2), c.store.size() > 4096 ? 1 : 0);

        // The copy is "zedave.ini.bad-2" and no ".bad" is there (the musician removed it): the
        // same damage at a third start still finds it.
        ASSERT_TRUE(QFile::rename(autoSavePath() + QStringLiteral(".bad"), autoSavePath() + QStringLiteral(".bad-2")));
        writeFile(autoSavePath(), c.store);
        box.clear();
        NewLibrary_Module::makeLibrary();
        ASSERT_EQ(box.notices().size(), 1);
        EXPECT_TRUE(box.notices().first().contains(QStringLiteral("kept as \"zedave.ini.bad-2\"")))
            << qPrintable(box.notices().first());
        EXPECT_FALSE(QFileInfo::exists(autoSavePath() + QStringLiteral(".bad")));
        EXPECT_EQ(readFile(autoSavePath() + QStringLiteral(".bad-2")), c.store);
    }
}

// A store that is there but cannot be read is never written over, and the programs added in
// the run are not dropped in silence: the quit names the store with its reason and asks, so the
// user can stay and save the library elsewhere.
TEST_F(LibraryFile, UnreadableAutoSaveIsNeverWrittenOver)
{
    LibraryServices::install();
    QStringList told;
    Services::tellUser = [&told](const QString &t) { told << t; };
    QStringList questions;
    QList<bool> answers = {true, false, true, true}; // quit: yes; quit anyway: no; then yes, yes
    Services::askYesNo = [&](const QString &q) {
        questions << q;
        return answers.takeFirst();
    };
    // A folder in its place cannot be read as a file (permissions do not stop root).
    ASSERT_TRUE(QDir().mkpath(autoSavePath() + QStringLiteral("/inside")));
    NewLibrary_Module::makeLibrary();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("zedave.ini"))) << qPrintable(told.first());
    add("Lost at quit", 1);
    EXPECT_FALSE(lib().PreSave_Lib());

    Miscellenous::QUITED = false;
    EXPECT_TRUE(Miscellenous::QuitApp()); // "Quit anyway?" → No: back to the editor
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].contains(QStringLiteral(
        "library (zedave.ini): could not be read at start and was not overwritten (a folder is in its place)")))
        << qPrintable(questions[1]);
    // The library can still be saved elsewhere, then the quit goes on.
    const QString elsewhere = TestSupport::makeTempDir(QStringLiteral("lib")) + QStringLiteral("/kept.rir5_lib");
    dialogs.push(elsewhere);
    EXPECT_TRUE(lib().file_Save_Library_As(QString()));
    EXPECT_EQ(readFile(elsewhere), lib().file_LibCollect());
    EXPECT_FALSE(Miscellenous::QuitApp());
    Miscellenous::QUITED = false;
    EXPECT_TRUE(QFileInfo(autoSavePath()).isDir());
    EXPECT_TRUE(QFileInfo::exists(autoSavePath() + QStringLiteral("/inside")));
    EXPECT_FALSE(QFile::exists(autoSavePath() + QStringLiteral(".bad")));
    QDir(autoSavePath()).removeRecursively();
}

// Whatever the editor writes it reads back: a library of 20,000 programs (82 MB, beyond the
// 64 MiB once refused) is taken at start and written back byte for byte at quit.
TEST_F(LibraryFile, TwentyThousandProgramsRoundTrip)
{
    constexpr int Programs = 20000;
    constexpr int PerCategory = Programs / 16;
    QByteArray file = kOpen;
    file.reserve(qsizetype(Programs) * 4096 + 1000);
    for (int c = 0; c < 16; ++c) {
        QByteArray item = record("Many", c);
        for (int k = 0; k < PerCategory; ++k) {
            item[0] = char(k & 0x7F);
            item[1] = char((k >> 7) & 0x7F);
            file += item;
        }
    }
    file += kClose + defaultRecords();
    ASSERT_GT(file.size(), 64LL * 1024 * 1024);
    writeFile(autoSavePath(), file);

    NewLibrary_Module::makeLibrary();
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(lib().getCatSize(c), PerCategory) << c;
    EXPECT_TRUE(box.notices().isEmpty());
    ASSERT_TRUE(lib().PreSave_Lib());
    EXPECT_TRUE(readFile(autoSavePath()) == file);
}

namespace {

// The library as the test sees it: the records of each category in order, each written here,
// and the store such a library is (kept apart from the library's own code).
struct LibraryModel
{
    std::array<QList<QByteArray>, 31> categories;

    QByteArray file() const
    {
        QByteArray items;
        for (const QList<QByteArray> &records : categories) {
            for (const QByteArray &r : records)
                items += r;
        }
        return items.isEmpty() ? QByteArray() : kOpen + items + kClose + defaultRecords();
    }
};

QByteArray inCategory(QByteArray record, int category)
{
    record[179] = char(category);
    return record;
}

// Where two files first differ, for a failure that does not print megabytes.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a.at(i) != b.at(i))
            return QStringLiteral("byte %1 of %2 / %3 differs").arg(i).arg(a.size()).arg(b.size());
    }
    return a.size() == b.size() ? QString() : QStringLiteral("sizes %1 / %2").arg(a.size()).arg(b.size());
}

qint64 residentBytes()
{
    malloc_trim(0); // freed memory goes back, so what is left is what is held
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

// A library read at start and changed in one way is stored byte for byte as the same library
// written by the test: for each kind of change, at several sizes, on the store read with the
// categories spread through the file. The library is then changed once more after the store was
// written, and the store read at the next start gives the library as written.
TEST_F(LibraryFile, EachKindOfChangeIsStoredByteForByte)
{
    using Change = std::function<void(LibraryModel &)>;
    struct Case
    {
        const char *name;
        Change change;
    };
    constexpr int Big = 3, Other = 0, Far = 30; // the category changed, and two beside it
    const auto middle = [](const LibraryModel &m) { return m.categories[Big].size() / 2; };
    const Case cases[] = {
        {"nothing", [](LibraryModel &) {}},
        {"add", [](LibraryModel &m) {
             QByteArray r = record("Added", 9, 777);
             ASSERT_TRUE(lib().AddItem(r, Big));
             m.categories[Big].append(inCategory(r, Big));
         }},
        {"delete first", [](LibraryModel &m) {
             if (m.categories[Big].isEmpty())
                 return;
             lib().DeleteItem(0, Big);
             m.categories[Big].removeFirst();
         }},
        {"delete last", [](LibraryModel &m) {
             if (m.categories[Big].isEmpty())
                 return;
             lib().DeleteItem(m.categories[Big].size() - 1, Big);
             m.categories[Big].removeLast();
         }},
        {"delete several", [&](LibraryModel &m) {
             if (m.categories[Big].isEmpty())
                 return;
             const qint64 mid = middle(m), last = m.categories[Big].size() - 1;
             lib().DeleteItemS({last, mid, 0, mid, 99999}, Big);
             QList<qint64> gone{0, mid, last};
             std::sort(gone.begin(), gone.end());
             gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
             for (auto i = gone.crbegin(); i != gone.crend(); ++i)
                 m.categories[Big].removeAt(*i);
         }},
        {"rename", [&](LibraryModel &m) {
             if (m.categories[Big].isEmpty())
                 return;
             lib().set_Name(Big, middle(m), QStringLiteral("Renamed"));
             m.categories[Big][middle(m)].replace(159, 20, QByteArray("Renamed").leftJustified(20, ' '));
         }},
        {"replace", [&](LibraryModel &m) {
             if (m.categories[Big].isEmpty())
                 return;
             const QByteArray r = record("Replaced", Big, 555);
             lib().ReplaceItem(Big, middle(m), r);
             m.categories[Big][middle(m)] = r;
         }},
        {"move to another category", [&](LibraryModel &m) {
             if (m.categories[Big].isEmpty())
                 return;
             lib().Current_Cat = Big;
             const qint64 mid = middle(m);
             LibraryOps::fun_MoveFromCurCatToOtherCat({mid}, Far);
             m.categories[Far].append(inCategory(m.categories[Big].takeAt(mid), Far));
         }},
        {"paste the copy buffer", [](LibraryModel &m) {
             lib().copy_Add_ProgramsFromLib({0, 1}, Other, true);
             lib().copy_PasteToLib(Big);
             for (int i = 0; i < 2; ++i)
                 m.categories[Big].append(inCategory(m.categories[Other].at(i), Big));
         }},
        {"delete a third one by one, then rename", [](LibraryModel &m) {
             if (m.categories[Big].isEmpty())
                 return;
             for (qsizetype n = m.categories[Big].size() / 3 + 1; n > 0; --n) {
                 const qsizetype at = m.categories[Big].size() / 2;
                 lib().DeleteItem(at, Big);
                 m.categories[Big].removeAt(at);
             }
             lib().set_Name(Other, 0, QStringLiteral("Kept apart"));
             m.categories[Other][0].replace(159, 20, QByteArray("Kept apart").leftJustified(20, ' '));
         }},
        {"names read, as a list paints them (the store unchanged)", [](LibraryModel &m) {
             for (int c : {Other, Big, Far}) {
                 for (qsizetype i = 0; i < m.categories[c].size(); ++i) {
                     QByteArray shown = m.categories[c][i].mid(159, 20);
                     std::replace_if(shown.begin(), shown.end(), [](char b) { return quint8(b) < 20; }, ' ');
                     EXPECT_EQ(lib().get_Name(c, i), QString::fromLatin1(shown));
                 }
             }
         }},
        {"clear the category", [](LibraryModel &m) {
             lib().ClearCat(Big);
             m.categories[Big].clear();
         }},
        {"rename every program (more changed ones than one block of the store's holds)", [](LibraryModel &m) {
             for (qsizetype i = 0; i < m.categories[Big].size(); ++i) {
                 const QByteArray name = "Every " + QByteArray::number(i);
                 lib().set_Name(Big, i, QString::fromLatin1(name));
                 m.categories[Big][i].replace(159, 20, name.leftJustified(20, ' '));
             }
         }},
    };
    for (const int size : {1, 12, 400}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 programs, %2").arg(size).arg(QString::fromLatin1(c.name)).toStdString());
            // The store as read: the big category's records spread among the others'.
            LibraryModel model;
            QByteArray store = kOpen;
            for (int i = 0; i < size; ++i) {
                QByteArray r = record("Big " + QByteArray::number(i), Big, quint32(i + 1));
                if (i % 5 == 1)
                    r[159 + 6] = char(i % 20); // a name byte read as a blank, stored as it is
                store += r;
                model.categories[Big].append(r);
                if (i % 4 == 0 || i == size - 1) {
                    const int category = i % 8 == 0 ? Other : Far;
                    const QByteArray o = record("Other " + QByteArray::number(i), category, quint32(1000 + i));
                    store += o;
                    model.categories[category].append(o);
                }
            }
            if (model.categories[Other].size() < 2) {
                const QByteArray o = record("Other", Other, 2000);
                store += o;
                model.categories[Other].append(o);
            }
            store += kClose + defaultRecords();
            writeFile(autoSavePath(), store);
            NewLibrary_Module::makeLibrary();
            ASSERT_EQ(lib().getCatSize(Big), size);

            c.change(model);
            EXPECT_TRUE(lib().file_LibCollect() == model.file()) << firstDifference(lib().file_LibCollect(), model.file()).toStdString();
            ASSERT_TRUE(lib().PreSave_Lib());
            const QByteArray written = model.file();
            EXPECT_TRUE(readFile(autoSavePath()) == written) << firstDifference(readFile(autoSavePath()), written).toStdString();

            // Once more after the store was written, then the store read at the next start.
            c.change(model);
            if (lib().getCatSize(Other) > 0) {
                lib().set_Name(Other, 0, QStringLiteral("After the quit"));
                model.categories[Other][0].replace(159, 20, QByteArray("After the quit").leftJustified(20, ' '));
            }
            EXPECT_TRUE(lib().file_LibCollect() == model.file()) << firstDifference(lib().file_LibCollect(), model.file()).toStdString();
            NewLibrary_Module::makeLibrary();
            EXPECT_TRUE(lib().file_LibCollect() == written) << firstDifference(lib().file_LibCollect(), written).toStdString();
        }
    }
}

// Loading the very same bytes twice works as loading two copies of them: the programs of each
// load are the library's own, and deleting from the end (which makes the library pack the bytes
// its programs share) leaves every program and the store whole.
TEST_F(LibraryFile, TheSameBytesLoadedTwiceWorkAsTwoCopies)
{
    constexpr int Programs = 60;
    QByteArray file = kOpen;
    LibraryModel model;
    for (int i = 0; i < Programs; ++i) {
        const QByteArray r = record("Twice " + QByteArray::number(i), i % 3, quint32(i + 1));
        file += r;
        model.categories[i % 3].append(r);
    }
    file += kClose + defaultRecords();
    for (int c = 0; c < 3; ++c)
        model.categories[c] += model.categories[c];
    ASSERT_TRUE(lib().file_Load(file));
    ASSERT_TRUE(lib().file_Load(file));
    ASSERT_TRUE(lib().file_LibCollect() == model.file());

    // One program of the first load renamed: its twin of the second load stays as it was.
    lib().set_Name(1, 0, QStringLiteral("Only the first"));
    model.categories[1][0].replace(159, 20, QByteArray("Only the first").leftJustified(20, ' '));
    for (int n = 0; n < Programs * 3 / 2; ++n) {
        const int c = n % 3;
        lib().DeleteItem(lib().getCatSize(c) - 1, c);
        model.categories[c].removeLast();
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(lib().getCatSize(k), model.categories[k].size()) << "after " << n + 1 << " deletes";
            for (qsizetype i = 0; i < model.categories[k].size(); ++i)
                ASSERT_TRUE(lib().getItem(i, k) == model.categories[k][i])
                    << "category " << k << ", program " << i << ", after " << n + 1 << " deletes";
        }
        ASSERT_TRUE(lib().file_LibCollect() == model.file())
            << firstDifference(lib().file_LibCollect(), model.file()).toStdString() << " after " << n + 1 << " deletes";
    }
    EXPECT_EQ(file.size(), qsizetype(Programs) * 4096 + 26 + defaultRecords().size()); // the text given is untouched
}

// Every category name the musician gives (1 to 30) comes back at the next start, a name given
// back its default ("Reset Category Name to -Pluck-") stays the default, and a start and a quit
// change no name: the store is left as it is.
TEST_F(LibraryFile, CategoryNamesSurviveAQuitAndTheNextStart)
{
    LibraryServices::install();
    add("Kept", 3);
    QStringList expected;
    for (int n = 0; n < Library_Class::Categories; ++n) {
        if (n > 0)
            lib().Cat_Label[n] = QStringLiteral("Named %1").arg(n);
        expected << lib().Cat_Label[n];
    }
    lib().Cat_Label[7] = expected[7] = NewLibrary_Module::Default_Category(7);
    ASSERT_TRUE(Services::saveLibrary()); // the quit
    const QByteArray written = readFile(autoSavePath());
    ASSERT_TRUE(written.endsWith("CATEGORY28Named 28CATEGORY29Named 29CATEGORY30Named 30"));

    NewLibrary_Module::resetLibrary();
    Services::makeLibrary(); // the next start
    QStringList names;
    for (int n = 0; n < Library_Class::Categories; ++n)
        names << lib().Cat_Label[n];
    EXPECT_EQ(names.join(u'|').toStdString(), expected.join(u'|').toStdString());
    EXPECT_EQ(expected[0], QStringLiteral("- Not Assigned -"));
    EXPECT_EQ(expected[7], QStringLiteral("Pluck"));

    const ino_t id = fileId(autoSavePath());
    ASSERT_TRUE(Services::saveLibrary()); // and its quit
    EXPECT_TRUE(readFile(autoSavePath()) == written) << firstDifference(readFile(autoSavePath()), written).toStdString();
    EXPECT_EQ(fileId(autoSavePath()), id) << "the store was written again";
}

// What the library hands out is an array like any other: its bytes end with the terminating
// zero every QByteArray promises, so a C string function or a number read stops at its end.
TEST_F(LibraryFile, ItemsReadFromAFileEndAsEveryArrayDoes)
{
    QByteArray first = record("First", 0, 1), next = record("Next", 1, 2);
    next[0] = 'x';
    next[1] = 'y';
    ASSERT_TRUE(lib().file_Load(kOpen + first + next + kClose + defaultRecords()));
    for (int c : {0, 1}) {
        const QByteArray items = lib().DATAS(c);
        const QByteArray item = lib().getItem(0, c);
        ASSERT_EQ(items.size(), 4096) << c;
        EXPECT_EQ(items.constData()[items.size()], '\0') << c;
        EXPECT_EQ(item.constData()[item.size()], '\0') << c;
    }
}

// The library holds a file's bytes once, and only while it needs them: the first change of one
// program costs about one program, and the file's bytes are let go once the programs read from
// them are gone (all of them, or enough that keeping the file would hold far more than the
// library). Measured on a file of 10,000 programs (41 MB) the test no longer holds itself.
TEST_F(LibraryFile, MemoryHeldFollowsTheProgramsNotTheFile)
{
    constexpr int Programs = 10000;
    constexpr qint64 File = qint64(Programs) * 4096;
    constexpr qint64 Slack = 4 << 20;
    struct Case
    {
        const char *name;
        std::function<void()> change;
        qint64 least, most; // the change in the memory held
    };
    const Case cases[] = {
        {"add one", [] { QByteArray r = record("Added", 0, 9); lib().AddItem(r, 0); }, -Slack, Slack},
        {"rename one", [] { lib().set_Name(0, Programs / 2, QStringLiteral("Renamed")); }, -Slack, Slack},
        {"replace one", [] { lib().ReplaceItem(0, Programs / 2, record("New", 0, 3)); }, -Slack, Slack},
        {"delete one", [] { lib().DeleteItem(Programs / 2, 0); }, -Slack, Slack},
        {"move one", [] { lib().Current_Cat = 0; LibraryOps::fun_MoveFromCurCatToOtherCat({Programs / 2}, 4); },
         -Slack, Slack},
        {"delete a fifth one by one", [] { for (int n = 0; n < Programs / 5; ++n) lib().DeleteItem(n * 3, 0); },
         -File, -File / 5 + Slack},
        {"delete all", [] { lib().ClearAll(); }, -File - Slack, -File + Slack},
    };
    QByteArray made = kOpen;
    made.reserve(File + 1000);
    QByteArray item = record("Many", 0);
    for (int i = 0; i < Programs; ++i) {
        item[0] = char(i & 0x7F);
        item[1] = char((i >> 7) & 0x7F);
        made += item;
    }
    made += kClose + defaultRecords();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewLibrary_Module::resetLibrary();
        {
            const QByteArray file(made.constData(), made.size()); // held by the library alone
            ASSERT_TRUE(lib().file_Load(file));
        }
        const qint64 before = residentBytes();
        c.change();
        const qint64 held = residentBytes() - before;
        EXPECT_GE(held, c.least) << held / 1000 << " kB";
        EXPECT_LE(held, c.most) << held / 1000 << " kB";
    }
}
