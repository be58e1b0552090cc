#pragma once
// The emulated program display: over the picture of the instrument's screen, three light grey
// lines: the bank-and-program label, the program name and its category. It follows the editor's
// zoom (ScaleMe) and a click on it opens the rename dialog for the edit program.
#include "widgets/DrawnControl.h"

#include <QString>
#include <functional>

class OLEDClass : public DrawnControl
{
    Q_OBJECT
public:
    // Geometry at zoom 1, and the picture's source rectangle (drawn stretched over the control).
    static constexpr int DesignLeft = 60;
    static constexpr int DesignTop = 10;
    static constexpr int DesignWidth = 240;
    static constexpr int DesignHeight = 62;
    static constexpr int PictureWidth = 480;
    static constexpr int PictureHeight = 124;

    explicit OLEDClass(QWidget *parent = nullptr);

    QString CurSndT; // name, second line
    QString CurSndC; // category, third line
    float ScaleWN = 0.0f;
    QString CurSndN; // bank-and-program label, first line

    // Does nothing in speech mode; otherwise the name without surrounding blanks, the other two
    // as given, then a repaint.
    void setLCD(const QString &name, const QString &category, const QString &number);
    void setProg(const QString &text);
    void setCat(const QString &text);
    void setNum(const QString &text);
    // Places and sizes the control for a zoom factor; the same factor again does nothing.
    void ScaleMe(float factor);
    void PaintLCD(QPainter &g);

    // Opens the rename dialog for the edit program (renwin Set_Rename, mode "ED"); the rename
    // dialog's folder wires it. Default: nothing.
    static std::function<void()> &renameEditProgram();

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseUpEvent(const QPoint &pos) override;
};
