/*
 * Plugs the library into the function slots of Services and SysexHooks, so that code below it can
 * reach the store without including its headers. Each lambda that needs the store calls PLIB()
 * when it runs, not when it is installed, so connecting the slots does not itself touch the
 * library.
 */
#include "library/LibraryServices.h"

#include "core/Services.h"
#include "library/LibraryImport.h"
#include "library/drag_Class_Prg.h"
#include "library/LibraryOps.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/QSnapShots.h"
#include "sysex/SysexHooks.h"

namespace LibraryServices {

void install()
{
    using NewLibrary_Module::PLIB;
    Services::makeDragController = [] { Miscellenous::makeDragController(); };
    Services::makeLibrary = [] { NewLibrary_Module::makeLibrary(); };
    Services::saveLibrary = [] { return PLIB().PreSave_Lib(); };
    // Cat_Label is a plain array of 31 names with no bounds check of its own, so the number is
    // tested before it is used as an index.
    Services::categoryName = [](int category) {
        return Library_Class::validCategory(category) ? PLIB().Cat_Label[category] : QString();
    };
    SysexHooks::copyToLibraryBuffer = [](const QByteArray &record) {
        QVL_PROGRAM program;
        program.SetData(record);
        PLIB().copy_Add_OneProgram(program, true);
    };
    SysexHooks::addToLibrary = [](const QByteArray &record, int category) {
        LibraryOps::fun_Add_Program(record, category);
    };
    SysexHooks::librarySysexImport = [](const QByteArray &data, const QString &) {
        LibraryImport::Import_Data(data);
    };
    // The snapshot file's writer and reader, and the paste of the copy buffer, use the list.
    SysexHooks::snapshots = [] { return QSnapShots::records(); };
    // A record that SetData refuses adds no snapshot.
    SysexHooks::addSnapshot = [](const QByteArray &record) {
        QVL_PROGRAM program;
        if (program.SetData(record))
            QSnapShots::AddSnapShot(program);
    };
}

} // namespace LibraryServices
