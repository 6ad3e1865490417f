// File names, reading a file or block, saving with backups.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/files.h"
#include "toolkit/editor/ed_internal.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace fs = std::filesystem;

namespace ed {

std::string Full_Name(const std::string& name) { return platform::Absolute_Name(name); }

std::string Base_Name(const std::string& path) { return fs::path(path).filename().string(); }

std::string Add_Extension(const std::string& name) {
  std::string base = Base_Name(name);
  if (base.empty() || base.find('.') != std::string::npos) return name;
  return name + "." + Editor_Config.default_ext;
}

std::string Display_Name(const std::string& path) {
  std::string s = Upper(Base_Name(path)).substr(0, 12);
  s.resize(12, ' ');
  return s;
}

std::string Msg_Name(const std::string& path) {
  return Keep_End(path, 36);
}

bool Has_Wildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// A name is good when the file exists, or when a file of that name can be
// created (and is removed again).  An existing file is never touched.
bool Test_Name(const std::string& path) {
  if (path.empty() || path[0] == ' ') return false;
  const platform::File_Kind kind = platform::Kind_Of(path);
  if (kind == platform::File_Kind::Directory) return false;
  if (kind != platform::File_Kind::None) return true;
  std::FILE* f = platform::Open_File(path, "wbx");
  if (!f) return false;
  std::fclose(f);
  platform::Remove_File(path);
  return true;
}

namespace {

// Splits file contents into lines of at most 255 characters.  A text that ends
// with a line end yields an empty last piece: what follows the read text.
std::vector<std::string> Split_Lines(const std::string& data) {
  std::vector<std::string> out;
  size_t n = data.size();
  while (n > 0 && data[n - 1] == 0x1A) --n;  // DOS end-of-file mark
  size_t i = 0;
  for (;;) {
    size_t e = i;
    while (e < n && data[e] != '\n' && data[e] != '\r') ++e;
    // lines longer than 255 characters go on in the next line
    for (size_t p = i; p < e || p == i; p += 255) {
      out.emplace_back(data, p, std::min<size_t>(255, e - p));
      if (e - p <= 255) break;
    }
    if (e >= n) break;
    i = e + 1;
    if (data[e] == '\r' && i < n && data[i] == '\n') ++i;
    if (i >= n) {
      out.emplace_back();
      break;
    }
  }
  return out;
}

}  // namespace

bool Read_File(const std::string& path, bool as_block) {
  // Only a plain file is text: a directory or a device has no size to read.
  // No more than the line table can take: each line is at most 255
  // characters and its line end.
  long room_lines = std::max(0L, E->limit - (as_block ? Count() : 1));
  size_t most = static_cast<size_t>(room_lines + 2) * 257;
  std::string data;
  if (platform::Kind_Of(path) != platform::File_Kind::Regular || !platform::Read_File(path, data, most)) {
    Error_Box("Blockdatei-Lesefehler");
    return false;
  }
  Draw_Status_Text("Lesen  "_cp + path, Color(4));
  Flush_Screen();
  auto parts = Split_Lines(data);
  if (!as_block && parts.size() > 1 && parts.back().empty()) parts.pop_back();
  if (!as_block) {
    E->lines.assign(1, std::string());
    E->used = 0;
    E->bb = E->be = TPos{};
    E->block = false;
    E->line = E->col = 1;
  }
  // Limits: the line table and the memory kept free while reading.
  std::string warn;
  // Reformatting can leave more lines than the limit: then only the cursor
  // line takes text.
  long room = std::max(0L, E->limit - Count());
  if (static_cast<long>(parts.size()) - 1 > room) {
    parts.resize(static_cast<size_t>(room + 1));
    warn = "Höchstens "_cp + std::to_string(E->limit) + " Zeilen zulässig;"_cp +
           "Datei nicht vollständig eingeladen.;"_cp + "Taste drücken..."_cp;
  }
  long mem = Free_Memory() - 1000, chars = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    chars += static_cast<long>((parts[i].size() + 15) / 16 * 16);
    if (chars > mem) {
      parts.resize(std::max<size_t>(i, 1));
      if (i == 0) parts[0].clear();
      warn = "Ungenügend Speicherplatz zum Blocklesen. "_cp;
      break;
    }
  }
  TPos at{E->line, E->col};
  if (!as_block) {
    // a new text: the lines are taken as they are
    long used = 0;
    for (auto& l : parts) used += static_cast<long>((l.size() + 15) / 16 * 16);
    E->lines = std::move(parts);
    if (E->lines.empty()) E->lines.emplace_back();
    E->used = used;
  } else if (static_cast<int>(parts.size()) > 1 || !parts[0].empty()) {
    int k = static_cast<int>(parts.size()) - 1;
    // The lines that take up the cursor line's text must stay within the
    // line length, as with copying a block.
    int len = Len(at.line), c = at.col - 1;
    int left = len < c && k > 0 && parts[0].empty() ? len : c;
    int right = std::max(0, len - c);
    int first = static_cast<int>(parts[0].size()), last = static_cast<int>(parts.back().size());
    bool too_long = k == 0 ? left + right > 0 && left + first + right > Max_Line
                           : (left > 0 && left + first > Max_Line) || (right > 0 && last + right > Max_Line);
    if (too_long) {
      Error_Box(" Zeile zu lang... Nur 254 Zeichen sind erlaubt."_cp);
      return false;
    }
    Insert_At(at, parts);
    E->bb = at;
    E->be = k == 0 ? TPos{at.line, at.col + static_cast<int>(parts[0].size())}
                   : TPos{at.line + k, static_cast<int>(parts.back().size()) + 1};
    Check_Block();
  }
  while (Count() > 1 && Count() > E->line && Line(Count()).empty()) {
    E->lines.pop_back();
  }
  if (!as_block) {
    E->bb = E->be = TPos{};
    E->block = false;
    E->modified = false;
    E->changes = 0;
    E->line = E->col = 1;
    E->cut_from = warn.empty() ? std::string() : path;
    Reset_History();
  }
  if (!warn.empty()) Error_Box(warn + "CENTERTEXT");
  return true;
}

namespace {

// A text read only in part would replace the longer file it came from.
bool Replaces_Cut_File(const std::string& target) {
  return !E->cut_from.empty() && (target == E->cut_from || platform::Same_File(target, E->cut_from));
}

void Tell_Cut_File() { Error_Lines({Msg_Name(E->cut_from), "Datei nicht vollständig eingeladen."_cp}); }

}  // namespace

bool Ask_Save_Name(const std::string& prompt, std::string& name, bool whole_text) {
  if (E->nocreate) {
    Error_Box("Dateierstellung nicht zulässig."_cp);
    return false;
  }
  for (;;) {
    std::string v = name;
    if (!Prompt(prompt, v)) return false;
    while (!v.empty() && v.back() == ' ') v.pop_back();
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    if (v.empty()) return false;
    v = Full_Name(Add_Extension(v));
    if (Upper(Base_Name(v)) == "NONAME.TXT") {
      Error_Lines({Msg_Name(v), "ist eine reservierte Bezeichnung."_cp});
      continue;
    }
    if (!Test_Name(v)) {
      Error_Lines({Msg_Name(v), "ist ein unzulässiger DOS Dateiname, oder gerät mit einem Unterverzeichnisnamen in Konflikt."_cp});
      continue;
    }
    if (whole_text && Replaces_Cut_File(v)) {
      Tell_Cut_File();
      continue;
    }
    if (platform::Kind_Of(v) != platform::File_Kind::None) {
      bool esc = false;
      if (!Ask_Yes_Lines({"Datei "_cp + Msg_Name(v) + " existiert" + ". " + "Überschreiben?"_cp}, &esc)) {
        if (esc) return false;
        continue;
      }
    }
    name = v;
    return true;
  }
}

std::string Text_Bytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) {
    bytes += Rtrim(l);
    bytes += "\r\n";
  }
  return bytes;
}

Save_Result Save(Save_Kind kind) {
  std::string target;
  if (kind == Save_Kind::Text) {
    if (!E->modified) return Save_Result::Done;
    target = E->name;
    // A text cut at reading goes to another name than its file's.
    const bool cut = Replaces_Cut_File(target);
    if (cut) Tell_Cut_File();
    if (cut || Upper(Base_Name(target)) == "NONAME.TXT") {
      std::string v = target;
      if (!Ask_Save_Name("Sichern als:", v)) return Save_Result::Cancelled;
      target = v;
    }
  } else if (kind == Save_Kind::Text_As) {
    std::string v = E->name;
    if (!Ask_Save_Name("Sichern als:", v)) return Save_Result::Cancelled;
    target = v;
  } else {
    std::string v = Editor_Config.last_block_file;
    if (!Ask_Save_Name("Blocksicherung:", v, false)) return Save_Result::Cancelled;
    target = v;
  }

  // The lines to write.
  std::vector<std::string> out;
  if (kind == Save_Kind::Block) {
    // An end at the end of a line (column 255) takes the whole line, also an
    // empty one.
    out = Block_Parts();
    if (out.size() > 1 && out.back().empty() && E->be.col < 255) out.pop_back();
  } else {
    out = E->lines;
  }
  const std::string bytes = Text_Bytes(out);

  if (kind != Save_Kind::Block && !E->nobackup && platform::Kind_Of(target) != platform::File_Kind::None) {
    std::string bak = fs::path(target).replace_extension("BAK").string();
    if (bak != target) {
      // A copy, not a rename: the file itself stays in place until the new
      // contents have replaced it.
      std::string old_bytes;
      if (platform::Read_File(target, old_bytes)) platform::Write_File_Atomic(bak, old_bytes);
    }
  }
  const int64_t space = platform::Free_Space(fs::path(target).parent_path().string());
  if (space >= 0 && static_cast<uint64_t>(space) <= bytes.size()) {
    Error_Box("Speichermedium voll.");
    return Save_Result::Failed;
  }
  Draw_Status_Text("Schreiben "_cp + target, Color(2));
  Flush_Screen();
  if (!platform::Write_File_Atomic(target, bytes)) {
    if (kind == Save_Kind::Block) Error_Lines({"Schreibfehler "_cp + Msg_Name(target)});
    return Save_Result::Failed;
  }
  Editor_Config.last_written = target;
  if (kind == Save_Kind::Block) {
    Editor_Config.last_block_file = target;
  } else {
    E->modified = false;
    E->changes = 0;
    E->name = target;
    E->shown = Display_Name(target);
  }
  return Save_Result::Done;
}

}  // namespace ed
