// The first comment of every unit number in LBemerkung, so that the unit
// list can show the comment of the unit under its cursor, and the jumps to
// commented units can test a unit, without walking all comments each time.
// The table is built by one walk of LBemerkung on first use and again
// whenever the list has changed since (a comment edited, added or deleted).
#pragma once

#include <cstdint>

// The record number of the first record of LBemerkung whose leading number
// (read leniently) is `number`; 0 when there is none or no LBemerkung.
// Moves LBemerkung only when it rebuilds the table.
int32_t Comment_Record(int32_t number);
