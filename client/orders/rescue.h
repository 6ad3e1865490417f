// The rescue of the player's work when the program is ended from outside (a
// hang-up, a termination signal, the terminal gone): at the next wait for
// input the orders as the next save would write them, with the text of the
// unit being edited as the editor has it, and the comments go into files of
// their own next to the game's files.  The orders file, the map, the
// comments file and the configuration are not touched.  The next start in
// that directory offers to take the rescue over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TRescue {
  // The rescued orders (in the form of the orders file) and comments (in
  // the form of the comments file).  A game file of such a name (the
  // orders file may be called anything) is never written over: the
  // rescue then takes another name (Rescue_Name).
  std::string orders_file = "QUARN_R.TXT";
  std::string comments_file = "QUARN3_R.DAT";
  // The unit whose orders are being edited, 0 for none; order editing sets
  // it while its text is in the editor or the scratch file only.
  int32_t edit_unit = 0;
  // The rescue of this run was made (it is made once).
  bool made = false;
  // What was rescued, and what failed, for the line on standard error.
  std::vector<std::string> written, failed;
  // A rescue found at the start: taken over (its files go once the orders
  // file and the comments file have been saved) or kept for later (a rescue
  // of this run then does not replace it: it is moved aside first).
  bool orders_taken = false, comments_taken = false;
  bool kept = false;
};

extern TRescue Rescue;

// Fresh state (default names, nothing rescued, nothing found).
void Rescue_Init();

// Writes the rescue with the atomic writer: the orders when they differ from
// the orders file (units with orders, `edit_text` or, without it, the
// scratch file standing for the orders of the unit being edited) and the
// comments when they differ from the comments file.  Once per run; no box is
// shown (the terminal may be gone).
void Write_Rescue(const std::string* edit_text = nullptr);

// The wait's hook (Input.ending_hook) of the running client: the rescue,
// with the editor's text when the orders editor is running.
void Rescue_At_Ending();

// At start-up, after the orders file and before the comments file: a rescue
// found is offered ("Ja" takes it over: its orders replace those read, its
// comments are read instead of the comments file; "Nein" keeps it for a
// later start; "Löschen" deletes it after a second question).
void Offer_Rescue();

// A save that makes a rescue taken over unnecessary: the file of that part
// is removed.
enum TRescue_Part { Rescue_Orders, Rescue_Comments };
void Rescue_Saved(TRescue_Part part);

// The name a rescue's part is written, offered and removed under: its name
// in TRescue, or, when that names a file of the game (the orders file, its
// backup, the comments, the report, the export file, the map or the
// configuration, in any letter case), the first of NAME1.EXT, NAME2.EXT ...
// that names none (QUARN_R1.TXT for an orders file called quarn_r.txt).
std::string Rescue_Name(TRescue_Part part);

// The line for standard error once the terminal is back (empty when nothing
// was to be rescued): what was rescued where, or what could not be written.
std::string Rescue_Report();

// The names of the rescue's files (for the clean-up of leftover temporary
// files).
std::vector<std::string> Rescue_File_Names();
