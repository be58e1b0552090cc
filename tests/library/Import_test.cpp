// Programs from files into the library: single programs, SysEx files of dumps, library files,
// the sort question and the dialogs.
#include "LibraryFixture.h"

#include "core/Services.h"
#include "library/LibraryImport.h"
#include "library/LibraryServices.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_FileL_Module.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kSort = QStringLiteral("Sort bank programs into corresponding library categories?");

QByteArray dump(const QByteArray &record, int slot = 0)
{
    return ZZZZZ::Format_T5_PROGRAM_Data(record, 0, slot);
}

} // namespace

class Import : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        LibraryHooks::libraryChanged = [this] { ++changes; };
    }
    // A bank file: 16 program dumps whose records name categories 0, 1, … 15.
    QByteArray bankFile()
    {
        QByteArray file;
        for (int s = 0; s < 16; ++s)
            file += dump(record("P" + QByteArray::number(s), s, s + 1), s);
        return file;
    }
    // `bytes` written as `name` in the folder; its path.
    static QString fileIn(const QString &dir, const QString &name, const QByteArray &bytes)
    {
        QFile f(dir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    int changes = 0;
};

TEST_F(Import, BankFileAsksOnceAndSortsByTheAnswer)
{
    const QByteArray file = bankFile();
    ASSERT_EQ(file.size(), 75120);
    lib().Current_Cat = 5;

    box.push(QuestionBox::No);
    EXPECT_TRUE(LibraryImport::Import_Data(file));
    EXPECT_EQ(box.questions(), QStringList{kSort});
    ASSERT_EQ(lib().getCatSize(5), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(lib().get_Cat(5, i), 5) << i;
    EXPECT_EQ(names(5).first(), QStringLiteral("P0"));
    EXPECT_EQ(names(5).last(), QStringLiteral("P15"));

    lib().ClearAll();
    box.push(QuestionBox::Ok);
    EXPECT_TRUE(LibraryImport::Import_Data(file));
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(names(c), QStringList{"P" + QString::number(c)}) << c;
    EXPECT_EQ(lib().Current_Cat, 5);
    EXPECT_EQ(changes, 2);

    lib().ClearAll();
    box.push(QuestionBox::Cancel);
    EXPECT_FALSE(LibraryImport::Import_Data(file));
    EXPECT_FALSE(lib().hasAnyItem());
    EXPECT_EQ(changes, 2);
}

TEST_F(Import, SingleProgramsGoToTheirOwnCategoryUnasked)
{
    QByteArray high = record("High", 20);
    struct Case { const char *what; QByteArray content; qint64 category; };
    const Case cases[] = {
        {"edit-buffer dump, category 20", ZZZZZ::Format_T5_PROGRAM_Edit_Data(high), 0},
        {"edit-buffer dump, category 4", ZZZZZ::Format_T5_PROGRAM_Edit_Data(record("Four", 4)), 4},
        {"program dump", dump(record("Dumped", 9)), 9},
        {"raw record, category 20", high, 0},
    };
    for (const Case &c : cases) {
        lib().ClearAll();
        EXPECT_TRUE(LibraryImport::Import_Data(c.content)) << c.what;
        EXPECT_EQ(lib().getCatSize(c.category), 1) << c.what;
        EXPECT_EQ(lib().get_Cat(c.category, 0), c.category) << c.what;
        EXPECT_EQ(lib().Current_Cat, c.category) << c.what;
    }
    EXPECT_TRUE(box.questions().isEmpty());
    QByteArray shifted = QByteArray(1, '\0') + ZZZZZ::Format_T5_PROGRAM_Edit_Data(high).left(4692);
    EXPECT_FALSE(LibraryImport::Load_Program_Single_to_Lib(shifted));
}

// Every F0 starts a message: an unterminated one loses only itself. Dumps naming a category the
// library lacks go to category 0.
TEST_F(Import, SysexFilesKeepOnlyProgramDumps)
{
    QByteArray odd = record("Odd", 3);
    QByteArray otherType = dump(record("Other", 2));
    otherType[3] = 0x07;
    const QByteArray file = QByteArray("junk") + QByteArray::fromHex("F0010203") + dump(record("Kept", 3))
        + QByteArray::fromHex("F00102F7") + otherType + dump(odd) + "tail";
    odd[179] = char(40);
    const QByteArray withHigh = dump(odd);
    box.push(QuestionBox::Ok);
    box.push(QuestionBox::Ok);
    EXPECT_TRUE(LibraryImport::Import_Data(file));
    EXPECT_EQ(names(3), (QStringList{"Kept", "Odd"}));
    EXPECT_EQ(lib().getCatSize(2), 0);
    EXPECT_TRUE(LibraryImport::Load_LibraryPrgSysex_File(withHigh + withHigh));
    EXPECT_EQ(names(0), (QStringList{"Odd", "Odd"}));

    // Only dumps of another type: asked, nothing added, still answered.
    box.push(QuestionBox::Ok);
    EXPECT_TRUE(LibraryImport::Import_Data(otherType + otherType));
    EXPECT_EQ(box.questions().size(), 3);

    // More messages than the import keeps: abandoned unasked.
    QByteArray many;
    const QByteArray one = dump(record("M", 1));
    for (int i = 0; i < 1002; ++i)
        many += one;
    EXPECT_FALSE(LibraryImport::Import_Data(many));
    EXPECT_EQ(box.questions().size(), 3);
    EXPECT_EQ(lib().getCatSize(1), 0);
}

// Two all-banks SysEx files joined hold 1,024 program dumps, more than one import takes: nothing
// is added, nothing asked, and the user is told why; 1,001 dumps are still taken.
TEST_F(Import, MoreDumpsThanOneImportTakesAreToldNotDropped)
{
    const QByteArray allBanks = ZUV_FileL_Module::SaveAllBanksasSysexFile();
    ASSERT_EQ(allBanks.size(), 512 * 4695);
    EXPECT_FALSE(LibraryImport::Import_Data(allBanks + allBanks));
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_FALSE(lib().hasAnyItem());
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_TRUE(box.notices().first().startsWith(QStringLiteral("Nothing was imported")));
    EXPECT_TRUE(box.notices().first().contains(QStringLiteral("more than 1001 programs")));

    box.clear();
    box.push(QuestionBox::No);
    EXPECT_TRUE(LibraryImport::Import_Data(allBanks + allBanks.left(489 * 4695)));
    EXPECT_EQ(lib().getCatSize(0), 1001);
    EXPECT_TRUE(box.notices().isEmpty());
}

TEST_F(Import, LibraryContentIsOnlyReadAsALibrary)
{
    NewLibrary_Module::resetLibrary();
    QByteArray a = record("A", 1);
    ASSERT_TRUE(lib().AddItem(a, 1));
    const QByteArray file = lib().file_LibCollect();
    NewLibrary_Module::resetLibrary();
    QList<int> banks;
    Services::updateProgramBanks = [&](int b) { banks << b; };
    EXPECT_TRUE(LibraryImport::Import_Data(file));
    EXPECT_EQ(names(1), QStringList{"A"});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(banks.size(), 1);

    // A library whose item names category 31 holding a program dump: nothing at all is added.
    QByteArray bad = dump(record("Inside", 4));
    bad = bad.leftJustified(4096, '\0');
    bad[179] = char(31);
    const QByteArray refused = Library_Class::openMarker() + bad + Library_Class::closeMarker();
    EXPECT_FALSE(LibraryImport::Import_Data(refused));
    EXPECT_EQ(names(1), QStringList{"A"});
    EXPECT_EQ(lib().getCatSize(4), 0);
    EXPECT_TRUE(box.questions().isEmpty());
}

// A library file loaded into the library in use (Import, Load or a drop) keeps the names the
// musician gave: the file's name is taken only for a category the musician has not named (its
// name empty or its default), whether the file holds the default names or names of its own. Its
// programs go into the categories as they stand.
TEST_F(Import, LibraryFilesKeepTheMusiciansCategoryNames)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("names"));
    // A friend's libraries: one with the default names, one with names of its own.
    Library_Class plain;
    QByteArray a = record("Friend A", 1, 2);
    ASSERT_TRUE(plain.AddItem(a, 1));
    Library_Class named;
    QByteArray b = record("Friend B", 1, 3);
    ASSERT_TRUE(named.AddItem(b, 1));
    for (int n = 1; n < Library_Class::Categories; ++n)
        named.Cat_Label[n] = QStringLiteral("Theirs %1").arg(n);
    const QString plainFile = fileIn(dir, QStringLiteral("plain.rir5_lib"), plain.file_LibCollect());
    const QString namedFile = fileIn(dir, QStringLiteral("named.rir5_lib"), named.file_LibCollect());

    enum Loader { Load, Import, Drop };
    const struct
    {
        const char *what;
        Loader loader;
        QString path;
        QStringList names; // then of categories 1, 2, 16, 17, 20, 30
    } cases[] = {
        {"imported, default names", Import, plainFile, {"My Pads", "Lead", "Drones", "", "Loops", ""}},
        {"imported, names of its own", Import, namedFile,
         {"My Pads", "Theirs 2", "Drones", "Theirs 17", "Loops", "Theirs 30"}},
        {"loaded, names of its own", Load, namedFile,
         {"My Pads", "Theirs 2", "Drones", "Theirs 17", "Loops", "Theirs 30"}},
        {"dropped, names of its own", Drop, namedFile,
         {"My Pads", "Theirs 2", "Drones", "Theirs 17", "Loops", "Theirs 30"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        NewLibrary_Module::resetLibrary();
        add("Mine", 1);
        lib().Cat_Label[1] = QStringLiteral("My Pads"); // a fixed name renamed
        lib().Cat_Label[16] = QStringLiteral("Drones"); // categories with no name, named
        lib().Cat_Label[20] = QStringLiteral("Loops");
        box.clear();
        box.push(QuestionBox::Ok); // a sort question, should one be asked, is answered
        switch (c.loader) {
        case Load:
            dialogs.push(c.path);
            EXPECT_TRUE(LibraryImport::Load_LibraryPrg_As());
            break;
        case Import:
            dialogs.push(c.path);
            EXPECT_TRUE(LibraryImport::Load_LibraryPrg_Import_As());
            break;
        case Drop:
            LibraryImport::Drop_File_toLib(c.path);
            break;
        }
        EXPECT_EQ(names(1).size(), 2);
        EXPECT_EQ(names(1).first(), QStringLiteral("Mine"));
        const QStringList now = {lib().Cat_Label[1], lib().Cat_Label[2], lib().Cat_Label[16], lib().Cat_Label[17],
                                 lib().Cat_Label[20], lib().Cat_Label[30]};
        EXPECT_EQ(now.join(u'|').toStdString(), c.names.join(u'|').toStdString());
        EXPECT_EQ(lib().Cat_Label[0], QStringLiteral("- Not Assigned -"));
        EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(u'|').toStdString();
    }
}

TEST_F(Import, DialogsAndDroppedFiles)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("import"));
    const auto file = [&](const QString &name, const QByteArray &bytes) { return fileIn(dir, name, bytes); };
    const QString single = file(QStringLiteral("one.syx"), dump(record("Single", 6)));
    const QString small = file(QStringLiteral("small.syx"), QByteArray(999, '\xF0'));

    dialogs.push(small);
    EXPECT_TRUE(LibraryImport::Load_LibraryPrg_Import_As());
    dialogs.push(single);
    EXPECT_TRUE(LibraryImport::Load_LibraryPrg_Import_As());
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Load RIR-5 Programs"));
    EXPECT_EQ(dialogs.shown().first().filter,
              T5FileType::join({&T5_FileTypes::RawSysex(), &T5_FileTypes::T5_SingleProgram(),
                                &T5_FileTypes::T5_ProgramBank(), &T5_FileTypes::T5_Library()}));
    EXPECT_EQ(names(6), QStringList{"Single"});
    EXPECT_TRUE(box.questions().isEmpty()); // Import adds a single dump unasked

    // Load tries SysEx first: asked; "&Cancel" ends it, "&NO" adds to the current category.
    lib().Current_Cat = 2;
    dialogs.push(single);
    box.push(QuestionBox::Cancel);
    EXPECT_FALSE(LibraryImport::Load_LibraryPrg_As());
    EXPECT_EQ(dialogs.shown().last().filter, T5_FileTypes::T5_Library().filter());
    EXPECT_EQ(lib().getCatSize(6), 1);
    dialogs.push(single);
    box.push(QuestionBox::No);
    EXPECT_TRUE(LibraryImport::Load_LibraryPrg_As());
    EXPECT_EQ(names(2), QStringList{"Single"});

    LibraryImport::Drop_File_toLib(single);
    LibraryImport::Drop_File_toLib(small);
    LibraryImport::Drop_File_toLib(QString());
    EXPECT_EQ(lib().getCatSize(6), 2);

    // The main window's "Load Sysex File" into the library reaches the same import.
    LibraryServices::install();
    box.push(QuestionBox::Ok);
    ZUV_FileL_Module::LoadSysexFileToLibrary(bankFile());
    EXPECT_EQ(lib().getCatSize(15), 1);
}

// A file the user chose (in the Load or Import dialog, or dropped on the library) that gives the
// library nothing is told once, in plain words: why, and that nothing was loaded. The library
// stays as it was.
TEST_F(Import, EachRefusedFileIsToldOnceWithWhy)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("refused"));
    const auto file = [&](const QString &name, const QByteArray &bytes) { return fileIn(dir, name, bytes); };
    QByteArray farCategory = record("Far", 3);
    farCategory[179] = char(31);
    const QByteArray kept = record("Kept", 2);
    const QString libraryWithCategory31 =
        file(QStringLiteral("far.rir5_lib"), Library_Class::openMarker() + kept + farCategory + Library_Class::closeMarker());
    const QString libraryWithoutProgram =
        file(QStringLiteral("empty.rir5_lib"), Library_Class::openMarker() + QByteArray(2000, 'x'));
    const QString text = file(QStringLiteral("notes.syx"), QByteArray(5000, 'n'));
    const QString tiny = file(QStringLiteral("tiny.syx"), QByteArray(300, '\xF0'));

    enum Loader { Load, Import, Drop };
    struct Case
    {
        Loader loader;
        QString path;
        QString why; // a part of the message
    };
    const Case cases[] = {
        {Load, libraryWithCategory31, QStringLiteral("category 31")},
        {Import, libraryWithCategory31, QStringLiteral("category 31")},
        {Drop, libraryWithCategory31, QStringLiteral("category 31")},
        {Load, libraryWithoutProgram, QStringLiteral("no whole program")},
        {Import, libraryWithoutProgram, QStringLiteral("no whole program")},
        {Load, text, QStringLiteral("no RIR-5 program")},
        {Import, text, QStringLiteral("no RIR-5 program")},
        {Drop, text, QStringLiteral("no RIR-5 program")},
        {Load, tiny, QStringLiteral("too short")},
        {Import, tiny, QStringLiteral("too short")},
        {Drop, tiny, QStringLiteral("too short")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("loader %1, %2").arg(int(c.loader)).arg(QFileInfo(c.path).fileName()).toStdString());
        NewLibrary_Module::resetLibrary();
        add("Before", 5);
        box.clear();
        box.push(QuestionBox::Ok); // a sort question, should one be asked, is answered
        switch (c.loader) {
        case Load:
            dialogs.push(c.path);
            LibraryImport::Load_LibraryPrg_As();
            break;
        case Import:
            dialogs.push(c.path);
            LibraryImport::Load_LibraryPrg_Import_As();
            break;
        case Drop:
            LibraryImport::Drop_File_toLib(c.path);
            break;
        }
        ASSERT_EQ(box.notices().size(), 1) << box.notices().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(box.notices().first().contains(c.why)) << box.notices().first().toStdString();
        EXPECT_TRUE(box.notices().first().contains(QStringLiteral("nothing was loaded"))) << box.notices().first().toStdString();
        EXPECT_EQ(names(5), QStringList{"Before"});
        EXPECT_EQ(lib().getCatSize(2), 0);
    }

    // A cancelled dialog and a cancelled sort question are the user's own: nothing is said.
    box.clear();
    dialogs.push(QString());
    LibraryImport::Load_LibraryPrg_As();
    dialogs.push(QString());
    LibraryImport::Load_LibraryPrg_Import_As();
    dialogs.push(file(QStringLiteral("one.syx"), dump(record("Single", 6)) + dump(record("Two", 6))));
    box.push(QuestionBox::Cancel);
    LibraryImport::Load_LibraryPrg_As();
    EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(QStringLiteral(" | ")).toStdString();
}
