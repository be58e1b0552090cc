#pragma once
// The program generator engine: the fixed list of parameters that breeding, morphing and the
// XY pad's parameter menu work on, the exclusion and LED blocks of the panel that owns it, the
// XY-pad record, the two programs of a morph and the column data of the morph graph.
// There is no global engine: each exclusion panel and each pad preset store owns one (the XY
// pad's presets sit below the generator's windows, so the engine lives here with the program
// model). Qt Core only; the graph's painting and the menu's showing live in generator/ui.
#include "core/GeneratorRandom.h"
#include "core/QVL_PROGRAM.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class GeneratParClass
{
public:
    // Sizes of the settings blocks and of the instance file (filter, LEDs, pad; no header).
    static constexpr int FilterBlockSize = 1000;
    static constexpr int ButtonBlockSize = 1000;
    static constexpr int PadBlockSize = 100;
    static constexpr int MomDadBlockSize = 100;
    static constexpr int InstanceFileSize = FilterBlockSize + ButtonBlockSize + PadBlockSize; // 2100
    static constexpr int InstanceFileWithMomDad = InstanceFileSize + MomDadBlockSize;          // 2200
    static constexpr int LastButtonRestored = 120; // LED bytes 0..120 travel with the file
    // Instance numbers: the sound generator's and the morpher's settings files.
    static constexpr int GeneratorInstance = 77;
    static constexpr int MorpherInstance = 88;
    // Breeding modes (the generate buttons' indexes).
    enum Mode { ModeMix = 0, ModeMorph = 1, ModeMutate = 2, ModeRandom = 3 };
    static constexpr int ChildCount = 100;
    // Answers of Pad_Pop besides a list index.
    static constexpr int PadNone = -1;
    static constexpr int PadDismissed = 10000;

    GeneratParClass();

    // ---- parameter list -------------------------------------------------------------------
    std::vector<int> GenPar_Inx;  // entry k = parameter number = byte offset in the record
    int GenPar_Count = 0;         // index of the last entry (170)
    int GenUsablePar_Count = 0;   // index of the last entry before the name characters (150)
    void Init_Generator();

    // ---- settings blocks ------------------------------------------------------------------
    QByteArray GF_FILTER;  // byte k non-zero = list entry k excluded
    QByteArray GF_BUTSET;  // byte n = exclusion LED n lit
    QByteArray GF_PADSET;  // the embedded XY pad's record, kept unchanged
    QByteArray GF_MOMDAD;  // reserved: taken from a file that holds it, never saved
    // Out-of-range indexes are ignored.
    void set_ParFilter(int entry, bool on);
    void set_ButFilter(int led, bool on);
    bool isExcluded(int entry) const;
    // File of an instance number ("" for a number without one).
    static QString instanceFileName(int instance);
    // Takes over the instance file. False, with nothing changed, when it is missing, unreadable
    // or shorter than a whole 2100-byte file; a file that is there but cut short (or far too
    // large) is kept as "<name>.bad" and the user told once (an unreadable one by the reader).
    bool File_Load_Instance(int instance);
    // Writes filter, LED and pad blocks as one 2100-byte file through DataStore::write; false,
    // without a word (the quit names it), when it could not be written or the instance is
    // unknown.
    bool File_Save_Instance(int instance);
    void default_MOMDAD(int instance);

    // ---- breeding and morphing ------------------------------------------------------------
    // Where breeding takes its random source; a fresh one per call.
    GeneratorRandomFactory randomFactory;
    // Breeds 100 children of bank-memory programs A and B into MW_Kid 0..99.
    void Generate_P3(int mode, int bankA, int programA, int bankB, int programB);
    // Morph programs A (0 %) and B (100 %).
    QVL_PROGRAM MOM_P12;
    QVL_PROGRAM DAD_P12;
    // The 101 steps from MOM_P12 to DAD_P12 into MorpherModule::Morphers 0..100. Does nothing
    // unless both programs hold a record.
    void Morph_Function();

    // ---- morph graph data -----------------------------------------------------------------
    int mh_Left = 0, mh_Top = 0, mh_Width = 0, mh_Height = 0;
    std::vector<int> mh_Par_G, mh_Par_MA, mh_Par_DA, mh_Par_RA;
    int mh_Par_End = -1;
    float mh_Spacer = 0.0f;
    // Stores the graph's place and size.
    void mh_InitializeMe(int left, int top, int width, int height);
    // Collects one column per included entry for the step at `position`; false (arrays left
    // empty) when A, B or that step does not exist yet.
    bool mh_CollectGraph(int position);
    void mh_SetParams();
    // The column colour of a panel section (0..256; 128 and above black), as 0xRRGGBB.
    static quint32 mh_Kolory(int section);

    // ---- parameter choice menu ------------------------------------------------------------
    struct PadMenuItem
    {
        QString caption;
        int tag = PadNone;
    };
    struct PadMenuGroup
    {
        int group = 0;
        QString caption;
        QList<PadMenuItem> items;
    };
    // "NONE" and the offered groups in menu order, each with its parameters in list order.
    struct PadMenu
    {
        PadMenuItem none;
        QList<PadMenuGroup> groups;
    };
    PadMenu padMenu() const;
    // Shows the menu and answers the chosen list index, PadNone or PadDismissed. The screen
    // position is where the caller's mouse is; the menu opens at the pointer.
    int Pad_Pop(int x = 0, int y = 0) const;
    // What shows the menu (installed by generator/ui); unset answers PadDismissed.
    using PadMenuRunner = std::function<int(const PadMenu &menu)>;
    static void setPadMenuRunner(PadMenuRunner runner);

private:
    // One call's parent tables: the record's bytes, with the whole cutoff at 34 and the whole
    // filter state at 38.
    static std::vector<int> valueTable(const QVL_PROGRAM &program);
    // Writes a table into a new record, splitting the two whole values into their bytes.
    static QVL_PROGRAM programFrom(const std::vector<int> &values);
    static int clampToDescriptor(int parameter, int value);
};
