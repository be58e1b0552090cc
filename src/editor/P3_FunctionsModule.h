#pragma once
// The main window's work area: the measures of its regions, the re-layout after a resize
// (ResizeAll) and the one entry for every change of view (OrganizeEdit).
//
// The main window registers its panes here (WorkArea) when it is made. Panes of the folders above
// this one (generator, morpher, speech views) are plain widgets here; what a view switch asks of
// them goes through Hooks, which the application sets; a window test without that wiring gets a
// default that only places, shows or hides the pane.
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class VoicesCont;
class Wood_Class;

namespace P3_FunctionsModule {

// Display types a view can be requested with.
inline constexpr int kTypeBanks = 1;
inline constexpr int kTypeEditor = 2;
inline constexpr int kTypeMorpher = 3;
inline constexpr int kTypeGenerator = 4;
inline constexpr int kTypeGlobals = 6;

// Where hidden panes are parked.
inline constexpr int kParkedTop = -10100;
inline constexpr int kParkedTopGlobals = -12100;

// Instance numbers of the generator's and the morpher's settings files.
inline constexpr int kGeneratorInstance = 77;
inline constexpr int kMorpherInstance = 88;

// A pane the main window makes only when it is first asked for: the panes that are hidden at
// start (generator, morpher, global settings, the speech views) cost the start nothing. Copies
// share the one pane. made() never makes it: what only hides, parks or refreshes a pane uses
// that; get() makes it, for whatever shows it or needs its controls.
class LazyPane
{
public:
    LazyPane() = default;
    // A pane made by `make` when first asked for.
    explicit LazyPane(std::function<QWidget *()> make) : m_state(std::make_shared<State>())
    {
        m_state->make = std::move(make);
    }
    QWidget *made() const { return m_state ? m_state->widget.data() : nullptr; }
    QWidget *get() const
    {
        if (!m_state)
            return nullptr;
        if (!m_state->widget && m_state->make) {
            // Made once: a pane deleted with its window is not made again.
            auto make = std::move(m_state->make);
            m_state->make = nullptr;
            m_state->widget = make();
        }
        return m_state->widget.data();
    }

private:
    struct State {
        QPointer<QWidget> widget;
        std::function<QWidget *()> make;
    };
    std::shared_ptr<State> m_state;
};

struct WorkArea
{
    QPointer<QWidget> content;    // the main window's content: its size is W x H
    QPointer<QWidget> DSPL;       // top frame
    LazyPane SndMut;              // sound generator
    LazyPane Morpher;             // morpher
    LazyPane GlbC;                // global settings
    QPointer<QWidget> IntroPanel; // intro and about panel
    LazyPane V_EDIT;              // speech-mode program editor
    LazyPane V_BANK;              // speech-mode bank manager
    QPointer<VoicesCont> VOC;
    QPointer<Wood_Class> WoodL;
    QPointer<Wood_Class> WoodR;
};
void setWorkArea(const WorkArea &area);
const WorkArea &workArea();

// A generator-like pane (the sound generator or the morpher) with its settings engine.
struct InstancePane
{
    bool Loaded = false;      // the pane's one-time set-up has run
    bool Pref_Loaded = false; // its settings were loaded (or tried) in this run
    std::function<void()> OpenMe = [] {};
    // Places the pane; the default sets only what differs.
    std::function<void(int, int, int, int)> setBounds;
    // Stores the pad into the engine and writes the instance file.
    std::function<void(int instance)> saveInstance = [](int) {};
    // Reads the instance file; true when something was loaded.
    std::function<bool(int instance)> loadInstance = [](int) { return false; };
    // Shows the loaded exclusion settings and pad record in the pane.
    std::function<void()> showLoaded = [] {};
};

struct Hooks
{
    // Speech mode (Module_V_I_M.SpeechON) and its three views.
    std::function<bool()> speechOn;
    std::function<void()> switchToSpeechEdit;
    std::function<void()> switchToSpeechBank;
    std::function<void()> switchToSpeechGlobals;
    // Puts the program editor's menu bar back after speech mode.
    std::function<void()> installEditorMenus = [] {};
    // Installs the bar of speech display type 1 (bank view), 2 (program view) or 6 (globals): the
    // speech views' switches call it as their last step, and so does the default switch.
    std::function<void(int type)> installSpeechMenus = [](int) {};
    // The top frame's and global settings' placement (default: set what differs).
    std::function<void(int, int, int, int)> setTopFrameBounds;
    std::function<void(int, int, int, int)> setGlobalsBounds;
    // The intro panel's HideMe (default: hide and park it at -100, -1000, 10 x 10).
    std::function<void()> hideIntro;
    // The notice shown when the global settings are left (GlbWarning, set by the globals folder).
    std::function<void()> showGlobalsNotice;
    // Edit-buffer and global-settings requests (ZUV_MIDI_Module.Dump_Request).
    std::function<void(int type, int b1, int b2)> dumpRequest;
    // Current bank and program of the instrument (Program_Module.Cur_SBn, Cur_SPr).
    std::function<int()> currentBank;
    std::function<int()> currentProgram;
    // The step-sequencer window (SeqGP.ShowMe with a layer).
    std::function<void(int layer)> showSequencer = [](int) {};
    // The editor's re-arrangement (Group_Module.ArrangeEdit).
    std::function<void(int position)> arrangeEdit;
    InstancePane generator;
    InstancePane morpher;
};
Hooks &hooks();

// The measures of the work area, in pixels.
qint64 ToolBarHeight();
qint64 Edit_Top();
qint64 Edit_Left();
qint64 Edit_Width();
qint64 Edit_Height();
qint64 Wood_Height();
// Width of each side panel, and the content's current width.
int Wood_Width();
int windowWidth();

void ResizeAll();

// Display type shown (0 until the first switch) and the globals-notice switch.
int Display_Type();
extern int GlbNoShow;

void OrganizeEdit(int type);
void Organize_Edit(int type);
void Organize_V_Edit(int type);
void showEdit(int mode);
void hideEdit();
void showGenerator();
void hideGenerator();
void showMorpher();
void hideMorpher();
void showGlobal();
void hideGlobal();
void ShowSequencer();

// Sets each of a widget's left, top, width and height only where it differs.
void setBoundsIfChanged(QWidget *w, int left, int top, int width, int height);
// Back to the start state (for tests that build several windows in one process).
void resetState();

} // namespace P3_FunctionsModule
