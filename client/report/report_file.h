// The line reader of the computer report: the file is read in blocks of 4096
// bytes (taken from pieces of 64 KiB read from the system at a time), a CR, an
// LF or CR LF (also across a block boundary) ends a line, and a line may hold
// at most 1500 characters.  On top of the raw lines sit the report's line
// forms: value lines, text lines and tagged lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// A fatal condition of the report (a message text for the internal error).
struct Report_Fatal {
  std::string text;
};

// A value that does not fit its field, or another reading fault: the reading
// position is reported and the program ends.
struct Report_Read_Error {
  int code;  // the run-time error number the program ends with
};

constexpr int Report_Block_Size = 4096;
constexpr int Report_Max_Line = 1500;
constexpr size_t Report_Max_Value = 255;

class TReport_File {
 public:
  TReport_File() = default;
  TReport_File(const TReport_File&) = delete;
  TReport_File& operator=(const TReport_File&) = delete;
  ~TReport_File();

  // Opens the file; false with errno set when it cannot be opened (a
  // directory cannot).
  bool Open(const std::string& path);
  void Close();
  // Reads from memory instead of a file (tests, benchmarks).
  void Open_Bytes(std::string bytes);

  // The next raw line into Line(); its length, or -1 when no character was
  // left (the end-of-file flag is then set).  Every call counts a line.  A
  // read that fails throws Report_Read_Error (100, disk read error).
  int Report_Line();
  // The line: in the block where it lies there whole, else put together
  // from its pieces; valid until the next line is read.
  std::string_view Line() const { return view_; }
  bool Eof() const { return eof_; }
  uint32_t Line_Count() const { return line_count_; }
  void Set_Line_Count(uint32_t n) { line_count_ = n; }

  // Bytes consumed so far and the size of the file, for the progress bar.
  int64_t Position() const { return consumed_; }
  int64_t Size() const { return size_; }

  // A value line: cut at the first ";", blanks trimmed, at most 255
  // characters; empty at the end of the file.
  std::string Value_Line();
  // A text line: the text between the first two double quotes (or the line
  // as it is), at most 255 characters; empty at the end of the file.
  std::string Text_Line();
  // The same, as views into the line just read: valid until the next line
  // is read.
  std::string_view Value_View();
  std::string_view Text_View();
  // The line just read cut at its first ";" and trimmed, and its text
  // between the first two double quotes (or the whole line), from where the
  // line reader saw those characters.
  std::string_view Cut_Line() const;
  std::string_view Unquoted_Line() const;
  // Reads lines until one begins with `tag`; `out` is the rest of it, cut at
  // ";" and trimmed.  False at the end of the file.
  bool Find_Tag(std::string_view tag, std::string& out);

 private:
  bool Fill();
  const char* Scan_Line(const char* p, const char* end);
  int Line_In_Pieces();

  FILE* file_ = nullptr;
  std::string memory_;  // the bytes of Open_Bytes
  bool from_memory_ = false;
  // The block: 4096 bytes of what was read from the system in one piece
  // (64 KiB at a time), or of the bytes of Open_Bytes; not copied again.
  const char* block_ = nullptr;
  std::unique_ptr<char[]> read_buf_;
  size_t read_len_ = 0;
  size_t read_pos_ = 0;
  size_t block_len_ = 0;
  size_t block_pos_ = 0;
  bool skip_lf_ = false;  // the last line ended with CR at the block's end
  int lf_taken_ = 0;      // the LF of its CR LF was taken with it (counted with the next line)
  bool at_end_ = false;   // no more bytes to read
  bool eof_ = false;
  std::string line_;       // a line that spans blocks, put together
  std::string_view view_;  // the current line
  // Where the line has its first ";" and its first two double quotes
  // (npos: none), noted while its end is searched.
  size_t semi_ = std::string::npos;
  size_t quote_[2] = {std::string::npos, std::string::npos};
  uint32_t line_count_ = 0;
  int64_t consumed_ = 0;
  int64_t size_ = 0;
};

// Line helpers shared by the reader's blocks.
// Cut at the first ";" and trimmed.
std::string_view Cut_Comment(std::string_view s);
// The text between the first two double quotes, or the whole text when it
// has fewer than two.
std::string_view Unquote(std::string_view s);
std::string Cut_255(std::string_view s);
