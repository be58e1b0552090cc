#pragma once
// State the whole editor shares without an owner object: the bank memory (32 instrument banks
// of 16 programs plus the generator's scratch row), the edit program, the bank and program
// labels, and the flags and buffers used across windows.
#include "core/QVL_PROGRAM.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QPainter;

namespace Declaration_Module {

inline constexpr int BankRows = 33;       // 0..15 user, 16..31 factory, 32 generator scratch
inline constexpr int InstrumentBanks = 32;
inline constexpr int UserBanks = 16;
inline constexpr int BankSlots = 16;
inline constexpr int ScratchBank = 32;
inline constexpr qint64 BankBytes = qint64(BankSlots) * QVL_PROGRAM::Size;      // 65,536
inline constexpr qint64 ProgAllCount = qint64(InstrumentBanks) * BankBytes;     // 2,097,152

// The edit program: shown on the panel and sent as the instrument's edit buffer. Never replaced.
extern QVL_PROGRAM EVL_EDIT;

// Bank memory slot (bank 0..32, slot 0..15). Every slot holds an initialised program from
// process start on. An index outside the table gives a throw-away blank program, so a read
// is always safe and a write there is lost.
QVL_PROGRAM &RA5_PROG(int bank, int slot);
bool isValidSlot(int bank, int slot);
// Fills rows 0..32 with blank programs (done once at start, before MIDI starts).
void InitBankMemory();
// Fills rows 0..31 from a 2,097,152-byte all-data block; refuses any other size.
bool FillFromAllData(const QByteArray &allData);
// Fills rows 0..15 and 16..31 each from a 1,048,576-byte factory payload.
bool FillFromFactory(const QByteArray &factoryPayload);
// The one loader of the bank memory at start: a whole all-data block is taken byte for byte,
// anything else falls back to the factory banks taken twice (ZUV_FileL_Module::PreLoad_ALL).
void FillBankMemory(const QByteArray &allData);
// Rows 0..31 as one 2,097,152-byte block (the all-data store).
QByteArray AllBankBytes();
// True once rows 0..31 were loaded from the store or the factory data.
extern bool BankMemoryLoaded;
// Writes rows 0..31 as the all-data store of the data folder (through DataStore, program by
// program: nothing is written when the store already holds them).
// Writes nothing and answers true while the bank memory was never loaded; writes nothing and
// answers false while the store is kept unread (DataStore), so the quit can tell the user the
// banks are not saved.
bool SaveAllData();

// Labels: "USER 1".."USER G", "FACTORY 1".."FACTORY G"; "U-1".."F-G"; "U-1 01".
QString FormatBank(qint64 bank);
QString FormatBankSmall(qint64 bank);
QString FormatPrg(qint64 bank, qint64 program);

QString Data_All_File_Name();              // "RIR5_all_data.dat"
QByteArray AssertString(const QByteArray &text, int n);
qint64 AssertSize(qint64 value, qint64 lower, qint64 upper);
// Applies a category chosen in the category pop-up: "RN" to the rename dialog, "WR" to both
// panes of the write dialog (through Services hooks), "BN" to the bank program at
// (bank, program), which is then written to the instrument's slot. Other modes do nothing.
void ApplyCategoryChoice(const QString &mode, int category, int bank, int program);
// Tiles the panel background picture in 960 × 630 steps over w × h.
void PaintBackground(QPainter &g, int w, int h);

extern QByteArray MIDIOutXBuffer;   // last SysEx message built for the instrument
extern bool LIVEEDIT;               // True after start
extern bool BULL;
extern qint64 OKSelect;             // button that closed the last message box (0 = first)
extern qint64 TimeIntRP;
extern qint64 Win_GENE;
extern std::vector<QVL_PROGRAM> MW_Kid;    // 129 generator results
extern std::vector<QVL_PROGRAM> TopKids;   // 20001 kept generator results (TopKidsCount in use)
extern qint64 TopKidsCount;
extern qint64 Win_Open_SN;
// Sequencer clipboard: missing (not OK) until the first sequencer copy.
extern QVL_PROGRAM SEQ_COPY;
extern qint64 Wood_Width;           // 22
extern qint64 EditTop;
extern bool MousePad_ON;

} // namespace Declaration_Module
