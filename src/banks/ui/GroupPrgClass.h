#pragma once
// A compact program picker: "U-1 P1" and the program's name; a press opens a two-level menu of
// the 512 bank programs, the wheel steps program by program across banks (no wrap at the ends).
#include "widgets/DrawnControl.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class GroupPrgClass : public DrawnControl
{
    Q_OBJECT
public:
    // One bank of the menu: its caption and its 16 items (caption, tag = bank × 100 + program).
    struct MenuBank
    {
        QString caption;
        QList<QPair<QString, int>> items;
    };
    // "USER" with banks 0..15, "FACTORY" with 16..31.
    struct MenuGroup
    {
        QString caption;
        QList<MenuBank> banks;
    };
    static constexpr int Dismissed = -1;
    using MenuRunner = std::function<int(const QList<MenuGroup> &, const QPoint &globalPos)>;

    explicit GroupPrgClass(QWidget *parent = nullptr);

    int Group_Type = 0;
    int gBank = 0;
    int gProg = 0;
    int gLayer = 0;

    void SelectItem(int bank, int prog);
    void Increment(int step);
    QString get_BankProg() const;
    QString get_LayerName() const;
    // The menu as it would be shown now (built from the bank memory at every call).
    static QList<MenuGroup> buildMenu();
    // Replaces the way the menu is shown (tests); an empty runner restores the QMenu one.
    static void setMenuRunner(MenuRunner runner);
    void PopUp_gMenu(const QPoint &globalPos);
    // The face as painted now.
    QImage face() const;

signals:
    void Changed();

protected:
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Paint_Me(QImage &target) const;
};
