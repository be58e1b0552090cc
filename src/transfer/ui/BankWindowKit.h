#pragma once
// What the two bank windows (the bank loader and the Save-as-SysEx window) share: their labels
// and buttons, the column of bank buttons with their count labels placed in four blocks of eight
// rows, the contents list of one bank's 16 programs, the summary list, and the contents list's
// context menu (copy the selected programs, or audition the one selected program).
#include "core/QVL_PROGRAM.h"

#include <QRect>
#include <QString>
#include <functional>

class BankChoiceButton;
class List_BoxClass;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace BankWindowKit {

// Contents list and summary list, in the same place (both hidden when made).
inline constexpr QRect ContentsRect{145, 38, 350, 608};
inline constexpr QRect SummaryRect{140, 39, 346, 605};
inline constexpr int LabelPx = 11;
inline constexpr int SourcePx = 10;
inline constexpr int Rows = 32;

// Row i stands at the summary list's top + 19·i + 2·(i div 8).
constexpr int rowTop(int listTop, int i) { return listTop + 19 * i + 2 * (i / 8); }

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry);
QPushButton *button(QWidget *parent, const QString &text, const QRect &geometry);
// A bank button ("Bank U-1" …) of the left column, 80 × 17, at the given left and font size.
void setUpBankButton(BankChoiceButton &b, int left, int pixels);
// A count label ("0", centred) beside a bank button.
QLabel *countLabel(QLabel *made);
// The contents list: headings "No.", "Program", "Category", several rows selectable, never
// sorted; its open step sets the widths "70,160,150".
void setUpContentsList(List_BoxClass &list);
// The summary list: three columns, no heading, Arial 12 in 18-pixel rows on black; selected
// rows in black text.
void setUpSummaryList(QTableWidget &list);

// Shows `bank`'s 16 programs: label, stored name and category of each program `programAt`
// gives as whole, else "          empty" in the category column. Widths "80,160,140".
void showPrograms(List_BoxClass &list, int bank, const std::function<QVL_PROGRAM *(int slot)> &programAt);

// The context menu of a contents list at (x, y) in its viewport, for the programs of `bank`:
// with one row selected, "Copy  U-1 04  name", a separator and "Audit - send to edit buffer"
// (nothing at all for an absent program); with several, "Copy  Programs". The copy runs `copy`,
// the audition sends the program to the edit buffer and shows it. Returns false (the click is the
// list's) when no row is selected.
bool contentsMenu(List_BoxClass &list, int x, int y, int bank, const std::function<QVL_PROGRAM *(int slot)> &programAt,
                  const std::function<void()> &copy);
// The whole programs of the selected rows, in row order.
QList<QVL_PROGRAM> selectedPrograms(const List_BoxClass &list, const std::function<QVL_PROGRAM *(int slot)> &programAt);

} // namespace BankWindowKit
