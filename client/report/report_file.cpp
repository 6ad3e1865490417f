#include "client/report/report_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"

TReport_File::~TReport_File() { Close(); }

bool TReport_File::Open(const std::string& path) {
  Close();
  size_ = 0;
  // A directory opens as a stream here but can never be read.
  if (platform::Kind_Of(path) == platform::File_Kind::Directory) {
    errno = EISDIR;
    return false;
  }
  file_ = platform::Open_File(path, "rb");
  if (!file_) return false;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    long n = std::ftell(file_);
    size_ = n > 0 ? n : 0;
    std::fseek(file_, 0, SEEK_SET);
  }
  from_memory_ = false;
  block_len_ = block_pos_ = 0;
  skip_lf_ = at_end_ = eof_ = false;
  consumed_ = 0;
  line_.clear();
  line_.reserve(Report_Max_Line + 1);
  return true;
}

void TReport_File::Open_Bytes(std::string bytes) {
  Close();
  memory_ = std::move(bytes);
  size_ = static_cast<int64_t>(memory_.size());
  from_memory_ = true;
  block_len_ = block_pos_ = 0;
  skip_lf_ = at_end_ = eof_ = false;
  consumed_ = 0;
  line_.clear();
  line_.reserve(Report_Max_Line + 1);
}

void TReport_File::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// The next block; false when the file has ended.
bool TReport_File::Fill() {
  if (at_end_) return false;
  size_t n = 0;
  if (from_memory_) {
    size_t start = static_cast<size_t>(consumed_);
    n = std::min<size_t>(Report_Block_Size, memory_.size() - start);
    std::memcpy(block_, memory_.data() + start, n);
  } else if (file_) {
    n = std::fread(block_, 1, Report_Block_Size, file_);
    // A failed read is a disk read error, not the end of the report: what
    // follows it would be missing without a word.
    if (n < static_cast<size_t>(Report_Block_Size) && std::ferror(file_)) throw Report_Read_Error{100};
  }
  block_len_ = n;
  block_pos_ = 0;
  if (n == 0) at_end_ = true;
  return n > 0;
}

int TReport_File::Report_Line() {
  ++line_count_;
  line_.clear();
  bool any = false;
  for (;;) {
    if (block_pos_ >= block_len_ && !Fill()) break;
    const char* p = block_ + block_pos_;
    const char* end = block_ + block_len_;
    if (skip_lf_) {
      skip_lf_ = false;
      if (*p == '\n') {
        ++p;
        ++block_pos_;
        ++consumed_;
        if (p == end) continue;
      }
    }
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    size_t piece = static_cast<size_t>(q - p);
    if (line_.size() + piece > static_cast<size_t>(Report_Max_Line))
      throw Report_Fatal{"Es existiert im Computerreport eine Zeile mit einer Laenge;groesser als "
                         "1500 Zeichen.;;Fehler: unerwartete Zeilenlaenge.;;Bitte Fehler melden!"};
    line_.append(p, piece);
    any = any || piece > 0;
    block_pos_ += piece;
    consumed_ += static_cast<int64_t>(piece);
    if (q < end) {
      skip_lf_ = *q == '\r';
      ++block_pos_;
      ++consumed_;
      return static_cast<int>(line_.size());
    }
  }
  if (any) return static_cast<int>(line_.size());
  eof_ = true;
  return -1;
}

std::string_view Trim_Blanks(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

std::string_view Cut_Comment(std::string_view s) {
  size_t semi = s.find(';');
  if (semi != std::string_view::npos) s = s.substr(0, semi);
  return Trim_Blanks(s);
}

std::string_view Unquote(std::string_view s) {
  size_t a = s.find('"');
  if (a == std::string_view::npos) return s;
  size_t b = s.find('"', a + 1);
  if (b == std::string_view::npos) return s;
  return s.substr(a + 1, b - a - 1);
}

std::string Cut_255(std::string_view s) { return std::string(s.substr(0, Report_Max_Value)); }

std::string TReport_File::Value_Line() {
  if (Report_Line() < 0) return {};
  return Cut_255(Cut_Comment(line_));
}

std::string TReport_File::Text_Line() {
  if (Report_Line() < 0) return {};
  return Cut_255(Unquote(line_));
}

bool TReport_File::Find_Tag(std::string_view tag, std::string& out) {
  while (Report_Line() >= 0) {
    if (std::string_view(line_).substr(0, tag.size()) == tag) {
      out = Cut_255(Cut_Comment(std::string_view(line_).substr(tag.size())));
      return true;
    }
  }
  out.clear();
  return false;
}
