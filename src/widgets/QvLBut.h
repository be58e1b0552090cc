#pragma once
// The owner-drawn push button of nearly every window: one of a few fixed looks (style 0 from
// colour properties, 77 the sequencer's track captions, 201 and 202 built from pictures), a
// caption, a pressed and an "on" state, and an optional pop-up list of its own. A click either
// raises Changed (CommandFlag 9999) or hands the command number to the command dispatcher.
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QvLBut : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int CommandRaisesChanged = 9999;
    static constexpr int StylePlain = 0;
    static constexpr int StyleTrack = 77;
    static constexpr int StyleSilver15 = 201;
    static constexpr int StyleSilver18 = 202;

    explicit QvLBut(QWidget *parent = nullptr);

    int CommandFlag = 0;
    QColor UpFrame{0, 0, 0};
    QColor DnFrame{0, 0, 0};
    QColor BackColor{0, 0, 0};
    QColor BackColorDn{0, 0, 0};
    QColor BackColorOn{0, 0, 0};
    QColor ForeColor{0, 0, 0};
    QColor ForeColorOn{0, 0, 0};
    int Style = StylePlain;
    int FontSize = 0;
    int topOffset = 0;
    int Justific = 0;
    bool Value = false;
    QString Caption;
    bool Down = false;
    // Entries occupy indexes 1 .. MenuItemsCount; element 0 is a placeholder.
    QList<QString> Menu_Item{QString()};
    int MenuItemsCount = 0;
    QList<bool> Menu_Check{false};
    int tag = 0;
    int leftOffset = 0;

    // Pop_Right: a secondary click on a button without list entries; answering true means the
    // host has dealt with it. Unset counts as false.
    std::function<bool()> Pop_Right;

    void SetCaption(const QString &caption);
    void SetValue(bool value, const QColor &backColorOn, const QColor &foreColorOn);
    void setBounds(int left, int top, int width, int height);
    void SetMe(const QString &caption, int commandFlag, int style);
    void Clicked();
    void AddMenuItem(const QString &text, bool marked, bool third = false);
    // Empties the pop-up list, for hosts that rebuild it on every press.
    void ClearMenu();
    void SetJustific(int justific, int fontSize, int leftOffset, int topOffset);
    void PaintMe(QPainter &g);
    void PopUp_Menu(int x, int y);

    // Caption start: 0, or centred (truncated toward zero) in the given font.
    int captionX(const QFont &font) const;
    // The width of the caption in the font the button draws it with.
    int captionWidth() const;

signals:
    void OpenMe();
    void Changed();
    void PopMenu(int index);
    void MenuStatus();

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseUpEvent(const QPoint &pos) override;

private:
    // The caption's font: bold on a track button that is on.
    QFont captionFont() const;
    void paintTrack(QPainter &g, int x0);
    void paintPlain(QPainter &g, int x0);
    void paintSilver(QPainter &g, int x0);
};
