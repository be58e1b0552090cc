#pragma once
// One of the two wood side panels that frame the main window at its left and right edges. Pure
// decoration: it takes no input and shows no data.
#include <QImage>
#include <QWidget>
#include <functional>

class Wood_Class : public QWidget
{
    Q_OBJECT
public:
    explicit Wood_Class(QWidget *parent = nullptr);

    // The side-panel pictures (left for woodType 0, right otherwise). Default: the application
    // resources; a drawn stand-in when a picture cannot be loaded.
    using PictureFn = std::function<QImage(bool right)>;
    static PictureFn &picture();

    int woodType = 0;

    // Places the panel at its edge of the window's content, full height, Wood_Width wide.
    void ScaleMe();
    void reDraw(bool erase);

protected:
    void paintEvent(QPaintEvent *event) override;
};
