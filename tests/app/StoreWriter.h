#pragma once
// The editor's own save code, driven for the store kill test (StoreKill_test.cpp): every store
// of the data folder and one user file through each Save As path, with a content that depends
// on a generation number only, and the start's loading of every store. The data folder is the
// editor's under XDG_CONFIG_HOME; the user files go to "user" beside it.
//
// The test runs it in a process of its own (store_writer, StoreWriterMain.cpp) that it kills,
// and in its own process for the exact bytes of a generation.
#include <QString>
#include <QStringList>

namespace StoreWriter {

// Once per process: the file dialogs and question box that answer for the user, the hooks as
// the application wires them.
void setUp();

// Every store, then every user file, of generation g, in the order the quit writes the stores.
void writeGeneration(int g);

struct StartReport
{
    QStringList notices; // what the start told the user
    QStringList entries; // the data folder's entries once the stores were read
};
// Reads every store as the editor's start and the windows that read one do, then writes what
// was loaded into the data folder of `resaveHome` (each store through its own writer).
StartReport start(const QString &resaveHome);

} // namespace StoreWriter
