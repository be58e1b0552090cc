#pragma once
// The phantom bank collection: named banks of 16 programs (65,536 bytes each) kept on the
// computer beside the instrument's banks, with their file, the two lists they are shown in, the
// 16 working programs of the bank shown, and the operations of the phantom views. One instance
// lives in FileH::PhC(); it is made at start and written at quit.
//
// Store and collection file layout (one format for both): the bank blocks back to back, the ten
// bytes "endofbanks" at a multiple of 65,536, then each bank's name (UTF-8) and CR LF. A file
// with a short piece before the marker, and the store cut short, still give their whole banks.
#include "core/QVL_PROGRAM.h"
#include "phantom/PhantomHooks.h"
#include "phantom/PhantomList.h"
#include "sysex/ZUV_FileL_Module.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class PhantomClass
{
public:
    static constexpr int BankSize = 65536;
    static constexpr int Programs = 16;
    static constexpr int SysexBankSize = 16 * 4695; // 75,120: a bank as 16 program dumps
    static const QByteArray EndMarker;              // "endofbanks"
    static const QString InitialName;               // "INITIAL PROGRAMS"

    PhantomClass() = default;
    virtual ~PhantomClass();

    // ---- store and file ---------------------------------------------------------------------
    // Loads the store whatever its size (a non-empty store that is not a collection is kept as
    // ".bad", or the next free ".bad-2", …, and the user told once), else starts with one bank
    // of initialized programs. A store that could not be read is kept by DataStore: never
    // written over in this run.
    void Constructor();
    QString Path_PhantomData() const;
    // Reads a collection file; false (and nothing changed) when it holds no whole bank, or when
    // it could not be read (then told by the reader, and *unread set). A file with a piece
    // shorter than a bank before "endofbanks" gives its whole banks; `loaded` (when given) gets
    // how many banks and what was damaged.
    bool PreLoad_PHANTOM(const QString &path, ZUV_FileL_Module::Loaded *loaded = nullptr, bool *unread = nullptr);
    // Takes collection bytes as the collection; false (and nothing changed) when they hold no
    // whole bank. Without "endofbanks" the bytes count only when `unmarked` is set (the store,
    // known by its name: any other file without the marker may be anything).
    bool loadCollection(const QByteArray &bytes, ZUV_FileL_Module::Loaded *loaded = nullptr, bool unmarked = false);
    // Writes the collection through the save helper; true when written or when there is no bank
    // (an empty collection leaves the file untouched). `tell`: a failed write is told.
    bool PreSave_PHANTOM(const QString &path, bool tell = false);
    // The collection as file bytes (empty without a bank).
    QByteArray collectionBytes() const;
    // Parses collection bytes; false when they hold no whole bank (see PreLoad_PHANTOM).
    static bool parseCollection(const QByteArray &bytes, QList<QByteArray> &banks, QStringList &names,
                                ZUV_FileL_Module::Loaded *loaded = nullptr, bool unmarked = false);

    void add_Bank(const QByteArray &data, const QString &name);
    void EXE_AddInitializedBank();
    QByteArray get_prgData(int bank, int program) const;
    void set_prgData(int bank, int program, const QByteArray &record);
    QByteArray export_Str(int bank) const;
    QByteArray &export_Mem(int bank);
    QByteArray collectPhantomBank() const;
    static QString FormatPhan(int index);

    // ---- lists, selection, names ---------------------------------------------------------------
    void populate(PhantomList *bankList, PhantomList *progList);
    void Select_Bank();
    void Change_FactoryList(int factoryBank);
    bool assert_BP();
    void Update_Row(int row);
    void EXE_renamePhantomRow(int row);
    void EXE_renamePhantomBank(int row);
    void EXE_ChangeName();
    void menu_EditRename() { EXE_ChangeName(); }
    void EXE_ChangeCategory();
    QList<int> get_Selected();
    QString String_PhantomRange(int first, int last) const;
    // Forgets a list that is going away (PhantomList's destructor calls it).
    void unbind(const PhantomList *list);
    // The factory bank list of the phantom window (for the export's suggested name).
    void setFactoryList(PhantomList *list) { FAC_LIST = list; }

    // ---- editing --------------------------------------------------------------------------------
    bool EXE_AddCurrentProg(const QString &name, int category, bool interactive);
    void EXE_CopyFromPhantom();
    void EXE_PasteToPhantom();
    void EXE_InitializePhantom();
    void Send_and_edit();
    // The context menu's items for the selection as it stands (tags: 1 copy, 2 paste,
    // 4 initialize, 5 add the current program; 0 the separator).
    QList<PhantomHooks::MenuItem> PROG_PopmenuItems();
    void construct_PROG_Popmenu(int x, int y);
    void EXE_PROG_menu(int tag);
    bool _EditAddCurrentProgram_Action() { return false; }
    void menu_EditAddCurrentProgram();
    void menu_EditAddIntializedbank();
    void menu_EditClearBank();
    void menu_EditCopyX() { EXE_CopyFromPhantom(); }
    void menu_EditPaste() { EXE_PasteToPhantom(); }
    void menu_EditInitialize() { EXE_InitializePhantom(); }

    // ---- collection commands ------------------------------------------------------------------
    // True when a file was really written.
    bool File_Save_Set();
    void menu_FileSaveBankCollectionFile() { File_Save_Set(); }
    void menu_FileLoadBankCollectionFile();
    void menu_EditNewCollection();

    // ---- filling, dumping, exporting ----------------------------------------------------------
    void menu_LoadBankFromFromFile();
    // Adds a bank read from file bytes; false (nothing added) when they hold no bank.
    bool addBankFromFile(const QByteArray &bytes, const QString &name);
    void menu_LoadFromGeneticsTopOffSpring();
    void menu_LoadFromProgramBank(int bank);
    void menu_MIDIDumpBanktoBank(int bank);
    void menu_ExportBank(int bank);
    // The name the export proposes for instrument bank `bank`.
    QString exportName(int bank) const;
    void Format_PhProgram_Bank(int bank, bool reset);

    // ---- drops ----------------------------------------------------------------------------------
    // `exBank`, `exProg`: the picker slot a program drag started from (-1 when none).
    void EXE_drag_ToPhantom(const QString &kind, int exBank = -1, int exProg = -1);
    // A program drag of the drag controller dropped on the bound program list: programs of
    // another list replace the selected slot on (after the question), one program of this list
    // changes places with the row it was dropped on. True when something changed.
    bool drop_toPhantom(const QString &itemTag);

    // ---- state --------------------------------------------------------------------------------
    qint64 uCount = 0;
    QList<QByteArray> DATA;  // DATA[k]: bank k, 0..uCount
    QStringList BANK_NAME;   // BANK_NAME[k]: its name
    QByteArray NEW_LINE;
    PhantomList *LIST_PROG = nullptr;
    PhantomList *LIST_BANK = nullptr;
    PhantomList *FAC_LIST = nullptr;
    bool ACTIVE = false;
    std::array<QVL_PROGRAM, Programs> PHAN_P;
    bool WRITE_TYPE = false;
    qint64 phan_BANK = -1;
    qint64 phan_PROG = -1;

private:
    void addBankRow(int bank);
    void rereadSelections();
    void selectBlock(int first, int count);
    bool replaceFromSelected(const QList<QVL_PROGRAM> &programs, bool threeDigits);
    static QString cleanName(QString name);
};
