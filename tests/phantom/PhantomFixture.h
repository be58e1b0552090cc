#pragma once
// Shared set-up of the phantom tests: a fresh collection bound to two fake lists that behave
// like the views (a bank selection change shows the bank), the library's buffers empty, the
// question box and file dialogs scripted.
#include "../sysex/SysexFixture.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "phantom/PhantomList.h"
#include "sysex/NewRejModule.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <functional>

// A list of text rows with a selection; a change of the selected row runs `onChange` at once.
class FakeList : public PhantomList
{
public:
    void DeleteAllRows() override
    {
        rows.clear();
        setSelection({});
    }
    void AddRow(const QString &first) override { rows.append(QStringList{first, QString(), QString()}); }
    int RowCount() const override { return int(rows.size()); }
    QString Cell(int row, int column) const override { return rows.value(row).value(column); }
    void SetCell(int row, int column, const QString &text) override
    {
        if (row >= 0 && row < rows.size() && column >= 0 && column < 3)
            rows[row][column] = text;
    }
    int ListIndex() const override
    {
        for (int r = 0; r < rows.size(); ++r)
            if (selected.contains(r))
                return r;
        return -1;
    }
    void SetListIndex(int row) override
    {
        setSelection(row >= 0 && row < rows.size() ? QSet<int>{row} : QSet<int>{});
    }
    bool Selected(int row) const override { return selected.contains(row); }
    void SetSelected(int row, bool on) override
    {
        QSet<int> next = selected;
        if (on && row >= 0 && row < rows.size())
            next.insert(row);
        else
            next.remove(row);
        setSelection(next);
    }
    // A user's selection of several rows.
    void select(const QList<int> &list) { setSelection(QSet<int>(list.cbegin(), list.cend())); }

    QList<QStringList> rows;
    QSet<int> selected;
    std::function<void()> onChange;

private:
    void setSelection(const QSet<int> &next)
    {
        const int before = ListIndex();
        selected = next;
        if (ListIndex() != before && onChange)
            onChange();
    }
};

class PhantomFixture : public SysexFixture
{
protected:
    void SetUp() override
    {
        SysexFixture::SetUp();
        // The collection's store lives in a data folder of this test process: a quit of another
        // test program writes every store of the shared test home, this one's too.
        static const QByteArray home = TestSupport::makeTempDir(QStringLiteral("phantom-store")).toLocal8Bit();
        qputenv("XDG_CONFIG_HOME", home);
        QDir().mkpath(NewRejModule::PREFER_FOLDER());
        PhantomHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        QFile::remove(storePath());
        QFile::remove(storePath() + QStringLiteral(".bad"));
        FileH::makePhC();
        bankList.onChange = [] { FileH::PhC().Select_Bank(); };
        // As the views do: the program row chosen is the collection's program (not while the
        // list is being refilled).
        progList.onChange = [this] {
            if (progList.RowCount() > 0)
                FileH::PhC().phan_PROG = progList.ListIndex();
        };
        phc().ACTIVE = true;
    }
    void TearDown() override
    {
        QFile::remove(storePath());
        QFile::remove(storePath() + QStringLiteral(".bad"));
        PhantomHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        SysexFixture::TearDown();
    }
    static PhantomClass &phc() { return FileH::PhC(); }
    static QString storePath() { return FileH::PhC().Path_PhantomData(); }
    void bind() { phc().populate(&bankList, &progList); }

    // A bank of 16 random programs named `prefix` + slot number.
    static QByteArray bank(quint32 seed, const QByteArray &prefix = "P")
    {
        QByteArray b;
        for (int s = 0; s < 16; ++s) {
            QByteArray r = randomRecord(seed * 100 + quint32(s));
            r.replace(159, 20, (prefix + QByteArray::number(s)).leftJustified(20, ' '));
            r[179] = char(s % 16);
            b += r;
        }
        return b;
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString tempPath(const QString &name)
    {
        static const QString dir = TestSupport::makeTempDir(QStringLiteral("phantom"));
        return dir + QLatin1Char('/') + name;
    }

    FakeList bankList;
    FakeList progList;
};
