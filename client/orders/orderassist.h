// Help while a unit's orders are typed: the orders checked with the
// checker's own rules (marks in the editor with the checker's texts), and
// completion of the word before the cursor from the checker's vocabulary.
// Neither changes the text or the orders file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/editor/editor.h"

// The findings of the checker for the orders of one unit, checked with the
// unit bookkeeping in the frame the single-unit check builds (its party
// line, EINHEIT, the orders as they are stored, one person and 16000 silver
// for each temporary unit named, NAECHSTER).  Each finding is on the line
// of the orders it names (a finding on a line of the frame on the first or
// the last order line), its text "Fehler: ..." or "Warnung: ..." as orakel
// words it, with the lines it names as lines of the orders.
std::vector<TEditor_Finding> Check_Order_Lines(const std::vector<std::string>& lines);

// The word before the cursor (column `col` of the line) and the words that
// may stand in its place: order keywords at the start of the line, then
// what the order takes there (parameters, items in the form the amount asks
// for, skills, spells, ship types, directions, options, and the numbers of
// the units in `units`).  A candidate with blanks is put in double quotes.
TEditor_Completion Complete_Order_Word(const std::string& line, int col, const std::vector<int32_t>& units);

// Marks, their colours, the finding text on the row of the orders window
// below the text (`text_row`), and completion for the editing of the orders
// of the unit in the unit buffer; the checker only when one is configured.
void Install_Order_Assist(int text_row);
// The editor without them again.
void Remove_Order_Assist();
