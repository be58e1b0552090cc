/*
 * Keeps one bank and program pair and paints it with the program's name, read from the bank memory
 * at each paint. A menu choice and a wheel step both end in SelectItem, which checks the pair,
 * stores it, asks for a redraw and then emits Changed. The menu choice arrives there as a tag to
 * be split, the wheel as a step from the current pair.
 */
#include "banks/ui/GroupPrgClass.h"

#include "banks/BankPicks.h"
#include "core/Declaration_Module.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int kTextPx = 12;
constexpr int kTextX = 6;
constexpr int kNameX = 60;
constexpr int kBaseline = 15;

// Programs count from 0 inside and from 1 on screen, so bank 0, program 0 reads "U-1 P1".
QString itemLabel(int bank, int prog)
{
    return Declaration_Module::FormatBankSmall(bank) + QStringLiteral(" P") + QString::number(prog + 1);
}

int runQMenu(const QList<GroupPrgClass::MenuGroup> &groups, const QPoint &globalPos)
{
    QMenu root;
    for (const auto &g : groups) {
        QMenu *group = root.addMenu(g.caption);
        for (const auto &b : g.banks) {
            QMenu *bank = group->addMenu(b.caption);
            for (const auto &item : b.items)
                bank->addAction(item.first)->setData(item.second);
        }
    }
    QAction *chosen = root.exec(globalPos);
    // QMenu::exec gives null when the menu closes without a choice. That becomes -1, which no
    // slot's tag can equal because tags start at 0.
    return chosen ? chosen->data().toInt() : GroupPrgClass::Dismissed;
}

GroupPrgClass::MenuRunner &runner()
{
    // One runner serves every picker, and it is returned by reference so that setMenuRunner can
    // assign through it.
    static GroupPrgClass::MenuRunner r = runQMenu;
    return r;
}

} // namespace

GroupPrgClass::GroupPrgClass(QWidget *parent)
    : DrawnControl(parent)
{
    setMouseTracking(true);
}

void GroupPrgClass::SelectItem(int bank, int prog)
{
    // Painting reads the bank memory at the selection: a pair outside 32 × 16 is ignored.
    if (bank < 0 || bank >= BankPicks::Banks || prog < 0 || prog >= BankPicks::Programs)
        return;
    gBank = bank;
    gProg = prog;
    reDraw(false);
    // Sent after the pair is stored, so listeners read the new one. It also goes out when the same
    // pair is selected again.
    emit Changed();
}

void GroupPrgClass::Increment(int step)
{
    // From bank 2, program 15 a step of 1 gives 16 and selects bank 3, program 0. At either end of
    // the memory nothing is selected and Changed is not sent.
    const int p = gProg + step;
    if (p < 0) {
        if (gBank > 0)
            SelectItem(gBank - 1, BankPicks::Programs - 1);
    } else if (p < BankPicks::Programs) {
        SelectItem(gBank, p);
    } else if (gBank < BankPicks::Banks - 1) {
        SelectItem(gBank + 1, 0);
    }
}

QString GroupPrgClass::get_BankProg() const
{
    return itemLabel(gBank, gProg);
}

QString GroupPrgClass::get_LayerName() const
{
    return gLayer == 0 ? QStringLiteral("A") : QStringLiteral("B");
}

QList<GroupPrgClass::MenuGroup> GroupPrgClass::buildMenu()
{
    MenuGroup user{QStringLiteral("USER"), {}};
    MenuGroup factory{QStringLiteral("FACTORY"), {}};
    for (int b = 0; b < BankPicks::Banks; ++b) {
        MenuBank bank{QStringLiteral("Bank ") + Declaration_Module::FormatBankSmall(b) + QStringLiteral(" "), {}};
        // Each item carries its slot as a single number, such as 1703 for bank 17, program 3,
        // which PopUp_gMenu splits again.
        for (int p = 0; p < BankPicks::Programs; ++p)
            bank.items.append({itemLabel(b, p) + QStringLiteral("  ") + Declaration_Module::RA5_PROG(b, p).trimName(),
                               BankPicks::tagOf(b, p)});
        (b < 16 ? user : factory).banks.append(bank);
    }
    return {user, factory};
}

void GroupPrgClass::setMenuRunner(MenuRunner r)
{
    runner() = r ? std::move(r) : MenuRunner(runQMenu);
}

void GroupPrgClass::PopUp_gMenu(const QPoint &globalPos)
{
    const int tag = runner()(buildMenu(), globalPos);
    if (tag == Dismissed)
        return;
    SelectItem(BankPicks::bankOfTag(tag), BankPicks::programOfTag(tag));
}

bool GroupPrgClass::mouseDownEvent(const QPoint &pos, bool)
{
    PopUp_gMenu(mapToGlobal(pos));
    return false;
}

bool GroupPrgClass::mouseWheelEvent(const QPoint &, int, int deltaY)
{
    // Only the sign of deltaY counts, so a large turn in one event still moves one program.
    if (deltaY < 0)
        Increment(-1);
    else if (deltaY > 0)
        Increment(1);
    return true;
}

void GroupPrgClass::Paint_Me(QImage &target) const
{
    QPainter g(&target);
    g.fillRect(target.rect(), QColor(0, 0, 0));
    g.setPen(QColor(170, 170, 170));
    // A one-pixel outline reaches one pixel beyond its rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom edges inside the image.
    g.drawRect(target.rect().adjusted(0, 0, -1, -1));
    g.setFont(systemFont(kTextPx));
    g.setPen(QColor(204, 204, 204));
    g.drawText(kTextX, kBaseline, get_BankProg());
    g.setPen(QColor(255, 255, 255));
    g.drawText(kNameX, kBaseline, QString::fromLatin1(Declaration_Module::RA5_PROG(gBank, gProg).Name()));
}

QImage GroupPrgClass::face() const
{
    // A new QImage has undefined pixels, so Paint_Me must begin with its full black fill.
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    Paint_Me(img);
    return img;
}

void GroupPrgClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, face());
}
