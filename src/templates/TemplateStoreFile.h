#pragma once
// The template stores' files in the data folder ("rir5seqlib.ini", "rir5fltlib.ini"): one
// tagged container of whole records, 26 + 4096 N bytes. A file that is not exactly the
// container of the records loaded from it (cut short, of another size) is kept beside as
// "<name>.bad" (or the next free "<name>.bad-2", …) and the user told (once per run for the
// same content) how many whole records still loaded.
#include "sysex/ZUV_FileL_Module.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace TemplateStoreFile {

inline constexpr char SequencerStoreName[] = "rir5seqlib.ini";
inline constexpr char FilterStoreName[] = "rir5fltlib.ini";
// Shorter contents hold no template and load nothing.
inline constexpr int MinimumLoad = 100;
inline constexpr int MarkersSize = 26;

// Reads the store and hands its content to `load` when it is long enough to hold a template;
// a damaged store is kept as "<name>.bad" (or the next free name) and told with what `load`
// took from it.
void load(const QString &fileName, const std::function<ZUV_FileL_Module::Loaded(const QByteArray &)> &load);

// Writes the content through the save helper; false (told unless tellUser is false) on failure.
bool save(const QString &fileName, const QByteArray &content, bool tellUser = true);

} // namespace TemplateStoreFile
