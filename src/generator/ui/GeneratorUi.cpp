/*
 * Fills the hook tables through which the view switching, the library and the quit reach the two
 * generator panes. One template serves both panes, as they offer the same calls for settings, pad
 * and placing. install() stores the hooks; the panes are looked up only when a hook runs.
 */
#include "generator/ui/GeneratorUi.h"

#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "generator/ui/GenFilters_cont.h"
#include "generator/ui/MorpherCont.h"
#include "generator/ui/PadMenuView.h"
#include "generator/ui/SndMutCont.h"
#include "library/LibraryHooks.h"
#include "performance/ui/PadControl.h"

namespace GeneratorUi {

namespace {

using P3_FunctionsModule::InstancePane;

// The instance-pane calls of one pane type; the flags stay the view switching's.
template <typename Pane>
void wirePane(InstancePane &hooks, Pane *(*pane)())
{
    // The lookup function is captured, not a pane, so install() may run before the panes exist; a
    // call without a pane does nothing.
    hooks.OpenMe = [pane] {
        if (Pane *p = pane())
            p->OpenMe();
    };
    hooks.setBounds = [pane](int l, int t, int w, int h) {
        if (Pane *p = pane())
            p->setBounds(l, t, w, h);
    };
    hooks.saveInstance = [pane](int instance) {
        if (Pane *p = pane())
            p->GFT()->saveInstance(instance, p->PadC()->SavePad());
    };
    hooks.loadInstance = [pane](int instance) {
        Pane *p = pane();
        return p && p->GFT()->loadInstance(instance);
    };
    hooks.showLoaded = [pane] {
        Pane *p = pane();
        // The engine exists only once the exclusion panel has opened, and the pad's record is read
        // from it.
        if (!p || !p->GFT()->GEN_OBJ)
            return;
        p->GFT()->LoadPref();
        p->PadC()->LoadPad(p->GFT()->GEN_OBJ->GF_PADSET);
    };
}

// A pane whose settings were never loaded (never shown, perhaps never made) keeps its file.
template <typename Pane>
bool saveIfLoaded(const InstancePane &hooks, Pane *(*pane)(), int instance)
{
    // Nothing to store counts as success, so a pane that was not loaded does not make
    // saveLoadedPanes report a failure.
    if (!hooks.Pref_Loaded)
        return true;
    Pane *p = pane();
    if (!p)
        return true;
    return p->GFT()->saveInstance(instance, p->PadC()->SavePad());
}

} // namespace

SndMutCont *generatorPane()
{
    // Gives null both for an empty entry and for a widget of another type.
    return qobject_cast<SndMutCont *>(P3_FunctionsModule::workArea().SndMut.get());
}

MorpherCont *morpherPane()
{
    return qobject_cast<MorpherCont *>(P3_FunctionsModule::workArea().Morpher.get());
}

bool saveLoadedPanes()
{
    using namespace P3_FunctionsModule;
    // Both results are taken before they are joined; a direct && would skip the morpher after a
    // failed generator save.
    const bool generator = saveIfLoaded(hooks().generator, &generatorPane, kGeneratorInstance);
    const bool morpher = saveIfLoaded(hooks().morpher, &morpherPane, kMorpherInstance);
    return generator && morpher;
}

void install()
{
    PadMenuView::install();
    wirePane(P3_FunctionsModule::hooks().generator, &generatorPane);
    wirePane(P3_FunctionsModule::hooks().morpher, &morpherPane);
    LibraryHooks::addToTopOffspring = [](const QVL_PROGRAM &program) {
        if (SndMutCont *p = generatorPane())
            p->AddToTopOf(program);
    };
    Services::saveGeneratorSettings = [] { return saveLoadedPanes(); };
}

} // namespace GeneratorUi
