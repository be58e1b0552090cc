#pragma once
// The thin bar along the bottom of the program editor: the section scroll bar HorEScr on the
// left (layout positions 0..13 or more, the section's name on its thumb, the last name before
// it at a position that has none) and the zoom bar HorScale on
// the right (positions 0..125 for 25 % .. 150 %). It draws nothing itself; it turns the bars'
// events into calls its owner, the editor container, gives it (the editor layout and the zoom).
#include <QWidget>

#include <functional>

class Hor_ScrollClass;

class ScrollCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ZoomOffset = 25;  // position 0 is 25 %

    explicit ScrollCont(QWidget *parent = nullptr);

    // What the owner does with the bars. Unset, a position maps to itself, a section has no
    // name, and nothing is laid out or zoomed.
    std::function<void(int position)> ArrangeEdit;    // Group_Module::ArrangeEdit
    std::function<int(int position)> GroupMap;        // Group_Module::GroupMap
    std::function<QString(int position)> SectionName; // Group_Module::SectionName
    std::function<void(float factor)> ScaleVoice;     // VoicesCont::ScaleVoice

    Hor_ScrollClass *HorEScr() const { return m_horEScr; }
    Hor_ScrollClass *HorScale() const { return m_horScale; }

    void HorEScr_Changed(int position);
    QString HorEScr_GetCaption() const;
    void HorScale_Open();
    void HorScale_Changed(int position);
    QString HorScale_GetCaption() const;
    // Lays the two bars out for the current width; the host calls it after setting the width.
    void ResizeS();
    void set_EDIT_LEFT(int position);

    // The zoom factor of a zoom-bar position, in single precision.
    static float zoomFactor(int position);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Hor_ScrollClass *m_horEScr;
    Hor_ScrollClass *m_horScale;
};
