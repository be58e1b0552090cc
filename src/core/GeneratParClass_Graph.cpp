// The morph graph's columns and the parameter choice menu: both read the list with the
// catalogue's descriptors and change nothing of the engine's settings.
#include "core/GeneratParClass.h"

#include "core/MorpherModule.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

#include <array>

namespace {

// Column colour per panel section 0..31, 0xRRGGBB.
constexpr std::array<quint32, 32> SectionColours = {
    0xFFFFFF, 0x11EEE9, 0xEDCE96, 0xFF8000, 0xFFFF00, 0x00FFFF, 0x00FF40, 0xFD93BB,
    0xFF8040, 0xC0C0C0, 0x20B7FF, 0xFFA54A, 0x35FF35, 0xFF9DCE, 0x9F9FFF, 0xC2BFF0,
    0xF0F000, 0xCCCCFF, 0xDDEEEA, 0xC0C0C0, 0xC0C0C0, 0x11EEE9, 0xEDCE96, 0xFF8000,
    0xFFFF00, 0x00FFFF, 0x00FF40, 0xFD93BB, 0xFF8040, 0xC0C0C0, 0x20B7FF, 0xFFA54A,
};
constexpr int LastColour = 256;
constexpr int FirstBlackColour = 128;
// Values of parameters with a range up to this are drawn as they are; wider ones halved.
constexpr int GraphFullScaleMax = 127;

// Menu order of the groups; KEY SPLIT (16), MISCELLANEOUS (17) and the name (0) are left out.
constexpr std::array<int, 18> PadMenuGroupOrder = {2, 3, 4, 1, 5, 10, 6, 7, 8, 9, 11, 12, 19, 18, 15, 13, 14, 20};
constexpr int PadMenuGroupCount = 21; // groups 0..20

GeneratParClass::PadMenuRunner &padRunner()
{
    static GeneratParClass::PadMenuRunner r;
    return r;
}

} // namespace

void GeneratParClass::mh_InitializeMe(int left, int top, int width, int height)
{
    mh_Left = left;
    mh_Top = top;
    mh_Width = width;
    mh_Height = height;
}

quint32 GeneratParClass::mh_Kolory(int section)
{
    if (section < 0 || section > LastColour || section >= FirstBlackColour)
        return 0x000000;
    if (section < int(SectionColours.size()))
        return SectionColours[size_t(section)];
    const quint32 rg = quint32(2 * section);
    const quint32 blue = quint32(256 - 2 * section);
    return (rg << 16) | (rg << 8) | blue;
}

bool GeneratParClass::mh_CollectGraph(int position)
{
    mh_Par_G.clear();
    mh_Par_MA.clear();
    mh_Par_DA.clear();
    mh_Par_RA.clear();
    const bool stepExists = position >= 0 && position < MorpherModule::StepCount
                            && MorpherModule::Morphers[size_t(position)].OK();
    if (!stepExists || !MOM_P12.OK() || !DAD_P12.OK()) {
        mh_SetParams();
        return false;
    }
    const QVL_PROGRAM &step = MorpherModule::Morphers[size_t(position)];
    for (int k = 0; k <= GenPar_Count; ++k) {
        if (isExcluded(k))
            continue;
        const int m = GenPar_Inx[k];
        const QvLVirCont *d = Ror_2_Module::Par(m);
        mh_Par_G.push_back(d ? int(d->Section) : 0);
        // Wide ranges are halved; the two-byte values are shown by their low byte.
        const int div = (d && d->Max <= GraphFullScaleMax) ? 1 : 2;
        mh_Par_MA.push_back(MOM_P12.byteAt(m) / div);
        mh_Par_DA.push_back(DAD_P12.byteAt(m) / div);
        mh_Par_RA.push_back(step.byteAt(m) / div);
    }
    mh_SetParams();
    return true;
}

void GeneratParClass::mh_SetParams()
{
    mh_Par_End = int(mh_Par_MA.size()) - 1;
    mh_Spacer = float(double(mh_Width) / double(mh_Par_End));
}

GeneratParClass::PadMenu GeneratParClass::padMenu() const
{
    QList<PadMenuGroup> all(PadMenuGroupCount);
    for (int g = 0; g < PadMenuGroupCount; ++g) {
        all[g].group = g;
        all[g].caption = RIR_5_Module::ParGroupName(g);
    }
    for (int j = 0; j <= GenPar_Count; ++j) {
        const QvLVirCont *d = Ror_2_Module::Par(GenPar_Inx[j]);
        const int g = d ? int(d->Group) : 0;
        if (g >= 0 && g < PadMenuGroupCount)
            all[g].items.append({d ? d->get_Label() : QString(), j});
    }
    PadMenu menu;
    menu.none = {QStringLiteral("NONE"), PadNone};
    for (int g : PadMenuGroupOrder)
        menu.groups.append(all[g]);
    return menu;
}

int GeneratParClass::Pad_Pop(int, int) const
{
    const PadMenuRunner &run = padRunner();
    return run ? run(padMenu()) : PadDismissed;
}

void GeneratParClass::setPadMenuRunner(PadMenuRunner runner)
{
    padRunner() = std::move(runner);
}
