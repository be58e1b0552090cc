#pragma once
// Data files held whole in memory: tagged containers and template files, the all-data image
// and the factory data, SysEx files split into messages, single-program files, and snapshot
// files. Nothing here opens a file dialog.
#include <QByteArray>
#include <QList>
#include <QString>

namespace ZUV_FileL_Module {

// ---- Tagged containers ----------------------------------------------------------------------
inline constexpr char TagData[] = "rir-5   Data";
inline constexpr char TagLibrary[] = "rir-5   Libr";
inline constexpr char TagSeqTemplates[] = "rir-5SeqTmpl";
inline constexpr char TagDuro5SeqTemplates[] = "DURO5SeqTmpl";
inline constexpr char TagArpTemplates[] = "rir-5ArpTmpl";
inline constexpr char TagFltTemplates[] = "rir-5FltTmpl";
QByteArray openMarker(const char *tag);   // tag + ">"
QByteArray closeMarker(const char *tag);  // "<" + tag

// The bytes strictly between the first `open` marker and the first `close` marker found from
// (1-based) position 15 on; empty when either is missing or the close marker comes first.
QByteArray GET_DATA_FROM_FILE(const QByteArray &open, const QByteArray &close, const QByteArray &data);
// The first container with `tag`: its payload is whole 4096-byte records. A close marker ends
// it where it stands at a record boundary (open marker + 13 + k × 4096), so a record that
// happens to hold the marker (a program named "<rir-5   Libr") stays whole. Failing that, the
// first close marker behind the last whole record ends it and the piece shorter than a record
// before it is dropped; with no close marker at all the container was cut short and every
// whole record up to the end of the data counts.
struct Container
{
    bool found = false;     // the open marker is there
    bool closed = false;    // a close marker ends it
    QByteArray payload;     // whole records only
    qsizetype end = -1;     // index just after the close marker (the data's size when not closed)
    qsizetype dropped = 0;  // bytes after the last whole record that are no record
    qsizetype start = -1;   // where the payload lies in the data: start .. start + length
    qsizetype length = 0;
    // Closed right behind its last whole record, as the writers leave it.
    bool whole() const { return found && closed && dropped == 0; }
    qsizetype records() const;
};
Container findContainer(const char *tag, const QByteArray &data);
// findContainer without the payload copied out (it is left empty): for a reader of a large
// container that takes its records straight from `data` by start and length.
Container locateContainer(const char *tag, const QByteArray &data);
// What is wrong with a container that is not whole, as a clause for a message ("it ends
// without its closing marker", "a piece of 100 bytes before its closing marker is no whole
// record", `record` naming what the records hold); empty for a whole container.
QString damageOf(const Container &c, const QString &record = QStringLiteral("record"));
// What was loaded, as a clause: "the 2 whole programs it holds are loaded", "the one whole
// program it holds is loaded", "no whole program could be read from it".
QString wholeRecordsLoaded(qsizetype n, const QString &singular, const QString &plural);
// The payload of the first container with `tag` (empty when there is none).
QByteArray containerPayload(const char *tag, const QByteArray &data);
// A whole container: open marker, payload, close marker.
QByteArray makeContainer(const char *tag, const QByteArray &payload);

// ---- Template files ---------------------------------------------------------------------------
QByteArray Save_Sequencer_Templates();
QByteArray Save_Arp_Templates();
QByteArray Save_Flt_Templates();
inline constexpr int KindOwnLayout = 90;
inline constexpr int KindDuro5 = 53;
// What a template loader took: the templates added and, for a container that is not whole,
// what is wrong with it (empty for a whole one or none).
struct Loaded
{
    qsizetype records = 0;
    QString damage;
};
Loaded Load_Sequencer_Templates(const QByteArray &data);
qsizetype Load_Sequencer_Templates_Data(const QByteArray &payload, int kind);
Loaded Load_Flt_Templates(const QByteArray &data);
qsizetype Load_Flt_Templates_Data(const QByteArray &payload);

// ---- All-data image and factory data ------------------------------------------------------------
inline constexpr qint64 BankBytes = 65536;
inline constexpr qint64 HalfImageBytes = 1048576;
inline constexpr qint64 ImageBytes = 2097152;
QByteArray Format_USER();     // banks 0..15, 1,048,576 bytes
QByteArray Format_FACTORY();  // banks 16..31
// Writes the bank memory as "RIR5_all_data.dat" in the data folder; false on failure, which is
// told to the user unless `tellUser` is false (the quit sequence names failed stores itself).
bool PreSave_ALL(bool tellUser = true);
// Fills banks 0..31 from a 2,097,152-byte image, else from the factory data taken twice. Any
// slot that does not get a whole record holds the blank program.
void PreLoad_ALL(const QByteArray &data);
QByteArray RIR_5_DATA_FACTORY();
QByteArray GET_BANK_DATA(int bank, const QByteArray &data);
// An all-banks data file: a raw image, or a whole "rir-5   Data" container of 32 or 16 banks,
// goes to the bank loader with the file's path; anything else loads nothing and is told.
void Load_Synth_All(const QByteArray &data, const QString &path);
// Tells that the file at `path` is not a whole all-data file and nothing was loaded.
void tellNotAllData(const QString &path);

// ---- SysEx files ------------------------------------------------------------------------------
extern QList<QByteArray> SysexCol;   // messages of the last split file, in file order
extern QString FILEMANFileName;      // path of the last dialog by file kind
extern QString FILEMANDialogTitle;
// Splits a file into F0..F7 messages into SysexCol. Every F0 starts a new message, so an
// unterminated message loses only itself, never the one after it. Returns the count.
int SortSysexFile(const QByteArray &data);
// 512 program dumps, banks 0..31 × programs 0..15: 2,403,840 bytes.
QByteArray SaveAllBanksasSysexFile();
// Program dumps (4695 bytes, bank ≤ 31, program ≤ 15) of a SysEx file to the bank loader;
// "No RIR-5 Programs Data found in this file!" when there is none.
void LoadSysexFileToBanks(const QByteArray &data);
// Hands the file to the library's import.
void LoadSysexFileToLibrary(const QByteArray &data);
// A bare 4096-byte record, or the first dump in the file, becomes the edit program and is sent.
// Returns true when a program was loaded.
bool Load_Program_Single_File(const QByteArray &data);
void OSUPDATER();

// ---- Snapshot files ---------------------------------------------------------------------------
// Adds every whole record of the file's "rir-5   Libr" container as a snapshot; a damaged
// container is told with what was added. True when a snapshot was added.
bool Load_Snap_File(const QByteArray &data);

} // namespace ZUV_FileL_Module
