#pragma once
// The curtain over the dimmed program bank browser: it darkens what lies beneath to half
// strength and catches the mouse; a click on it undims the browser. The picture it draws is
// Bank_Module::COURTBCK, which it enlarges when it is larger than the picture.
#include <QImage>
#include <QWidget>
#include <functional>

namespace Bank_Module {

// Black, drawn at half strength (the mask's grey 0x808080).
extern QImage COURTBCK;
void make_COURTAIN(int width, int height);
// Dims (true) or undims the program bank browser: the bank browser's routine, set by its wiring
// (until then, undimming only hides the curtain that asked for it).
extern std::function<void(bool on)> set_PRX_DIMMER;
// True while the bank browser is dimmed; only the routine behind set_PRX_DIMMER writes it.
extern bool DIMMER_PRX;

} // namespace Bank_Module

class CurtContainer : public QWidget
{
    Q_OBJECT
public:
    explicit CurtContainer(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
