// The report list screens (messages, events, battles, errors, addresses),
// the list browser they share with other screens, and the jump from a line
// to the unit it names.
#pragma once

#include <string>
#include <string_view>

class THMListe;

// Shows the text lines of a list in a framed window sized to the list (5 to
// 28 visible rows), growing from the default explode source.  Returns the
// line chosen with Enter (or a double click), the empty text after Escape.
// An empty list gives the message "Keine Daten".  With `position` the bar
// starts on that line, and the number of the line chosen is put there.
std::string Browse_List(THMListe* list, std::string_view title, std::string_view subtitle,
                        std::string_view foot, int* position = nullptr);

// A report line names a unit by its name and its number in parentheses: the
// cursor moves to that unit's region and the unit list opens on it.
void Unit_In_Line(std::string_view line);

// The five list screens (F2, F3, F4, F5, F10 and the buttons "Meldng",
// "Ereign", "Fehler").
void Show_Meldungen();
void Show_Ereignisse();
void Show_Kaempfe();
void Show_Fehler();
void Show_Adressen();
