// Comments of units: one line of text per unit, own or foreign, kept in
// LBemerkung as "number comment" and between runs in the comments file.  A
// comment that is only "*" marks an own unit as dealt with; a comment in
// double quotes is a standing order, given to the unit at start-up unless
// the orders file already held orders for it; a comment beginning with '$'
// is a client command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TComments {
  std::string file_name = "QUARN3.DAT";
  // The file read_comments reads instead, when not empty (the comments of a
  // rescue taken over); they are written to file_name all the same.
  std::string read_from;
};

extern TComments Comments;

// Fresh state (default file name).
void Comments_Init();

// Longest comment typed in the client.
constexpr int Comment_Width = 73;

// Loads the comments file into LBemerkung (a missing file means no
// comments) and gives every own unit of the report whose orders did not come
// from the orders file the standing order of its comment.  Runs at start-up
// after the orders file was read.
void read_comments();

// Writes LBemerkung into the comments file, one record per line (CR LF),
// replacing the file safely.  A message when it cannot be written.
void write_comments();
// What write_comments writes, and where (the comments file as it is found,
// also under another letter case, or its name).
std::string Comments_Bytes();
std::string Comments_Path();

// Positions LBemerkung on the first record whose leading number is the
// unit's (World.Bemerkung loaded); false when there is none.
bool Find_Comment(int32_t number);

// The comment of a record: the text after its first blank (empty when it
// has none).
std::string_view Comment_Text(std::string_view record);
// The comment of a unit, or the empty text.  Leaves LBemerkung on it.
std::string Unit_Comment(int32_t number);

// A standing order: the comment, trimmed, is longer than 2 characters and
// begins and ends with a double quote.
bool Is_Standing_Order(std::string_view record);
// A client command: the comment, trimmed, is at least 3 characters long and
// begins with '$'.
bool Is_Client_Command(std::string_view record);

// The unit panel of the lower window (columns 2-78, rows 35-49): name,
// party and the description lines of the unit in World.Einheit.
void Show_Unit_Description();

// The comment of the unit in World.Einheit (key '*' of the unit list): a
// window with the unit's panel and a field of 73 characters.  A changed
// entry replaces, deletes or adds the unit's comment; the unit's order state
// becomes 7 and the unit is stored in its unit list of World.Region (the
// own list for a unit of the own party), which the caller has positioned on
// it.  ESC changes nothing.
void Edit_Comment();

// Key '+' of the unit list: no comment gives the unit the comment "*", the
// comment "*" is removed, any other comment stays (with the warning beep).
void Toggle_Star();

// The comments manager (Ctrl-K): pages through all comments with the unit
// each belongs to; 'L' deletes one.
void Comment_Manager();
