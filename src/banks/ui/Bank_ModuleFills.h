#pragma once
// The fills of the program grids: a grid is given the slots of one bank, of one category (also
// chosen from a pop-up of the category names), of the programs with their arpeggiator on, or of
// the generator's first sixteen offspring (copied into the scratch row 32 first). Every fill
// leaves the grid with no selection, its view at the top, and redrawn; none raises ValueChanged.
class QvlGridCont;

namespace Bank_Module {

// Bank 0..32; any other number leaves the grid as it is.
void Populate_Bank(int bank, QvlGridCont &grid);
void Populate_Cat(int category, QvlGridCont &grid);
void Populate_Arp(QvlGridCont &grid);
// Pops up the 16 category names at the mouse; a dismissed menu leaves the grid as it is.
void Populate_Cat_Menu(QvlGridCont &grid);
// Before anything was generated, leaves the grid and row 32 as they are.
void Populate_FromKids(QvlGridCont &grid);

} // namespace Bank_Module
