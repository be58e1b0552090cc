#pragma once
// The patch maker's program display: the edit program's name and category in the light grey of
// the instrument's screen. It stands in for the emulated program display of the top frame
// until that control is shared; setLCD keeps its texts in speech mode.
#include <QWidget>

class PatchDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit PatchDisplay(QWidget *parent = nullptr);

    QString CurSndT; // name
    QString CurSndC; // category
    QString CurSndN; // number

    void setLCD(const QString &name, const QString &category, const QString &number);

protected:
    void paintEvent(QPaintEvent *event) override;
};
