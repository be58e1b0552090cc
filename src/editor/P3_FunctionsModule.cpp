/*
 * Decides which pane fills the work area between the wood panels: editor, banks, generator,
 * morpher or global settings. OrganizeEdit chooses the normal or the speech path, and both record
 * the current type in g_displayType. The normal path hides the panes that do not match before it
 * shows the one that does, while ResizeAll places the visible ones again after a size change. The
 * widgets come from the WorkArea given to setWorkArea, so that has to be set first; hooks()
 * supplies replaceable actions, several of which have a built-in fallback here.
 */
#include "editor/P3_FunctionsModule.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/Group_Module.h"
#include "editor/VoicesCont.h"
#include "editor/Wood_Class.h"
#include "sysex/ZUV_MIDI_Module.h"


namespace P3_FunctionsModule {

namespace {

constexpr int kToolBarHeight = 22;
constexpr int kWoodWidth = 22;
constexpr int kEditorMode = 0;
constexpr int kRequestGlobalSettings = 14;
constexpr int kBankMode = 1;
// Where the intro panel goes when it is hidden.
constexpr int kIntroParkLeft = -100;
constexpr int kIntroParkTop = -1000;
constexpr int kIntroParkSize = 10;

WorkArea g_area;
int g_displayType = 0;
// The last switch went through the speech-mode path: the next normal switch cleans up.
bool g_lastSwitchInSpeech = false;

// Only the y changes, so the widget keeps its x until it is next placed. Null is accepted because
// callers pass panes that may not have been made yet.
void park(QWidget *w, int top)
{
    if (!w)
        return;
    w->hide();
    w->move(w->x(), top);
}

void scaleWoods()
{
    if (g_area.WoodL)
        g_area.WoodL->ScaleMe();
    if (g_area.WoodR)
        g_area.WoodR->ScaleMe();
}

// A placement hook takes precedence, and then w is not touched here at all; w is moved directly
// only when the hook is empty.
void placeEditArea(const std::function<void(int, int, int, int)> &fn, QWidget *w)
{
    const int l = int(Edit_Left()), t = int(Edit_Top()), wd = int(Edit_Width()), h = int(Edit_Height());
    if (fn)
        fn(l, t, wd, h);
    else
        setBoundsIfChanged(w, l, t, wd, h);
}

void placeTopFrame()
{
    const int l = int(Edit_Left()), w = int(Edit_Width()), h = int(ToolBarHeight());
    if (hooks().setTopFrameBounds)
        hooks().setTopFrameBounds(l, 0, w, h);
    else
        setBoundsIfChanged(g_area.DSPL, l, 0, w, h);
}

void hideIntro()
{
    if (hooks().hideIntro) {
        hooks().hideIntro();
        return;
    }
    if (QWidget *p = g_area.IntroPanel) {
        p->hide();
        p->setGeometry(kIntroParkLeft, kIntroParkTop, kIntroParkSize, kIntroParkSize);
    }
}

// Saving waits for Pref_Loaded, so a pane whose saved state was never loaded cannot overwrite it.
// Whether the pane is visible is not checked: once loaded, it is saved again on every normal
// switch to another type.
void hideInstancePane(InstancePane &pane, QWidget *w, int instance)
{
    if (pane.Pref_Loaded)
        pane.saveInstance(instance);
    park(w, kParkedTop);
}

bool visible(QWidget *w)
{
    return w && w->isVisibleTo(w->parentWidget() ? w->parentWidget() : w);
}

// After speech mode the speech views are hidden and the editor's menus come back, and the
// next request is taken as a fresh one.
void leaveSpeechViews()
{
    if (!g_lastSwitchInSpeech)
        return;
    g_lastSwitchInSpeech = false;
    if (QWidget *v = g_area.V_EDIT.made())
        v->hide();
    if (QWidget *v = g_area.V_BANK.made())
        v->hide();
    hooks().installEditorMenus();
    g_displayType = 0;
}

// The other two views are hidden even if there is nothing to show. The new view covers the whole
// content area, tool bar strip and woods included, and takes the focus last, once it is visible.
void defaultSpeechSwitch(QWidget *show, QWidget *hideA, QWidget *hideB)
{
    if (hideA)
        hideA->hide();
    if (hideB)
        hideB->hide();
    if (show && g_area.content) {
        show->setGeometry(0, 0, g_area.content->width(), g_area.content->height());
        show->show();
        show->raise();
        show->setFocus();
    }
}

} // namespace

int GlbNoShow = 0;

void setWorkArea(const WorkArea &area)
{
    g_area = area;
}

const WorkArea &workArea()
{
    return g_area;
}

// The defaults are filled in once, on the first call; after that callers change the same object
// through the reference. Bank and program are read when the lambdas run, so a request carries the
// current ones.
Hooks &hooks()
{
    static Hooks h = [] {
        Hooks d;
        d.speechOn = [] { return Services::speechOn(); };
        d.dumpRequest = [](int type, int b1, int b2) { ZUV_MIDI_Module::Dump_Request(type, b1, b2); };
        d.currentBank = [] { return int(Program_Module::Cur_SBn); };
        d.currentProgram = [] { return int(Program_Module::Cur_SPr); };
        return d;
    }();
    return h;
}

// With both flags cleared, the next showing opens the generator and morpher and loads their
// instances again. Widgets, the work area and the hook functions stay as they are.
void resetState()
{
    g_displayType = 0;
    g_lastSwitchInSpeech = false;
    GlbNoShow = 0;
    hooks().generator.Loaded = hooks().generator.Pref_Loaded = false;
    hooks().morpher.Loaded = hooks().morpher.Pref_Loaded = false;
}

// Position and size are compared separately, so a layout pass that changes nothing leaves the
// widget alone.
void setBoundsIfChanged(QWidget *w, int left, int top, int width, int height)
{
    if (!w)
        return;
    if (w->x() != left || w->y() != top)
        w->move(left, top);
    if (w->width() != width || w->height() != height)
        w->resize(width, height);
}

qint64 ToolBarHeight()
{
    return kToolBarHeight;
}

qint64 Edit_Top()
{
    return ToolBarHeight();
}

qint64 Edit_Left()
{
    return g_area.WoodR ? g_area.WoodR->width() : kWoodWidth;
}

// The left wood's width is counted for both sides: a window 1000 wide with woods of 22 leaves 956.
qint64 Edit_Width()
{
    const int woodL = g_area.WoodL ? g_area.WoodL->width() : kWoodWidth;
    return windowWidth() - 2 * woodL;
}

qint64 Edit_Height()
{
    return (g_area.content ? g_area.content->height() : 0) - ToolBarHeight();
}

qint64 Wood_Height()
{
    return g_area.content ? g_area.content->height() : 0;
}

int Wood_Width()
{
    return int(Declaration_Module::Wood_Width);
}

int windowWidth()
{
    return g_area.content ? g_area.content->width() : 0;
}

void ResizeAll()
{
    if (hooks().speechOn())
        return;
    // Before the main window has set iLOADED only the woods are scaled; the panes wait for the
    // final layout.
    if (!Group_Module::iLOADED) {
        scaleWoods();
        return;
    }
    // The first pass after loading puts the intro away; once it is hidden, later passes skip this.
    if (visible(g_area.IntroPanel))
        hideIntro();
    placeTopFrame();
    if (visible(g_area.VOC))
        g_area.VOC->set_VocBounds(int(Edit_Left()), int(Edit_Top()), int(Edit_Width()), int(Edit_Height()));
    if (visible(g_area.SndMut.made()))
        placeEditArea(hooks().generator.setBounds, g_area.SndMut.made());
    if (visible(g_area.Morpher.made()))
        placeEditArea(hooks().morpher.setBounds, g_area.Morpher.made());
    if (visible(g_area.GlbC.made()))
        placeEditArea(hooks().setGlobalsBounds, g_area.GlbC.made());
    scaleWoods();
}

int Display_Type()
{
    return g_displayType;
}

void OrganizeEdit(int type)
{
    if (hooks().speechOn())
        Organize_V_Edit(type);
    else
        Organize_Edit(type);
}

void Organize_Edit(int type)
{
    // Must come before the comparisons below. It resets the type to 0 after speech mode, so asking
    // for the type that was shown there builds the normal view instead of stopping at the equality
    // test.
    leaveSpeechViews();
    // Asking for the banks while they are already shown is not ignored: it scrolls the editor back
    // to position 0.
    if (g_displayType == kTypeBanks && type == kTypeBanks) {
        if (hooks().arrangeEdit)
            hooks().arrangeEdit(0);
        else
            Group_Module::ArrangeEdit(0);
        return;
    }
    if (type == g_displayType)
        return;
    g_displayType = type;
    // Editor and banks share the VOC widget, so it is parked on every change of type and showEdit
    // brings it back in the right mode.
    hideEdit();
    if (g_displayType != kTypeGenerator)
        hideGenerator();
    if (g_displayType != kTypeMorpher)
        hideMorpher();
    if (g_displayType != kTypeGlobals)
        hideGlobal();
    if (g_displayType == kTypeEditor)
        showEdit(kEditorMode);
    if (g_displayType == kTypeBanks)
        showEdit(kBankMode);
    if (g_displayType == kTypeGenerator)
        showGenerator();
    if (g_displayType == kTypeMorpher)
        showMorpher();
    if (g_displayType == kTypeGlobals)
        showGlobal();
}

void Organize_V_Edit(int type)
{
    // Set ahead of the equality test, so even a repeated request marks the speech path as the last
    // one used.
    g_lastSwitchInSpeech = true;
    if (type == g_displayType)
        return;
    g_displayType = type;
    // The full-window speech views and the global settings stand alone: a generator or morpher
    // shown from speech mode is put away first (without saving: that is the normal mode's job).
    if (type == kTypeEditor || type == kTypeBanks || type == kTypeGlobals) {
        park(g_area.SndMut.made(), kParkedTop);
        park(g_area.Morpher.made(), kParkedTop);
    }
    switch (type) {
    case kTypeEditor:
        // A hook that is set takes over both the view and the menus; without it the two steps are
        // done here. The view to show comes from get(), the ones to hide from made().
        if (hooks().switchToSpeechEdit)
            hooks().switchToSpeechEdit();
        else {
            defaultSpeechSwitch(g_area.V_EDIT.get(), g_area.GlbC.made(), g_area.V_BANK.made());
            hooks().installSpeechMenus(kTypeEditor);
        }
        break;
    case kTypeBanks:
        if (hooks().switchToSpeechBank)
            hooks().switchToSpeechBank();
        else {
            defaultSpeechSwitch(g_area.V_BANK.get(), g_area.GlbC.made(), g_area.V_EDIT.made());
            hooks().installSpeechMenus(kTypeBanks);
        }
        break;
    case kTypeGlobals:
        if (hooks().switchToSpeechGlobals)
            hooks().switchToSpeechGlobals();
        else {
            hooks().installSpeechMenus(kTypeGlobals);
            defaultSpeechSwitch(g_area.GlbC.get(), g_area.V_EDIT.made(), g_area.V_BANK.made());
        }
        break;
    case kTypeGenerator:
        showGenerator();
        break;
    case kTypeMorpher:
        showMorpher();
        break;
    default:
        break;
    }
}

void hideEdit()
{
    park(g_area.VOC, kParkedTop);
}

void showEdit(int mode)
{
    placeTopFrame();
    VoicesCont *voc = g_area.VOC;
    if (voc) {
        // The mode is chosen before the widget is placed and shown, so it appears with the right
        // content.
        if (mode == kEditorMode)
            voc->Show_Voice();
        else
            voc->Show_Bank();
        voc->set_VocBounds(int(Edit_Left()), int(Edit_Top()), int(Edit_Width()), int(Edit_Height()));
        voc->show();
        voc->ensurePanesShown();
    }
    scaleWoods();
}

void hideGenerator()
{
    hideInstancePane(hooks().generator, g_area.SndMut.made(), kGeneratorInstance);
}

void showGenerator()
{
    InstancePane &gen = hooks().generator;
    QWidget *pane = g_area.SndMut.get();
    // Opening happens once, but loadInstance below runs on every showing, unlike the morpher's,
    // which runs only until Pref_Loaded is set.
    if (!gen.Loaded) {
        gen.OpenMe();
        gen.Loaded = true;
    }
    placeEditArea(gen.setBounds, pane);
    if (gen.loadInstance(kGeneratorInstance))
        gen.showLoaded();
    // Set even when loadInstance answered false; from here on hideGenerator saves the instance.
    gen.Pref_Loaded = true;
    if (pane)
        pane->show();
    scaleWoods();
}

void hideMorpher()
{
    hideInstancePane(hooks().morpher, g_area.Morpher.made(), kMorpherInstance);
}

void showMorpher()
{
    InstancePane &mor = hooks().morpher;
    QWidget *pane = g_area.Morpher.get();
    // The saved exclusions go into the engine before the first showing computes the default
    // preset's morph from it: what is sent from then on honours the exclusions the pane shows.
    bool restored = false;
    // The flag is set whatever loadInstance answers, so loading is tried once and later hides will
    // save.
    if (!mor.Pref_Loaded) {
        restored = mor.loadInstance(kMorpherInstance);
        mor.Pref_Loaded = true;
    }
    if (!mor.Loaded) {
        mor.OpenMe();
        mor.Loaded = true;
    }
    placeEditArea(mor.setBounds, pane);
    // Shown after the opening, so the saved pad record is the one the pad keeps.
    if (restored)
        mor.showLoaded();
    if (pane)
        pane->show();
    scaleWoods();
}

void hideGlobal()
{
    // Read before park hides the pane; afterwards it would be false and the notice could not
    // appear. A nonzero GlbNoShow suppresses the notice as well.
    const bool wasVisible = visible(g_area.GlbC.made());
    park(g_area.GlbC.made(), kParkedTopGlobals);
    if (GlbNoShow == 0 && wasVisible && hooks().showGlobalsNotice)
        hooks().showGlobalsNotice();
}

void showGlobal()
{
    QWidget *pane = g_area.GlbC.get();
    placeEditArea(hooks().setGlobalsBounds, pane);
    if (pane)
        pane->show();
    // Sent on every showing, not just the first, and only after the pane has been placed and
    // shown.
    hooks().dumpRequest(kRequestGlobalSettings, hooks().currentBank(), hooks().currentProgram());
    scaleWoods();
}

void ShowSequencer()
{
    hooks().showSequencer(0);
}

} // namespace P3_FunctionsModule
