// The region data form: entering or correcting the data of a region that the
// current report does not describe (seen in earlier turns, known only as a
// neighbour, or an empty map position).
#pragma once

// The form in the panel area for the region in the region buffer ("d": full
// form, "D": terrain only).  Does nothing for a region of the current report.
// Stores, appends or (name "LOESCHEN") deletes the region unless the form
// was left with Escape; the caller redraws map, cursor and panel.
void Edit_Region(bool terrain_only);

// Ctrl-O: empties the type-ahead queue and queues "D", "~" and Enter, so that
// the terrain-only form makes the cursor region an ocean region.
void Queue_Ocean_Keys();
