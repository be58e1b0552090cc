/*
 * Owns the single phantom collection and passes file loading and dialogs on to the shared helpers.
 */
#include "phantom/FileH.h"

#include "sysex/FileDialogs.h"
#include "sysex/File_Manager.h"
#include "core/ZZZZZ.h"

#include <memory>

namespace FileH {

namespace {
std::unique_ptr<PhantomClass> g_phc;
}

PhantomClass &PhC()
{
    // Made on demand without running Constructor(), so such a collection has no banks loaded.
    if (!g_phc)
        g_phc = std::make_unique<PhantomClass>();
    return *g_phc;
}

void makePhC()
{
    // Destroys any earlier collection, so references taken from PhC() before this no longer hold.
    g_phc = std::make_unique<PhantomClass>();
    g_phc->Constructor();
}

QByteArray Load_Binary_File(const QString &path, bool *failed)
{
    return ZZZZZ::Open_File(path, failed);
}

QString Dialog_Load(const QString &title, const QString &filter, const QString &suggestedName)
{
    FileDialogs *dialogs = FileDialogsHost::get();
    if (!dialogs)
        return QString();
    return dialogs->openFile(title, filter, File_Manager::checkFileName(suggestedName));
}

QString Dialog_Save(const QString &title, const QString &filter, const QString &suggestedName)
{
    return File_Manager::askSavePath(title, filter, suggestedName, File_Manager::firstExtension(filter));
}

} // namespace FileH

PhantomList::~PhantomList()
{
    // Clears the collection's pointers to this list before they dangle.
    FileH::PhC().unbind(this);
}
