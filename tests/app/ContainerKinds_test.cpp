// Every kind of container the editor reads, cut short or with a piece shorter than a record
// before its closing marker: the whole records it holds still arrive, the user is told what
// was loaded, and a store read so is kept beside as ".bad" before the next quit writes it.
#include "../sysex/SysexFixture.h"

#include "core/App.h"
#include "library/LibraryHooks.h"
#include "library/LibraryImport.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "support/TestSupport.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/NewRejModule.h"
#include "sysex/ZUV_FileL_Module.h"
#include "templates/TemplateStoreFile.h"

#include <QFile>
#include <functional>
#include <string_view>

namespace {

namespace Z = ZUV_FileL_Module;

constexpr qsizetype kProgram = 4096;
constexpr qsizetype kBank = 65536;

QByteArray bankOf(quint32 seed)
{
    QByteArray b;
    for (quint32 p = 0; p < 16; ++p) {
        QByteArray r(kProgram, char('a' + (seed + p) % 26));
        r[179] = char(p);
        b += r;
    }
    return b;
}

// One container kind: how its records and markers look, and how the editor reads it. `load`
// reads the bytes (from the data folder for a store, through its dialog for a user file) and
// gives the records that arrived.
struct Kind
{
    const char *name;
    qsizetype record;
    QByteArray open;
    QByteArray close;
    QByteArray trailer;           // what the writer puts behind the closing marker
    QString unit;                 // as the message counts the records
    QString store;                // the store's file name; empty for a user's file
    std::function<QList<QByteArray>(const QString &path)> load;
    bool knownUnclosed = true;    // without its closing marker it can still be told from others
};

// How the file was damaged: whole (the writer's own), cut off, or a short piece before the
// closing marker.
struct Shape
{
    const char *name;
    qsizetype cutInto = -1;    // ≥ 0: no closing marker, this many bytes of a third record
    qsizetype leftover = 0;    // bytes before the closing marker
};

class ContainerKinds : public SysexFixture
{
protected:
    static void SetUpTestSuite()
    {
        SysexFixture::SetUpTestSuite();
        // A data folder of this program's own: the stores here are written and read freely.
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("container-kinds")).toLocal8Bit());
    }
    void SetUp() override
    {
        SysexFixture::SetUp();
        LibraryHooks::resetAll();
        PhantomHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        Services::tellUser = [](const QString &text) { ZZZZZ::Notice(text); };
        files = TestSupport::makeTempDir(QStringLiteral("container-files"));
    }
    void TearDown() override
    {
        LibraryHooks::resetAll();
        PhantomHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        SysexFixture::TearDown();
    }
    static QString dataFile(const QString &name) { return NewRejModule::PREFER_FOLDER() + name; }

    QList<Kind> kinds()
    {
        const QByteArray libOpen = Z::openMarker(Z::TagLibrary), libClose = Z::closeMarker(Z::TagLibrary);
        const QByteArray seqOpen = Z::openMarker(Z::TagSeqTemplates), seqClose = Z::closeMarker(Z::TagSeqTemplates);
        const QByteArray fltOpen = Z::openMarker(Z::TagFltTemplates), fltClose = Z::closeMarker(Z::TagFltTemplates);
        Library_Class probe;
        const QByteArray names = probe.cat_getCategories();
        auto libraryItems = [] {
            QList<QByteArray> items;
            for (int c = 0; c < Library_Class::Categories; ++c) {
                for (qint64 i = 0; i < lib().getCatSize(c); ++i)
                    items << lib().getItem(i, c);
            }
            return items;
        };
        auto templates = [](std::function<void(const QByteArray &)> &hook, const std::function<void()> &run) {
            QList<QByteArray> got;
            hook = [&got](const QByteArray &r) { got << r; };
            run();
            hook = [](const QByteArray &) {};
            return got;
        };
        auto phantomBanks = [] { return FileH::PhC().DATA; };
        return {
            {"library file", kProgram, libOpen, libClose, names, "programs", {},
             [libraryItems](const QString &path) {
                 LibraryImport::Import_Data(TestSupport::readFile(path));
                 return libraryItems();
             }},
            {"library store", kProgram, libOpen, libClose, names, "programs", Library_Class::AutoSaveName(),
             [libraryItems](const QString &) {
                 NewLibrary_Module::makeLibrary();
                 return libraryItems();
             }},
            {"snapshot file", kProgram, libOpen, libClose, {}, "snapshots", {},
             [this, templates](const QString &path) {
                 return templates(SysexHooks::addSnapshot, [this, &path] {
                     dialogs.push(path);
                     File_Manager::Load_Snap_Shots();
                 });
             }},
            {"sequencer template store", kProgram, seqOpen, seqClose, {}, "templates",
             QString::fromLatin1(TemplateStoreFile::SequencerStoreName),
             [templates](const QString &) {
                 return templates(SysexHooks::addSequencerTemplate, [] {
                     TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::SequencerStoreName),
                                             [](const QByteArray &d) { return Z::Load_Sequencer_Templates(d); });
                 });
             }},
            {"filter template store", kProgram, fltOpen, fltClose, {}, "templates",
             QString::fromLatin1(TemplateStoreFile::FilterStoreName),
             [templates](const QString &) {
                 return templates(SysexHooks::addFilterTemplate, [] {
                     TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::FilterStoreName),
                                             [](const QByteArray &d) { return Z::Load_Flt_Templates(d); });
                 });
             }},
            {"sequencer template file", kProgram, seqOpen, seqClose, {}, "templates", {},
             [this, templates](const QString &path) {
                 return templates(SysexHooks::addSequencerTemplate, [this, &path] {
                     dialogs.push(path);
                     Files_Module::F_LOAD(Files_Module::KindSeqTemplates, QString(), 0, 0);
                 });
             }},
            {"filter template file", kProgram, fltOpen, fltClose, {}, "templates", {},
             [this, templates](const QString &path) {
                 return templates(SysexHooks::addFilterTemplate, [this, &path] {
                     dialogs.push(path);
                     Files_Module::F_LOAD(Files_Module::KindFltTemplates, QString(), 0, 0);
                 });
             }},
            {"phantom store", kBank, {}, PhantomClass::EndMarker, "ONE\r\nTWO\r\n", "banks", QStringLiteral("rir5phantombanks.dat"),
             [phantomBanks](const QString &) {
                 FileH::makePhC();
                 return phantomBanks();
             }},
            // A collection file has no opening marker: without "endofbanks" it is no collection.
            {"bank collection file", kBank, {}, PhantomClass::EndMarker, "ONE\r\nTWO\r\n", "banks", {},
             [this, phantomBanks](const QString &path) {
                 FileH::makePhC();
                 FileH::PhC().ACTIVE = true;
                 dialogs.push(path);
                 FileH::PhC().menu_FileLoadBankCollectionFile();
                 return phantomBanks();
             },
             false},
        };
    }

    static Library_Class &lib() { return NewLibrary_Module::PLIB(); }
    QString files;
};

} // namespace

TEST_F(ContainerKinds, CutShortOrWithAShortPieceTheWholeRecordsArriveAndAreTold)
{
    const Shape shapes[] = {
        {"whole"},
        {"cut inside a record", 1000},
        {"whole records and no marker", 0},
        {"leftover of 100 bytes", -1, 100},
        {"leftover of 3681 bytes", -1, 3681},
        {"leftover of 3682 bytes", -1, 3682},
        {"leftover of 4000 bytes", -1, 4000},
    };
    for (const Kind &kind : kinds()) {
        const QList<QByteArray> records = kind.record == kBank
            ? QList<QByteArray>{bankOf(1), bankOf(2), bankOf(3)}
            : QList<QByteArray>{randomRecord(1), randomRecord(2), randomRecord(3)};
        for (const Shape &shape : shapes) {
            SCOPED_TRACE(std::string(kind.name) + ", " + shape.name);
            QByteArray content = kind.open + records[0] + records[1];
            if (shape.cutInto >= 0)
                content += records[2].left(shape.cutInto);
            else
                content += QByteArray(shape.leftover, 'x') + kind.close + kind.trailer;
            const QString path = kind.store.isEmpty() ? files + QStringLiteral("/file") : dataFile(kind.store);
            QFile::remove(dataFile(kind.store) + QStringLiteral(".bad"));
            ASSERT_TRUE(TestSupport::writeFile(path, content));
            box.clear();
            NewLibrary_Module::resetLibrary();

            const QList<QByteArray> got = kind.load(path);

            if (shape.cutInto >= 0 && !kind.knownUnclosed) {
                EXPECT_EQ(got.size(), 1); // the collection as it was
                EXPECT_EQ(box.notices(), QStringList{"This file is not a bank collection; nothing was loaded."});
                continue;
            }
            EXPECT_EQ(got.size(), 2);
            EXPECT_TRUE(got.size() == 2 && got[0] == records[0] && got[1] == records[1]);
            const bool whole = shape.cutInto < 0 && shape.leftover == 0;
            if (whole) {
                EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join('\n').toStdString();
            } else {
                EXPECT_EQ(box.notices().size(), 1);
                const QString told = box.notices().value(0);
                // The library cannot tell bytes put into its last program from what is left of a
                // program cut short behind it: that program is loaded, said to be maybe not whole.
                const bool library = std::string_view(kind.name).starts_with("library") && shape.cutInto < 0;
                // The program is named as the library shows it: its name, and its category (2).
                const QString second = QStringLiteral("\"%1\" in Lead").arg(QString::fromLatin1(records[1].mid(159, 20)));
                const QString loaded = library
                    ? QStringLiteral("the one program surely whole is loaded, and %1 too, though it may hold those bytes").arg(second)
                    : QStringLiteral("the 2 whole %1 it holds are loaded").arg(kind.unit);
                EXPECT_TRUE(told.contains(loaded)) << told.toStdString();
                const QString damage = shape.cutInto >= 0 ? QStringLiteral("it ends without its closing marker")
                    : library ? QStringLiteral("%1 bytes stand behind %2 (its last program) that belong to no whole program")
                                    .arg(QString::number(shape.leftover), second)
                              : QStringLiteral("a piece of %1 bytes before its closing marker").arg(shape.leftover);
                EXPECT_TRUE(told.contains(damage)) << told.toStdString();
            }
            if (!kind.store.isEmpty()) {
                EXPECT_EQ(TestSupport::readFile(dataFile(kind.store) + QStringLiteral(".bad")), whole ? QByteArray() : content);
            }
            QFile::remove(path);
        }
    }
}
