#pragma once
// Shared set-up of the library tests: a fresh empty store, every hook at its default, a
// scripted question box and file dialogs, sent SysEx recorded, and records made to order.
#include "../sysex/SysexFixture.h"
#include "core/ProgramLayout.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"

class LibraryFixture : public SysexFixture
{
protected:
    void SetUp() override
    {
        SysexFixture::SetUp();
        LibraryHooks::resetAll();
        NewLibrary_Module::resetLibrary();
    }
    void TearDown() override
    {
        LibraryHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        SysexFixture::TearDown();
    }
    static Library_Class &lib() { return NewLibrary_Module::PLIB(); }
    // A record named `name` (blank-padded) in `category`, its other bytes from the seed.
    static QByteArray record(const QByteArray &name, int category, quint32 seed = 1)
    {
        QByteArray r = randomRecord(seed);
        r.replace(ProgramLayout::NameStart, ProgramLayout::NameLength, name.leftJustified(ProgramLayout::NameLength, ' ', true));
        r[ProgramLayout::Category] = char(category);
        return r;
    }
    static void add(const QByteArray &name, int category, quint32 seed = 1)
    {
        QByteArray r = record(name, category, seed);
        ASSERT_TRUE(lib().AddItem(r, category));
    }
    static QStringList names(int category)
    {
        QStringList out;
        for (qint64 i = 0; i < lib().getCatSize(category); ++i)
            out << lib().get_Name(category, i).trimmed();
        return out;
    }
};
