#pragma once
// One program (sound) of the instrument: the 4096-byte record in the instrument's byte order,
// with the operations every subsystem uses on it. The record is either missing (a new object)
// or exactly 4096 bytes; every byte accessor is bounds-checked. Programs have value semantics:
// copying an object copies its bytes (Qt's implicit sharing detaches on write).
#include "core/ProgramLayout.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

class QVL_PROGRAM
{
public:
    static constexpr int Size = ProgramLayout::RecordSize;

    QVL_PROGRAM() = default;

    // ---- record -------------------------------------------------------------------------
    // The record: empty while the program is missing, else exactly 4096 bytes.
    const QByteArray &Data() const { return m_data; }
    // Takes a copy of the block; refuses (and changes nothing) unless it is 4096 bytes.
    bool SetData(const QByteArray &block);
    // Copy of the record (empty when missing).
    QByteArray GetData() const { return m_data; }
    // True when the record holds exactly 4096 bytes.
    bool OK() const { return m_data.size() == Size; }
    bool isValid() const { return OK(); }
    // Copies the other program's record; refuses a program that is not OK.
    bool CopyFrom(const QVL_PROGRAM &other);

    // Bounds-checked byte access: reading outside 0..4095 (or a missing record) gives 0,
    // writing there is ignored and returns false. Written values keep their low 8 bits.
    int byteAt(int index) const;
    bool setByte(int index, int value);

    // Not set or read by anything; kept because the record type carries it.
    bool Dirty = false;

    // ---- initialisation -----------------------------------------------------------------
    void INITIALIZE();       // the blank program of the resources (built-in copy when damaged)
    void Initialize_Voice(); // bytes 0..187 from the blank program
    void Initialize_Seq();   // bytes 189..4095 from the blank program
    void Initialize_Zero();  // 4096 zero bytes

    // ---- name and category --------------------------------------------------------------
    QByteArray Name() const;                // the 20 name bytes, untrimmed
    QString nameText() const;               // the same, byte for byte as Latin-1
    void SetNameA(const QByteArray &text);  // first 20 bytes, padded with blanks
    // For typed names: keeps only printable ASCII (32..126), then as SetNameA.
    void SetNameA(const QString &text);
    QString trimName() const;               // nameText() without leading/trailing blanks
    QByteArray NameCL();                    // name bytes below 20 become blanks; returns Name()
    int Cat();                              // byte 179; above 15 is repaired to 0
    int Cat() const;                        // the same reading without the repair
    void SetCat(int category);
    QString Category();                     // the category's name

    // ---- loading and repair -------------------------------------------------------------
    // Loads from a whole program dump (4695 bytes) or edit-buffer dump (4693 bytes);
    // any other length, or a payload that does not unpack, changes nothing (returns false).
    bool setSysexDat(const QByteArray &message);
    // Takes name and sequencer from a Duro 5 record (needs at least 3234 source bytes).
    bool Import_TK5(const QByteArray &duro5);
    // Offset repair: when the tempo byte is below 20 moves bytes 39.. up by one place.
    // Returns true when the record was repaired; otherwise tells the user no fix is needed.
    bool fixOffset();

    // ---- sequencer and arpeggiator bytes ------------------------------------------------
    // Index of the last step, always clamped to 0..63 (byte 189 − 1).
    int SequencerLen() const;
    void SetSQ_Len(int lastStep);           // clamped to 0..63, stored as steps 1..64
    // Track 0..4, step 0..63; other indexes are ignored (setters) or give 0 (getters).
    void setSeq_NOTE(int track, int step, int value);
    void setSeq_VEL(int track, int step, int value);
    void setSeq_REST(int track, int step, int value); // any non-zero value sets the flag
    void setSeq_TIE(int track, int step, int value);
    int seqNote(int track, int step) const;
    int seqVel(int track, int step) const;
    bool seqRest(int track, int step) const;
    bool seqTie(int track, int step) const;
    // 64 bytes, one per step; a shorter block sets only the steps it holds.
    void SetSq_TrackNotes(int track, const QByteArray &block);
    void SetSq_TrackVels(int track, const QByteArray &block);
    void SetSq_TrackRests(int track, const QByteArray &block);
    void SetSq_TrackTies(int track, const QByteArray &block);
    void TurnOn_Seq();                      // sequencer on, arpeggiator off
    void TurnOn_Arp();                      // arpeggiator on, sequencer off
    bool Arp_ON() const;
    // Pastes the arpeggiator group that the last "Copy Arp" copied; nothing before a copy.
    void Paste_Arp(bool show, bool send);

    // ---- single parameter changes -------------------------------------------------------
    // From the panel dispatch: numbers below 189 go to SetParVoiceChange.
    void SetParamChange(int number, int value);
    // Stores one parameter 0..188, clamped to its range, and redraws its control.
    void SetParVoiceChange(int number, int value);
    void set_Exception_Par(int number, int value); // the two-byte parameters 34 and 38
    // Incoming sequencer values (189..909): stored clamped, sequencer view refreshed.
    void SetParSeqChangeNR(int number, int value);
    int get_CutOff() const;
    void set_CutOff(int value);
    int get_FilterState() const;
    void set_FilterState(int value);
    bool is_Unison() const;
    bool is_REVERB_ON() const;
    bool is_FX_ON() const;
    void set_KeySplit(int note);   // split note, clamped 0..127
    void set_KeyOctave(int value); // no effect: the record has no key-octave byte

    // ---- display and audition (called on the edit program) ------------------------------
    void Display_Sound();
    // Sends `program` as edit buffer; with show it becomes the edit program. While the
    // sequencer plays the sent copy (and the shown edit program) has the sequencer on; the
    // caller's program is never changed. A program that is not OK is not sent. The dump is
    // handed over without waiting for the wire (ZZZZZ::Send_Sysex): false when nothing went out
    // at once; `told` follows once, left or not with the cause, and the caller that sent it at
    // the user's word says a failure.
    static bool Send_Edit_Program(const QVL_PROGRAM &program, bool show,
                                  const std::function<void(bool left, const QString &cause)> &told = {});
    void Send_Edit(const QString &description);
    // Copies a 4096-byte snapshot in, shows and sends it; any other size is ignored.
    void Send_UNDO(const QByteArray &block);
    // Program dump (type 02) for bank 0..31, slot 0..15; empty when the program is not OK
    // or the bank or slot is out of range.
    QByteArray Format_Program_ROM(int bank, int slot) const;
    void Talk() const;

    // ---- group copy, paste and assembly -------------------------------------------------
    void Copy_Fun_Group(int section);
    // `source` is a 4096-byte record; an empty or wrong-sized block does nothing.
    void Paste_Fun_Group(const QByteArray &source, int section, bool show, bool send);
    void Copy_Sequencer_Data() const;
    void Paste_Sequencer(const QVL_PROGRAM &source, bool turnOn, bool show, bool send);
    void PM_Fun_SetGroup(int group, const QVL_PROGRAM &source);
    void PM_Fun_SetLayer(const QVL_PROGRAM &source);

    // ---- list rows and drag pictures ----------------------------------------------------
    enum class RowKind { Expanded, NamesAndCategories, NamesOnly };
    // One text of a row: where it stands (x, baseline y), its pixel size, weight and colour.
    struct RowText
    {
        QString text;
        int x;
        int y;
        int size;
        bool bold;
        QRgb colour;
    };
    // The texts a row of this program shows, in drawing order (empty texts left out).
    std::vector<RowText> rowTexts(RowKind kind, bool selected, int bank, int program, int w, int margin);
    // Rows are drawn at the painter's origin into a w × h cell.
    void ROW_DRAW_exp(bool selected, int bank, int program, QPainter &g, int w, int h, int margin);
    void ROW_DRAW_ncat(bool selected, int bank, int program, QPainter &g, int w, int h);
    void ROW_DRAW_nn(bool selected, int bank, int program, QPainter &g, int w, int h);
    QImage Drag_Program(int bank, int program, int width, int height);
    QString is_BPM() const;
    QString Arp_Tempo() const;
    QString Arp_ClockDiv() const;
    QString Arp_Mode() const;
    int getClockDivider() const;

private:
    void drawRow(RowKind kind, bool selected, int bank, int program, QPainter &g, int w, int h, int margin);
    QByteArray m_data;
};
