#pragma once
// The interactive envelope graph of the program edit area: one envelope of the edit program in
// its five stages (delay, attack, decay, sustain, release), drawn as a filled shape with round
// handles that the user drags. A drag goes out as a parameter change through the one dispatch
// routine; every change of the envelope's parameters comes back in as set_eValue.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class EnvClass : public QWidget
{
    Q_OBJECT
public:
    explicit EnvClass(QWidget *parent = nullptr);

    // The parameter-change dispatch a dragged value goes through: kind, parameter, control,
    // NRPN number, value, flag. Defaults to the editor's dispatch routine.
    using SendFn = std::function<void(int kind, int parameter, int control, int nrpn, int value, bool flag)>;
    static SendFn &sendParamChange();
    // The background picture drawn once into the background layer. Defaults to the
    // application resource; a drawn stand-in when the resource cannot be loaded.
    using BackgroundFn = std::function<QImage()>;
    static BackgroundFn &background();

    void InitializeEnv(int left, int top, int width, int height, int unused, bool hasBackground, bool hasGrid);
    void set_ValueX(int point, int duration);
    void set_ValueY(int point, int level);
    void set_eValue(int segment, int value);
    void ValueChangedX(int point, int duration);
    void ValueChangedY(int point, int level);
    void PaintMeP();
    void ScaleMe(float factor);
    void setBounds(int left, int top, int width, int height);
    void Resized();
    void InitializePar(int p1, int p2, int p3, int p4, int p5);
    void InitializeNR(int n1, int n2, int n3, int n4, int n5);
    void reDraw(bool erase);

    // Read-only views for the edit area, tests and reviewers.
    int valueX(int point) const { return inRange(point, ValueX) ? ValueX[point] : 0; }
    int valueY(int point) const { return inRange(point, ValueY) ? ValueY[point] : 0; }
    int xx(int point) const { return inRange(point, XX) ? XX[point] : 0; }
    int yy(int point) const { return inRange(point, YY) ? YY[point] : 0; }
    float scale() const { return Scale; }
    float scaleWN() const { return ScaleWN; }
    bool isDown() const { return Down; }
    bool isDragging() const { return DragOn; }
    int downIndex() const { return DownIndex; }
    int eLeft() const { return Eleft; }
    int eTop() const { return ETop; }
    const QImage &rendered() const { return SLF; }
    // Centre of a point's handle in canvas coordinates at the current zoom.
    QPoint handleCentre(int point) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename A>
    static bool inRange(int i, const A &a) { return i >= 0 && i < int(a.size()); }
    bool hitTest(int x, int y);
    void dragTo(int x, int y);
    void recomputeX();
    void recomputeY();

    std::array<bool, 11> Box{};
    int CurrentX = 0;
    int CurrentY = 0;
    bool Down = false;
    int DownIndex = 0;
    bool DragOn = false;
    int DValX = 0;
    int DvalY = 0;
    int EHeight = 0;
    int Eleft = 0;
    int ETop = 0;
    int EWidth = 0;
    bool HasGrid = false;
    int MaxX = 0;
    int MaxY = 0;
    int MinY = 0;
    int NumberOfLines = 0;
    int offset = 0;
    float Scale = 0.0f;
    std::array<bool, 16> SkipY{};
    QImage SLF;
    std::array<int, 13> ValueX{};
    std::array<int, 13> ValueY{};
    std::array<int, 16> XX{};
    int xxx = 0;
    std::array<int, 16> YY{};
    int yyy = 0;
    QImage SLFbk;
    bool HasBk = false;
    float ScaleWN = 0.0f;
    std::array<int, 6> Par{};   // Par1..Par5 at 1..5
    std::array<int, 6> NRPN{};  // NRPN1..NRPN5 at 1..5
};
