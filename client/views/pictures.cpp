/*
 * Gathers the known world for the picture writers and gives them common colours, titles and user
 * dialogue. Region records are read through the shared World.Region buffer, so the walk over
 * LRegion copies what it keeps and then restores the buffer. Titles and terrain captions are CP437
 * text.
 */
#include "client/views/pictures.h"

#include <algorithm>
#include <unordered_set>

#include "client/views/keepregion.h"
#include "platform/cp437.h"
#include "toolkit/boxes.h"
#include "toolkit/palette.h"
#include "toolkit/text.h"

std::array<TRgb, 16> Overview_Colours() {
  uint8_t standard[64][3];
  Standard_Palette(standard);
  std::array<TRgb, 16> out;
  // The registers hold 6 bits a component; 63 becomes 255.
  auto eight = [](uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); };
  for (int k = 0; k < 16; ++k) {
    // A colour number is not itself a palette index: Color_Register gives its place among the 64
    // registers. A component of 42 becomes (42 * 255 + 31) / 63 = 170.
    const uint8_t* rgb = standard[Color_Register(k)];
    out[k] = {eight(rgb[0]), eight(rgb[1]), eight(rgb[2])};
  }
  return out;
}

TRgb Dimmed(TRgb c) {
  // Less than half of the colour over a dark grey: still told apart, clearly
  // not of this turn.
  auto fade = [](uint8_t v) { return static_cast<uint8_t>((v * 45 + 80 * 55) / 100); };
  // A component of 0 becomes 44 and one of 255 becomes 158.
  return {fade(c.r), fade(c.g), fade(c.b)};
}

TKnown_World Known_World() {
  TKnown_World w;
  THMListe* list = World.LRegion;
  if (!list || list->Count() == 0) return w;
  TKeep_Region keep;
  const TRegion& r = World.Region;
  std::unordered_set<uint32_t> seen;
  seen.reserve(static_cast<size_t>(list->Count()) * 2);
  bool first = true;
  for (list->GoTop(); !list->Eof(); list->Skip(1)) {
    if (r.X > Position_Max || r.Y > Position_Max) continue;
    // Both halves pass through uint16_t because a negative Y would otherwise sign-extend over the
    // bits of X.
    const uint32_t key = static_cast<uint32_t>(static_cast<uint16_t>(r.X)) << 16 | static_cast<uint16_t>(r.Y);
    if (!seen.insert(key).second) continue;
    w.regions.push_back(r);
    // The box starts at the first accepted region; grown from its default corners it could take in
    // positions that hold none.
    if (first) {
      w.box = {r.X, r.Y, r.X, r.Y};
      first = false;
    }
    w.box.x1 = std::min(w.box.x1, r.X);
    w.box.y1 = std::min(w.box.y1, r.Y);
    w.box.x2 = std::max(w.box.x2, r.X);
    w.box.y2 = std::max(w.box.y2, r.Y);
  }
  keep.Restore();
  return w;
}

bool Has_Own_Units(const TRegion& r) { return r.Own_Units && r.Own_Units->Count() > 0; }

int Turn_Of_Status(int16_t status) {
  if (status <= 100) return 0;
  // Status 203 gives (2 - 1) * 12 + 3 = 15.
  return (status / 100 - 1) * 12 + status % 100;
}

std::string Picture_Title() {
  std::string t = "Weltkarte";
  if (World.Own_Party >= 0) {
    const TPartei saved = World.Partei;  // the lookup walks LPartei through the buffer
    t += " der Partei " + Party_Name(World.Own_Party) + " (" + std::to_string(World.Own_Party) + ")";
    World.Partei = saved;
  }
  if (World.Report_Turn > 0) t += ", Runde " + std::to_string(World.Report_Turn);
  return t;
}

std::string_view Terrain_Caption(int index) {
  static constexpr std::string_view captions[Terrain_Count] = {
      "Berge"_cpv, "Ebene"_cpv, "Gletscher"_cpv, "Hochland"_cpv, "Ozean"_cpv,
      "Sumpf"_cpv, "Wald"_cpv,  "Wüste"_cpv,     "unbekannt"_cpv,
  };
  return index >= 0 && index < Terrain_Count ? captions[index] : captions[Terrain_Count - 1];
}

bool Tell_Picture_Result(const TPicture_Result& result) {
  // The message carries the file name: its words are text, not options.
  INFO(result.message, (result.ok ? Info_Note : Info_Back) | Info_Literal);
  return result.ok;
}

void Ask_Picture(std::string_view prompt, std::string_view offered,
                 TPicture_Result (*write)(const std::string& file_name)) {
  std::string name(offered);
  // The name enters the question padded with blanks to at least 40 characters, so Trim has to
  // remove them before it names a file.
  name.resize(std::max<size_t>(name.size(), 40), ' ');
  if (!Ask_Text(prompt, name)) return;
  const std::string file(Trim(name));
  if (file.empty()) return;
  Tell_Picture_Result(write(file));
}
