#pragma once
// One library category beside the library list: a 210 × 20 strip with the category's name on
// the left and its count on the right, blue while it is the current category. It asks its host
// for everything it shows and reports clicks, hovering and drags; it never changes the library.
#include <QImage>
#include <QWidget>
#include <functional>

class CatBox_Class : public QWidget
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<QString()> GetCaption;
        std::function<QString()> getNumOfItems;
        std::function<QColor()> getBackColor;
        std::function<qint64()> getCurCat;
        std::function<void()> MouseEnterCnt;
        std::function<void()> MouseDown_Name;
        std::function<void()> MouseDown_NUM;
        std::function<void(int x, int y)> PopUp_Name;
        std::function<void(int x, int y)> PopUp_Num;
        std::function<void(const QString &text)> Notify;
        // A program drag dropped on the box (handled by the host).
        std::function<void(const QString &tag)> drop;
    };
    static constexpr int BoxWidth = 210;
    static constexpr int NameWidth = 170;
    static constexpr int CountWidth = 40;
    static constexpr QRgb HoverText = 0xFFE9D2;

    explicit CatBox_Class(int index, QWidget *parent = nullptr);
    Host &host() { return m_host; }
    int index() const { return m_index; }

    QColor textcolor{Qt::white};
    QImage BackG;

    void refreshMe();
    void DrawLab();
    // x at which the count text of pixel width w starts.
    static int countX(int w) { return NameWidth + (CountWidth - w) / 2; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void notify(const QString &text);
    int m_index;
    Host m_host;
};
