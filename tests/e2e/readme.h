// The README's tables as data, so that the help text and the manual pages
// can be held against what the README says exists.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {

inline std::string Readme() { return Read_File(std::filesystem::path(QUARN_SOURCE) / "README.md"); }

// The part of a Markdown text from the heading line (e.g. "## orakel") up
// to the next heading of the same or a higher level; empty when there is
// no such heading.
inline std::string Markdown_Section(const std::string& text, const std::string& heading) {
  size_t at = text.rfind(heading + "\n", 0) == 0 ? 0 : text.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  if (at > 0) ++at;
  const std::string level = heading.substr(0, heading.find(' ') + 1);  // "## "
  size_t end = at + heading.size();
  for (;;) {
    end = text.find('\n', end);
    if (end == std::string::npos) return text.substr(at);
    ++end;
    // A heading of this level or above: as many '#' or fewer, then a blank.
    size_t hashes = 0;
    while (end + hashes < text.size() && text[end + hashes] == '#') ++hashes;
    if (hashes > 0 && hashes < level.size() && end + hashes < text.size() && text[end + hashes] == ' ')
      return text.substr(at, end - at);
  }
}

// The first cells of the table whose header row begins with `header`
// ("| switch |"), the header itself and the rule below it left out.
inline std::vector<std::string> First_Cells(const std::string& text, const std::string& header) {
  std::vector<std::string> cells;
  size_t at = text.find("\n" + header);
  if (at == std::string::npos) return cells;
  at = text.find('\n', at + 1);  // the header row's end
  at = text.find('\n', at + 1);  // the rule's end
  while (at != std::string::npos && at + 1 < text.size() && text[at + 1] == '|') {
    size_t end = text.find('\n', at + 1);
    std::string row = text.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    std::string cell = row.substr(0, row.find(" |"));
    while (!cell.empty() && cell.front() == ' ') cell.erase(cell.begin());
    cells.push_back(cell);
    at = end;
  }
  return cells;
}

// The texts between backticks in a cell; the whole cell when it has none.
inline std::vector<std::string> Code_Spans(const std::string& cell) {
  std::vector<std::string> spans;
  static const std::regex code("`([^`]+)`");
  for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it) spans.push_back((*it)[1]);
  if (spans.empty()) spans.push_back(cell);
  return spans;
}

inline std::string Lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace e2e
