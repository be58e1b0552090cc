/*
 * Paints panel section 20 from the current bank and program in Program_Module, which are clamped
 * again at each use. indii_20_bnr draws the fixed captions, lines and border, lets the section
 * paint its controls, and ends with Print_LED_7_H. That one sets and draws the factory lamp, the
 * program buttons through Set_Program, the bank button and then the three glyphs. The controls are
 * shared pointers of Ror_2_Module that may be null, so each is tested before use.
 */
#include "editor/BankDisplayPainter.h"

#include "core/Program_Module.h"
#include "core/Resources.h"
#include "editor/Group_Module.h"
#include "editor/PanelPaint.h"
#include "editor/QvLOtherContView.h"
#include "editor/Section_Class.h"
#include "params/Ror_2_Module.h"

#include <QPainter>
#include <algorithm>

namespace BankDisplayPainter {

namespace {

constexpr int kSection = 20;
constexpr qint64 kUserBanks = 16;
constexpr qint64 kLastBank = 31;
constexpr qint64 kLastProgram = 15;
constexpr qint64 kCaptionSize = 14;
constexpr float kDisplayLeft = 818.0f;
constexpr float kDisplayTop = 4.0f;
constexpr float kCellOffsets[3] = {2.0f, 25.0f, 48.0f};
constexpr float kGreyLineY = 57.0f;
constexpr float kProgramLineInset = 32.0f;
const QColor kGreyText{0x80, 0x80, 0x80};

qint64 clampedBank() { return std::clamp<qint64>(Program_Module::Cur_SBn, 0, kLastBank); }
qint64 clampedProgram() { return std::clamp<qint64>(Program_Module::Cur_SPr, 0, kLastProgram); }

} // namespace

std::array<int, 3> displayCells(qint64 bank, qint64 program)
{
    bank = std::clamp<qint64>(bank, 0, kLastBank);
    const int p = int(std::clamp<qint64>(program, 0, kLastProgram)) + 1;
    // Both halves of the bank range show as 1 to 16: banks 0 and 16 each give 1, banks 15 and 31
    // each give 16. The digits alone don't tell them apart; the factory lamp does.
    const int b = int(bank < kUserBanks ? bank + 1 : bank - (kUserBanks - 1));
    return {b, p < 10 ? 0 : 1, p < 10 ? p : p - 10};
}

std::array<char, 3> displayText(qint64 bank, qint64 program)
{
    const std::array<int, 3> cells = displayCells(bank, program);
    std::array<char, 3> text{};
    // Bank 25 with program 3 gives cells 10, 0, 4 and so the text "A04".
    for (std::size_t i = 0; i < cells.size(); ++i)
        text[i] = cells[i] < 10 ? char('0' + cells[i]) : char('A' + cells[i] - 10);
    return text;
}

void indii_20_bnr(Section_Class &s, QPainter &g)
{
    using namespace Ror_2_Module;
    const float S = Group_Module::ScaleEdit;
    s.print_Lines(g, 28, 10, float(Group_Module::GR_W[kSection]), 3);
    s.print_Caption(180, g, 40, 59, kCaptionSize, QStringLiteral("LOW SPLIT"));
    s.print_Caption(182, g, 0, 59, kCaptionSize, QStringLiteral("SPLIT KEY"));
    const QvLVirCont *low = Par(180);
    const QvLVirCont *high = Par(181);
    if (low && high) {
        const QFont f = PanelPaint::font(14.0f * S);
        // Control positions are used as they stand and only the fixed offsets are multiplied by
        // the zoom, so Left, Top and Width must already be in zoomed pixels. The cast drops the
        // fraction to land on a whole pixel.
        const float y = float(qint64(float(low->Top) + 20.0f * S));
        PanelPaint::drawText(g, float(qint64(float(high->Left) - 40.0f * S)), y, f, PanelPaint::kWhite,
                             QStringLiteral("-2 oct"));
        PanelPaint::drawText(g, float(qint64(float(low->Left + high->Width) + 4.0f * S)), y, f,
                             PanelPaint::kWhite, QStringLiteral("-1 oct"));
        PanelPaint::drawText(g, float(qint64(float(high->Left + high->Width) + 6.0f * S)), y, f, kGreyText,
                             QStringLiteral("- set -"));
    }
    QvLOtherCont *factory = FactCntr.get();
    QvLOtherCont *bank = BankCntr.get();
    if (factory)
        s.print_Caption_other(g, factory->Left, factory->Top, factory->Width, 0, 57, kCaptionSize,
                              QStringLiteral("FACTORY"));
    if (bank)
        s.print_Caption_other(g, bank->Left, bank->Top, bank->Width, 0, 57, kCaptionSize,
                              QStringLiteral("BANK"));
    // The lines and numbers need the bank button and the whole row of program buttons, because
    // each line is measured from one button to its neighbour. A single missing one leaves them all
    // out.
    bool buttons = bank != nullptr;
    for (const auto &p : ProgCntr)
        buttons = buttons && p != nullptr;
    if (buttons) {
        const QvLOtherCont &first = *ProgCntr[0];
        s.print_Lines_gray(g, float(bank->Left + bank->Width), kGreyLineY * S,
                           float(first.Left - bank->Left - bank->Width), 0);
        for (std::size_t n = 0; n < ProgCntr.size(); ++n) {
            const QvLOtherCont &p = *ProgCntr[n];
            s.print_Caption_other(g, p.Left, p.Top, p.Width, 0, 60, kCaptionSize, QString::number(n + 1));
            if (n + 1 == ProgCntr.size())
                break;
            const QvLOtherCont &next = *ProgCntr[n + 1];
            // The length is the distance between the two left edges less one button width, so it
            // follows the layout at any zoom.
            s.print_Lines_gray(g, float(p.Left) + kProgramLineInset * S, kGreyLineY * S,
                               float(next.Left - p.Left - next.Width), 0);
        }
    }
    const QImage border = Resources::border1();
    if (!border.isNull()) {
        // The picture is stretched to the section's full width, while its height only follows the
        // zoom; its lower edge sits at the section's foot.
        const float h = float(border.height());
        PanelPaint::drawPicture(g, border,
                                QRectF(0, float(qint64(float(Group_Module::GR_H[kSection]) * S - h * S)),
                                       float(qint64(float(Group_Module::GR_W[kSection]) * S)), h * S),
                                QRectF(0, 0, border.width(), border.height()));
    }
    // Controls come before the lamps and digits, which must be painted last to lie on top.
    s.paintControls(g);
    Print_LED_7_H(s, g);
}

void Print_LED_7_H(Section_Class &s, QPainter &g)
{
    using namespace Ror_2_Module;
    const bool factoryBank = clampedBank() >= kUserBanks;
    if (QvLOtherCont *factory = FactCntr.get()) {
        factory->setValue(factoryBank ? 1 : 0, false);
        QvLOtherContView::GetImage(*factory, g);
    }
    Set_Program(s, g);
    if (QvLOtherCont *bank = BankCntr.get()) {
        bank->setValue(0, false);
        QvLOtherContView::GetImage(*bank, g);
    }
    const float S = Group_Module::ScaleEdit;
    const float w = float(qint64(float(kGlyphWidth) * S));
    const float h = float(qint64(float(kGlyphHeight) * S));
    // The left origin is cut to a whole pixel once; the cell offsets are then added unrounded. At
    // zoom 1.5 the origin is 1227 and the second glyph starts at 1264.5.
    const float x0 = float(qint64(kDisplayLeft * S));
    const float y = float(qint64(0.0f * S)) + kDisplayTop * S;
    const QImage glyphs = Resources::LED7LED();
    const std::array<int, 3> cells = displayCells(clampedBank(), clampedProgram());
    // The glyphs lie one below the other in the picture, and a cell number picks the row. Cell 10
    // starts at 35 * 10 + 1 = 351 and takes 33 rows, the 1 skipping the spare row above each
    // glyph.
    for (std::size_t i = 0; i < cells.size(); ++i)
        PanelPaint::drawPicture(g, glyphs, QRectF(x0 + kCellOffsets[i] * S, y, w, h),
                                QRectF(0, kGlyphPitch * cells[i] + 1, kGlyphWidth, kGlyphHeight));
}

void Set_Program(Section_Class &, QPainter &g)
{
    const qint64 current = clampedProgram();
    for (std::size_t n = 0; n < Ror_2_Module::ProgCntr.size(); ++n) {
        QvLOtherCont *p = Ror_2_Module::ProgCntr[n].get();
        if (p == nullptr)
            continue;
        // Every existing button gets a value, not just the current one, so the button of the
        // previous program goes dark in the same pass.
        p->setValue(qint64(n) == current ? 1 : 0, false);
        QvLOtherContView::GetImage(*p, g);
    }
}

} // namespace BankDisplayPainter
