#pragma once
// The user's program library: 4096-byte program records kept back to back in 31 numbered
// categories, with the category names, the library file, the copy buffer (the editor's program
// clipboard) and the store's own drag buffer. One instance lives in NewLibrary_Module::PLIB().
//
// Every operation checks its category (0..30), its index (0 <= i < count) and its block
// (exactly 4096 bytes); anything else changes nothing and reads as empty.
//
// Each category is a list of records. A record read from a file stays a place in the file's
// bytes, which all the records read from that file share (the library is held once); a record
// added, replaced or changed holds its own 4096 bytes. So one change costs one record, whatever
// the size of the category. A file's bytes shrink when too few of their records are left: the
// records still there move down over the gaps, and the bytes past them are let go.
#include "core/QVL_PROGRAM.h"
#include "sysex/ZUV_FileL_Module.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <map>
#include <optional>

class Library_Class
{
public:
    static constexpr int Categories = 31;        // 0..30
    static constexpr int NamedCategories = 16;   // 0..15: fixed default names, offered by menus
    static constexpr int FileNamedLast = 25;     // hasData() counts the items of 0..25
    static constexpr int LabelLength = 10;       // "CATEGORY00"
    static constexpr int kNameMaxBytes = 20;     // the longest category name (a rename, a file read)
    static constexpr qint64 ItemSize = QVL_PROGRAM::Size;
    static constexpr qint64 BufferSlots = 10001; // copy and drag buffers hold at most this many

    Library_Class();

    // ---- items and categories ----------------------------------------------------------
    static bool validCategory(qint64 category) { return category >= 0 && category < Categories; }
    // Writes the category into byte 179 of `item` (the caller's block), then appends it.
    // Refused (nothing changes) for a bad category or a block that is not 4096 bytes.
    bool AddItem(QByteArray &item, qint64 category);
    void DeleteItem(qint64 index, qint64 category);
    // Removes every item whose index is listed (order and repeats do not matter).
    void DeleteItemS(const QList<qint64> &indexes, qint64 category);
    // A copy of the item; an empty block when out of range.
    QByteArray getItem(qint64 index, qint64 category) const;
    // The 20 name bytes, untrimmed, bytes below 20 read as blanks; the stored item is left as it
    // is. Empty when out of range.
    QString get_Name(qint64 category, qint64 index) const;
    // Writes the first 20 bytes of the name, blank-padded, into bytes 159..178.
    void set_Name(qint64 category, qint64 index, const QString &name);
    // Overwrites the item with a 4096-byte block (its byte 179 as given).
    void ReplaceItem(qint64 category, qint64 index, const QByteArray &item);
    qint64 getCatSize(qint64 category) const;
    void ClearCat(qint64 category);
    void ClearAll();
    // True when categories 0..25 hold an item (26..30 are not counted).
    bool hasData() const;
    // True when any of the 31 categories holds an item.
    bool hasAnyItem() const;
    // Name of the category as stored in the last loaded file's records (CAT_DATA: from
    // "CATEGORY00" to the end of the file), as a rename makes one: at most kNameMaxBytes of it,
    // up to its first control byte (below 0x20, or 0x7F; Latin-1 letters are kept). Its default
    // when nothing is left, or when the records do not hold it.
    QString get_CategoryName(qint64 category) const;
    // Sends the item to the instrument's edit buffer (it also becomes the edit program).
    void SEND_Item(qint64 index, qint64 category) const;
    qint64 get_Cat(qint64 category, qint64 index) const;
    bool getPar_Arp(qint64 category, qint64 index) const;
    bool getPar_Uni(qint64 category, qint64 index) const;
    // "BPM " + the tempo byte, or empty when out of range.
    QString get_BPM(qint64 category, qint64 index) const;

    // ---- library file and "zedave.ini" ---------------------------------------------------
    static QByteArray openMarker();   // "rir-5   Libr>"
    static QByteArray closeMarker();  // "<rir-5   Libr"
    static QString AutoSaveName();    // "zedave.ini"
    static QByteArray cat_Label(qint64 category); // "CATEGORY00".."CATEGORY30"
    // True when a category name holds the label of a category: the file finds each name between
    // two labels, so such a name would read back as another one. It is not taken from a file
    // and not given by a rename.
    static bool holdsCategoryLabel(const QString &name);
    // Every item, category by category, back to back.
    QByteArray Collect_Data() const;
    QByteArray cat_FormatHeader(qint64 category) const;
    QByteArray cat_getCategories() const;
    // The whole file; an empty block when the library holds no item.
    QByteArray file_LibCollect() const;
    // Adds the items of a library file, all or nothing: a file that is not a library, or one
    // whose item names a category above 30, changes nothing. True when the items were added.
    // A file cut short, or with a piece shorter than an item among its items (an item cut short,
    // the items behind it found behind the piece), gives its whole items; `loaded` (when given)
    // gets how many were added and what was damaged.
    // The items keep a share of `text` (as a copy of the array would), not a copy of its bytes;
    // bytes the library already holds (the same array loaded twice) are copied, as two copies.
    // A category name of the file is taken only for a category the musician has not named (its
    // name empty or its default), so the store's names all come back into the new library at
    // start, and an import never replaces a name the musician gave.
    bool file_Load(const QByteArray &text, ZUV_FileL_Module::Loaded *loaded = nullptr);
    // file_Load for a file the user chose, told: a refusal says why and that nothing was loaded,
    // a damaged file what was loaded of it. True when the items were added.
    bool file_LoadTold(const QByteArray &text);
    // True when the text holds the library's open marker (it is then never read as anything else).
    static bool isLibraryText(const QByteArray &text);
    // Asks for a file and writes the library ("Nothing to save." when it is empty).
    bool file_Save_Library_As(const QString &suggestedName);
    // Asks for a library file and loads it (file_LoadTold); a cancel says nothing.
    bool file_Load_Library_As();
    // Writes "zedave.ini" (for an empty library the markers and the names, with no program
    // between the markers, so its names come back at the next start). Writes nothing, and answers
    // false, when the file found at start could not be read: it is left for the user, and the
    // quit names it so that the user can stay and save the library elsewhere. A file that still
    // holds exactly what the library would write (as read at start or last written here, and
    // not touched since) is left as it is.
    bool PreSave_Lib();
    // Reads "zedave.ini" into the store (at start). A damaged store gives every whole program it
    // holds: cut short, with a program cut short among the others, or with programs whose
    // category byte names no category of the library (those go into category 0, their byte
    // made 0, so the quit writes a store that reads back); cut inside its names, it gives the
    // names before the cut (the later ones are the defaults). A copy of it is kept beside and the
    // notice says how many programs were loaded, where those out of range went and what could
    // not be read. Only a file without the library's open marker starts an empty library.
    void PreLoad_Lib();

    // ---- copy buffer ----------------------------------------------------------------------
    // Slots 0..COPY_COUNT-1 hold the copied programs, each a whole 4096-byte record of its own.
    const QList<QVL_PROGRAM> &COPY() const { return m_copy; }
    qint64 COPY_COUNT() const { return m_copy.size(); }
    void copy_Clear() { m_copy.clear(); }
    void copy_Add_Programs(const QList<QVL_PROGRAM> &programs, bool reset);
    void copy_Add_ProgramsFromLib(const QList<qint64> &indexes, qint64 category, bool reset);
    void copy_Add_OneProgram(const QVL_PROGRAM &program, bool reset);
    void copy_Add_EditProgram();
    void copy_PasteToEdit();
    QString Copy_RangeString(bool full) const;
    void copy_Add_ProgramsFromPstLoader(qint64 bank);
    void copy_Add_ProgramsFromPstSaver(qint64 bank);
    void copy_Add_ProgramsFromSnap();
    // Appends the buffered programs to the category; they keep it in their own byte 179.
    void copy_PasteToLib(qint64 category);
    void copy_PasteToSnaps();
    void copy_PasteToBank(qint64 bank, qint64 first);

    // ---- drag buffer ------------------------------------------------------------------------
    const QList<QVL_PROGRAM> &DRAG() const { return m_drag; }
    qint64 DRAG_COUNT() const { return m_drag.size(); }
    void drag_Add_Programs(const QList<QVL_PROGRAM> &programs, bool reset);
    void drag_Add_Program(const QVL_PROGRAM &program, bool reset);
    // Appends the dragged programs to a category (each to its own category when < 0).
    void drag_ToLib(qint64 category);
    void drag_ToTopOffsptring();
    void drag_ToPhantom();
    // `kind` is the drag item's text: only "Obj_Program" and "Obj_Library" are taken.
    void drag_ToBankProgram(const QString &kind, qint64 bank, qint64 first);
    // The category menu (categories 0..15); the chosen category or -1.
    qint64 pop_Category() const;

    // ---- state --------------------------------------------------------------------------------
    QByteArray CAT_DATA;
    std::array<QString, Categories> Cat_Label;
    qint64 Current_Cat = 0;
    // The category's items back to back (a copy: empty for an empty or unknown category).
    QByteArray DATAS(qint64 category) const;

private:
    // One item: a place in bytes shared with other items (`shared`), or a block of its own.
    struct Record
    {
        const char *shared = nullptr;
        QByteArray own;
        const char *data() const { return shared ? shared : own.constData(); }
    };
    // Bytes that records point into (a file as read, or records gathered into one block), with
    // how many records were placed there and how many still are.
    struct Source
    {
        QByteArray bytes;
        qint64 placed = 0;
        qint64 live = 0;
    };
    // The file in pieces, in order: open marker, runs of items, close marker, names (for an
    // empty library the markers and names alone). The views point into the markers and names,
    // the sources and the records, so they hold while the library does not change.
    struct Pieces
    {
        QByteArray open, close, names;
        QList<QByteArrayView> views;
    };
    using Sources = std::map<const char *, Source>; // by the first byte of their bytes

    // A program a notice names, as the library shows it: its name (as a list row shows it, the
    // blanks around it cut) and the category it is in; one that was not loaded by the name and
    // category its bytes give (`category` -1 where it names none of the library's, or where
    // the notice names no category).
    struct Named
    {
        QString name;
        qint64 category = -1;
    };
    // What a read of a file's items found. The programs are named as the library holds them
    // once loaded (the notice says them after the names are taken, `damageClause`).
    struct ItemsRead
    {
        qint64 records = 0;        // whole items added
        QString damage;            // what is wrong with the file's items, as a clause; empty: nothing
        // What is damaged, for `damageClause`: one of these, and how many bytes (gone, or of the
        // piece that shows no program, or of the piece that is no whole program).
        enum class Damage { None, PieceShowsNoProgram, FirstCut, BothReadings, LeftOut, PieceBefore, CloseDamaged, Container };
        Damage kind = Damage::None;
        qint64 bytes = 0;
        QString containerDamage;   // Damage::Container: the container's own words
        bool pieceLeftOut = false; // a piece of an item (one cut short) was not read
        std::optional<Named> pieceName; // the name and category the piece cut short shows, if it shows them
        qint64 leftOutCount = 0;   // programs left out beside a piece: one of them is cut short, which one is not known
        QList<Named> leftOut;      // those programs, where each has a name (two read from the start and
                                   // from behind the piece); empty where they cannot be named
        bool firstLeftOutCut = false; // of two left out, the first is surely cut short, and the second
                                      // may be whole or may have lost its front to the same stretch
        std::optional<Named> before, after; // the programs loaded right before and behind the piece (and
                                            // the programs left out beside it)
        QList<Named> outOfRange;   // items whose category the library lacks (named without a category:
                                   // all are in category 0)
        qint64 outOfRangeByte = 0; // the category byte of the last of them
        QList<Named> besidePiece;  // the programs beside a piece that shows no program: it was put
                                   // into one of them (or between them), or is what is left of a
                                   // program cut short; loaded, not counted surely whole
        QList<Named> bothLoaded;   // two programs one of which lost bytes that read whole holds some of
                                   // the other one's, which one not known: both loaded, not counted
                                   // surely whole
        std::optional<Named> frontDoubtful; // the program right behind one cut short, loaded but not
                                            // counted surely whole: its first bytes may be that one's
    };
    // What becomes of an item whose category byte names no category of the library.
    enum class OutOfRange {
        Refuse,       // the file is refused, nothing changes (`damage` says why)
        NotAssigned,  // the item goes into category 0, its byte made 0
    };
    // Adds the whole items of the container `c` of `text`; false (nothing added) only when
    // refused for a category. Takes no names.
    bool loadItems(const QByteArray &text, const ZUV_FileL_Module::Container &c, OutOfRange outOfRange,
                   ItemsRead &read);
    // file_Load, with what it found: refused (false, `read.damage` says why) for no library, no
    // whole item or an item out of range.
    bool loadFile(const QByteArray &text, ItemsRead &read);
    // Where the piece of a closed container with one stands: `piece` is the index of the first
    // whole item behind it (its items before it stand from the container's start, those from it
    // on end at the closing marker), where the items read that way look most like programs; the
    // count of whole items when the piece stands last, or there is none. `doubtful` items from
    // `piece` on are read neither way: read from the start and from behind the piece they are
    // as much programs as each other, and which reading is whole the bytes do not show, neither
    // by their names nor by the ranges of their parameters (those behind them are read from
    // behind the piece). `firstCut`: the one left out is the program behind a piece that surely
    // lost bytes of its own, and read whole it may hold that one's bytes in its front.
    // `frontDoubtful`: the program behind the piece (item `piece`) is read, but its front may be
    // the piece's program's bytes (more was lost than a front holds, and whether the stretch
    // reached into its front nothing in the bytes tells).
    struct PiecePlace
    {
        qint64 piece = 0;
        qint64 doubtful = 0;
        bool firstCut = false;
        bool frontDoubtful = false;
    };
    static PiecePlace itemsBehindPiece(const QByteArray &text, const ZUV_FileL_Module::Container &c);
    // Whether a piece of `size` bytes (shorter than an item) holds a program's name and category
    // byte where a program that lost the rest keeps them: at their place (the bytes gone lie behind
    // its category byte) or as many bytes early as are gone (they lay before its name).
    static bool pieceShowsProgram(const char *piece, qsizetype size) { return pieceNameAt(piece, size) >= 0; }
    // Where in the piece that name stands; -1 where it shows none.
    static qsizetype pieceNameAt(const char *piece, qsizetype size);
    // A container without its closing marker whose names stand whole right behind its last whole
    // item (the marker damaged, no item cut): where the names start, else -1.
    static qsizetype namesBehindDamagedClose(const QByteArray &text, const ZUV_FileL_Module::Container &c);
    // Where the names are looked for: behind the closing marker, or behind a damaged one.
    static qsizetype namesFrom(const QByteArray &text, const ZUV_FileL_Module::Container &c);
    // What was loaded, as a clause for a notice: how many whole programs (those beside a piece
    // that shows no program counted apart), where those out of range went, and that a program
    // cut short was not.
    QString loadedClause(const ItemsRead &read) const;
    // What is damaged, as a clause for a notice, the programs named as the library shows them
    // (their category by the name it has once the file's names are taken); empty: nothing.
    QString damageClause(const ItemsRead &read) const;
    // "\"Lib 003\" and \"Lib 034\" in Tuned Perc": the programs grouped by category as they
    // come, at most five named (then how many others).
    QString namedPrograms(const QList<Named> &programs, const QString &conjunction = QStringLiteral("and")) const;
    // Where programs left out or cut short stood: "between … and …", "before …", "behind …".
    QString standing(const ItemsRead &read) const;
    // The 20 name bytes at `name` as a list row shows them (bytes below 20 as blanks).
    static QString nameText(const char *name);
    bool validItem(qint64 category, qint64 index) const;
    static bool addToBuffer(QList<QVL_PROGRAM> &buffer, const QVL_PROGRAM &program);
    void file_Load_LibCaps();
    // The category names of a file's records, looked for from `from` on (behind the items).
    void takeNames(const QByteArray &text, qsizetype from);
    // The first category whose name the records (CAT_DATA) do not hold whole: its label is the
    // last of them in order (the next one is missing, cut, or stands before it), so where the
    // name ends is not known. 0 without records; -1 when all 31 labels stand in order.
    qint64 firstNameNotWhole() const;
    // The store's names as far as they are whole: from the first one that is not (at least
    // category 1) every category gets its default name. That category, or -1 when all are whole.
    qint64 keepWholeNames();
    const char *itemData(qint64 category, qint64 index) const { return m_cats[category].at(index).data(); }
    // The item's bytes to change: a shared item gets a block of its own first.
    char *writableItem(qint64 category, qint64 index);
    // A record that pointed into a source no longer does; settleSources() afterwards lets go of
    // the sources no record uses and repacks those that too few records use.
    void release(const char *shared);
    // True when some of these bytes are a source's.
    bool holdsBytes(const char *data, qsizetype size) const;
    void settleSources();
    // The records still in the source move down over the gaps in its own bytes, in the order of
    // their places, and the bytes past them are let go (no second block is made).
    void repack(Sources::iterator source);
    // Records of their own move, in the library's order, into shared blocks of up to a megabyte,
    // so the store is written in large pieces.
    void gatherOwnRecords();
    Pieces filePieces() const;

    std::array<QList<Record>, Categories> m_cats;
    Sources m_sources;
    QList<QVL_PROGRAM> m_copy;
    QList<QVL_PROGRAM> m_drag;
};
