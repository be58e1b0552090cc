/*
 * Binds the shared template grid to the filter store and gives it a column style of its own;
 * drawing, scrolling and selection stay in SeqGridCont.
 */
#include "templates/ui/FltGridCont.h"

namespace {
//                                                 width size left top  fore      selected
constexpr SeqGridCont::ColumnStyle Style[] = {{40,  12,  6,   13, 0xEFEFEF, 0xFFFFFF},
                                              {140, 12,  6,   27, 0xEFEFEF, 0xFFFFFF},
                                              {140, 11,  100, 41, 0x61D0DA, 0x61D0DA},
                                              {20,  10,  180, 17, 0xF0D6B3, 0xFFFFFF},
                                              {20,  10,  180, 32, 0xF0D6B3, 0xFFFFFF}};
} // namespace

FltGridCont::FltGridCont(QWidget *parent)
    : SeqGridCont(Seq_Module::filterStore(), parent)
{
}

// Reached through the virtual call in SeqGridCont::openEvent; applyStyle also puts Rows back to 0.
void FltGridCont::Set_Style()
{
    applyStyle(Style);
}
