// Editing the orders of an own unit: the order lines go to a scratch file,
// the text editor runs on it below the unit list, and the edited lines become
// the unit's orders again.  While the editor runs, F5 types the orders of a
// new temporary unit, F6 the unit's description as a BESCHREIBE order and F8
// a request for silver.  Also the one order for all own units of a region and
// the orders box of the unit list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class THMListe;

// Silver asked for each recruited person.
constexpr int32_t Recruit_Cost = 50;

// The whole editing of the unit in the unit buffer (an own unit; the unit
// list of its region in the region buffer positioned on it), through the
// scratch file Checkrun.edit_file ("QUARN2.TMP" in the current directory),
// which the check of the unit's orders reads when a checker is configured.
// Afterwards the unit holds the edited orders, its order state is 4 and its
// record is stored.
void Edit_Commands();

// Writes the order lines of the unit in the unit buffer to the scratch file,
// one order per line; false (after a message) when it cannot be created.
bool Write_Edit_File();
// Reads the scratch file back as the unit's orders (replacing the old ones),
// then deletes it; false (after a message, the orders unchanged) when it
// cannot be read.
bool Read_Edit_File();

// Removes every order line of the unit in the unit buffer.
void Delete_Commands();
// Appends an order line to the unit in the unit buffer.
void Add_Command(std::string_view text);

// The orders of an edited text (the scratch file's bytes): each line as
// Order_Text stores it, without the empty lines at the end.
std::vector<std::string> Edited_Orders(std::string_view bytes);

// The order text as it is stored: lower-case umlauts and ß spelt out (ae, oe,
// ue, ss), capital umlauts kept; an empty or blank line becomes ";".  Cut to
// the 254 characters an order line holds.
std::string Order_Text(std::string_view line);
// Only the first of these: lower-case umlauts and ß spelt out, capital
// umlauts kept, nothing else changed.
std::string Spell_Out_Umlauts(std::string_view line);

// The editor's function keys: F5, F6 and F8.
void New_Temp_Unit();
void Describe_Unit();
void Allot_Silver();

// The text of a silver request (F8).
std::string Silver_Request(int32_t sum);

// Asks for one order and appends it to every own unit of the region in the
// region buffer (Ctrl-W of the map).  The order states stay as they are.
void Command_For_All();

// The orders box of the unit list: rows 38 to 46 cleared from column 3 to
// 77, then the first 9 order lines of the unit in the unit buffer, each cut
// to 75 characters; "Nicht verfügbar!" for a unit of another party.
void Show_Commands();
