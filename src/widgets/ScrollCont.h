#pragma once
// The thin bar along the bottom of the program editor: the section scroll bar HorEScr on the
// left (layout positions 0..13, the section's name on its thumb) and the zoom bar HorScale on
// the right (positions 0..125 for 25 % .. 150 %). It draws nothing itself; it turns the bars'
// events into calls of the editor layout and of the editor container (WidgetHooks).
#include <QWidget>

class Hor_ScrollClass;

class ScrollCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ZoomOffset = 25;  // position 0 is 25 %

    explicit ScrollCont(QWidget *parent = nullptr);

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
