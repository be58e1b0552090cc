#pragma once
// The editor container: the program edit area on top, the bank browser, and the bottom bar with
// the section scroll bar and the zoom bar. Lays them out for the program-editor view or the bank
// view and owns the editor's zoom.
#include "widgets/WheelAccumulator.h"

#include <QWidget>
#include <functional>

class EditACon;
class Hor_ScrollClass;
class ScrollCont;

class VoicesCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kEditorView = 0;
    static constexpr int kBankView = 1;
    // The zoom range and the menu's step.
    static constexpr float kMinZoom = 0.25f;
    static constexpr float kMaxZoom = 1.5f;
    static constexpr float kZoomStep = 0.05f;

    explicit VoicesCont(QWidget *parent = nullptr);

    struct Hooks
    {
        // Makes the bank browser pane; default: an empty pane.
        std::function<QWidget *(QWidget *container)> makeBrowser;
        // Places the browser (PRBK_cont.set_PrxBounds); default: sets what differs.
        std::function<void(QWidget *browser, int, int, int, int)> setBrowserBounds;
        // Dims or undims the browser (Bank_Module.set_PRX_DIMMER); default: the panel's hook.
        std::function<void(bool on)> dimBrowser;
    };
    static Hooks &hooks();

    EditACon *EdP() const { return m_edp; }
    QWidget *PRX() const { return m_prx; }
    ScrollCont *Scroll_C() const { return m_scroll; }
    // The vertical bar beside the edit panel, shown while the panel is taller than its pane.
    // Its ends (and the wheel over the panel or the bar, a step a notch) move the panel by
    // panelStep(); a bar shorter than its two ends gives each half its length.
    Hor_ScrollClass *PanelScroll() const { return m_vScroll; }
    static constexpr int kPanelScrollWidth = 16;
    // The panel's vertical step: 40 pixels, or half the pane where that is less, so that each
    // control comes into even the lowest pane.
    int panelStep() const;

    int V_Mode() const { return m_mode; }
    float lastScale() const { return mSC; }
    // The zoom bar's position (0..125, shown as position + 25 "%").
    int zoomBarPosition() const;

    void set_VocBounds(int left, int top, int width, int height);
    void ScaleVoice(float factor);
    void Show_Bank();
    void Show_Voice();
    void set_Panels();
    void ZoomIn(float step);
    void ZoomOut(float step);
    void hideVoice();
    void hideBank();
    // After a switch or a zoom: in the editor view the edit panel and the bar are shown even
    // when the panel's bounds did not change (no re-layout then shows it).
    void ensurePanesShown();

    // Height of the edit panel at a zoom factor: the panel's unscaled height times the factor.
    static int editHeightFor(float factor);
    // The zoom bar position of a factor.
    static int zoomPositionFor(float factor);

protected:
    // The wheel the panel leaves (where no control takes it) scrolls it up and down.
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whole wheel steps move the panel by panelStep() each while the vertical bar shows.
    bool turnPanel(QWheelEvent *event);
    void setZoomBar(int position);
    void bottomBarResized();
    void panelScrolled(int top);

    EditACon *m_edp = nullptr;
    QWidget *m_prx = nullptr;
    ScrollCont *m_scroll = nullptr;
    Hor_ScrollClass *m_vScroll = nullptr;
    float mSC = 0.0f;
    int m_mode = kEditorView;
    WheelAccumulator m_wheel;
};
