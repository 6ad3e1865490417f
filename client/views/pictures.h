// What the pictures of the world (the PNG map and the HTML map) share: the
// regions they show, the colours of the overview map and the result a caller
// shows to the user.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/store/world.h"
#include "client/views/exports.h"

// The outcome of writing a picture.  The message is for an INFO box (code
// page 437, ";" separates its lines): what was written, or why nothing was.
struct TPicture_Result {
  bool ok = false;
  std::string message;
};

// One colour at 8 bits per component.
struct TRgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TRgb&) const = default;
};

// The 16 colours of the overview map.  A mode set loads the standard EGA
// colours for the overview whatever palette the text screen shows, so the
// pictures use them too: the same world looks the same in every player's
// picture.
std::array<TRgb, 16> Overview_Colours();

// A colour faded towards grey: the look of regions whose details are not of
// this turn.
TRgb Dimmed(TRgb c);

// The colour index of a region position without a region (the overview's
// background).
constexpr uint8_t Picture_Background = 9;

// The regions a picture shows: every record of LRegion whose coordinates are
// real positions (a coordinate above 9999 stands for no position, as in the
// map exchange file), the first record of a position winning, in LRegion
// order, and the smallest box holding them.
struct TKnown_World {
  std::vector<TRegion> regions;
  TMap_Box box;
};
TKnown_World Known_World();

// Highest coordinate that is a real position.
constexpr int16_t Position_Max = 9999;

// Whether the region has a unit of the own party (only regions of this
// run's report have unit lists).
bool Has_Own_Units(const TRegion& r);

// The turn number of a Status above 100 (year * 100 + month): (year - 1) *
// 12 + month; 0 for any other Status.
int Turn_Of_Status(int16_t status);


// The title of a picture (CP437): "Weltkarte", the own party's name and
// number when a report was read, and its turn.
std::string Picture_Title();

// Tells the outcome of writing a picture in a box: what was written, or why
// nothing was.  Returns result.ok.
bool Tell_Picture_Result(const TPicture_Result& result);

// Asks for the file name of a picture (the prompt and the name offered,
// CP437), writes the picture with the writer and tells the outcome; an
// empty name or a cancelled question writes nothing.
void Ask_Picture(std::string_view prompt, std::string_view offered,
                 TPicture_Result (*write)(const std::string& file_name));

// The name of a terrain (index of Terrain_Table) as the pictures write it:
// the table's names, with the umlaut of "Wüste" (CP437).
std::string_view Terrain_Caption(int index);
