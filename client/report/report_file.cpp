#include "client/report/report_file.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "toolkit/text.h"

namespace {
constexpr size_t Read_Piece = 16 * Report_Block_Size;
}  // namespace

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
  std::setvbuf(file_, nullptr, _IONBF, 0);  // read in pieces of Read_Piece into read_buf_
  if (!read_buf_) read_buf_ = std::make_unique<char[]>(Read_Piece);
  read_len_ = read_pos_ = 0;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    long n = std::ftell(file_);
    size_ = n > 0 ? n : 0;
    std::fseek(file_, 0, SEEK_SET);
  }
  from_memory_ = false;
  block_len_ = block_pos_ = 0;
  skip_lf_ = at_end_ = eof_ = false;
  consumed_ = 0;
  lf_taken_ = 0;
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
  lf_taken_ = 0;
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
    block_ = memory_.data() + start;
  } else if (file_) {
    if (read_pos_ >= read_len_) {
      read_len_ = std::fread(read_buf_.get(), 1, Read_Piece, file_);
      read_pos_ = 0;
      // A failed read is a disk read error, not the end of the report: what
      // follows it would be missing without a word.
      if (read_len_ < Read_Piece && std::ferror(file_)) throw Report_Read_Error{100};
    }
    n = std::min<size_t>(Report_Block_Size, read_len_ - read_pos_);
    block_ = read_buf_.get() + read_pos_;
    read_pos_ += n;
  }
  block_len_ = n;
  block_pos_ = 0;
  if (n == 0) at_end_ = true;
  return n > 0;
}

namespace {

// The characters the line reader looks out for: the line ends, and the
// comment and quote marks that the line forms cut at.
enum : uint8_t { Plain = 0, Line_End = 1, Semicolon = 2, Quote = 4 };
constexpr std::array<uint8_t, 256> Byte_Classes = [] {
  std::array<uint8_t, 256> t{};
  t['\r'] = Line_End;
  t['\n'] = Line_End;
  t[';'] = Semicolon;
  t['"'] = Quote;
  return t;
}();

}  // namespace

// The first line end in [p, end), or end.  The first ";" and the first two
// double quotes on the way are noted (at their place in the line, whose
// earlier pieces are in line_).  Sixteen bytes are tested at a time where
// the processor allows; the byte classes do the rest.
inline const char* TReport_File::Scan_Line(const char* p, const char* end) {
  const char* const start = p;
  auto note = [&](const char* at, uint8_t c) {
    const size_t pos = line_.size() + static_cast<size_t>(at - start);
    if (c == Semicolon) {
      if (semi_ == std::string::npos) semi_ = pos;
    } else if (quote_[0] == std::string::npos) {
      quote_[0] = pos;
    } else if (quote_[1] == std::string::npos) {
      quote_[1] = pos;
    }
  };
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const __m128i semi = _mm_set1_epi8(';'), quote = _mm_set1_epi8('"');
  auto bits = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned ends = bits(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    const unsigned before_end = ends ? (1u << __builtin_ctz(ends)) - 1 : 0xFFFFu;
    const unsigned semis = bits(_mm_cmpeq_epi8(v, semi)) & before_end;
    unsigned quotes = bits(_mm_cmpeq_epi8(v, quote)) & before_end;
    if (semis) note(p + __builtin_ctz(semis), Semicolon);
    for (; quotes && quote_[1] == std::string::npos; quotes &= quotes - 1) note(p + __builtin_ctz(quotes), Quote);
    if (ends) return p + __builtin_ctz(ends);
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    const uint8_t c = Byte_Classes[static_cast<uint8_t>(*p)];
    if (c == Plain) continue;
    if (c == Line_End) return p;
    note(p, c);
  }
  return end;
}

int TReport_File::Report_Line() {
  ++line_count_;
  if (!line_.empty()) line_.clear();
  consumed_ += lf_taken_;  // the LF of the last line's CR LF counts from now on
  lf_taken_ = 0;
#if defined(__SSE2__)
  // Most lines are short: when the first sixteen bytes hold the line's end
  // (and the block a byte more, for the LF of a CR LF), one look at them
  // finds its end and its marks.
  if (!skip_lf_ && block_len_ - block_pos_ > 16) {
    const char* p = block_ + block_pos_;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto bits = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
    const unsigned ends = bits(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    if (ends) {
      const unsigned k = static_cast<unsigned>(__builtin_ctz(ends));
      const unsigned before_end = (1u << k) - 1;
      const unsigned semis = bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(';'))) & before_end;
      unsigned quotes = bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))) & before_end;
      semi_ = semis ? static_cast<size_t>(__builtin_ctz(semis)) : std::string::npos;
      quote_[0] = quotes ? static_cast<size_t>(__builtin_ctz(quotes)) : std::string::npos;
      quotes &= quotes - 1;
      quote_[1] = quotes ? static_cast<size_t>(__builtin_ctz(quotes)) : std::string::npos;
      // A CR LF is taken at once; a CR alone ends the line as well.
      lf_taken_ = p[k] == '\r' && p[k + 1] == '\n' ? 1 : 0;
      block_pos_ += k + 1 + lf_taken_;
      consumed_ += static_cast<int64_t>(k + 1);
      view_ = std::string_view(p, k);
      return static_cast<int>(k);
    }
  }
#endif
  return Line_In_Pieces();
}

// The other lines: longer ones, lines across blocks, the file's end.  Out of
// line, so that the short way above needs no registers of its own.
__attribute__((noinline)) int TReport_File::Line_In_Pieces() {
  view_ = {};
  semi_ = quote_[0] = quote_[1] = std::string::npos;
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
    // One pass to the line's end, noting the first ";" and double quotes.
    const char* q = Scan_Line(p, end);
    size_t piece = static_cast<size_t>(q - p);
    if (line_.size() + piece > static_cast<size_t>(Report_Max_Line))
      throw Report_Fatal{"Es existiert im Computerreport eine Zeile mit einer Laenge;groesser als "
                         "1500 Zeichen.;;Fehler: unerwartete Zeilenlaenge.;;Bitte Fehler melden!"};
    any = any || piece > 0;
    block_pos_ += piece;
    consumed_ += static_cast<int64_t>(piece);
    if (q < end) {
      // The LF of a CR LF is taken now when it is in the block, else at the
      // next line.
      lf_taken_ = *q == '\r' && q + 1 < end && q[1] == '\n' ? 1 : 0;
      skip_lf_ = *q == '\r' && q + 1 == end;
      block_pos_ += 1 + lf_taken_;
      ++consumed_;
      if (line_.empty()) {
        view_ = std::string_view(p, piece);  // the whole line is in the block
      } else {
        line_.append(p, piece);
        view_ = line_;
      }
      return static_cast<int>(view_.size());
    }
    line_.append(p, piece);  // the line goes on in the next block
  }
  view_ = line_;
  if (any) return static_cast<int>(view_.size());
  eof_ = true;
  return -1;
}

std::string_view TReport_File::Cut_Line() const {
  // Trim of the line up to its ";", on the view's bytes at once.
  const char* const b = view_.data();
  size_t end = semi_ != std::string::npos ? semi_ : view_.size();
  size_t first = 0;
  while (first < end && b[first] == ' ') ++first;
  if (first == end) return {};
  while (b[end - 1] == ' ') --end;
  return std::string_view(b + first, end - first);
}

std::string_view TReport_File::Unquoted_Line() const {
  if (quote_[1] == std::string::npos) return view_;
  return view_.substr(quote_[0] + 1, quote_[1] - quote_[0] - 1);
}

std::string_view TReport_File::Value_View() {
  if (Report_Line() < 0) return {};
  return Cut_Line().substr(0, Report_Max_Value);
}

std::string_view TReport_File::Text_View() {
  if (Report_Line() < 0) return {};
  return Unquoted_Line().substr(0, Report_Max_Value);
}

std::string_view Cut_Comment(std::string_view s) {
  size_t semi = s.find(';');
  if (semi != std::string_view::npos) s = s.substr(0, semi);
  return Trim(s);
}

std::string_view Unquote(std::string_view s) {
  size_t a = s.find('"');
  if (a == std::string_view::npos) return s;
  size_t b = s.find('"', a + 1);
  if (b == std::string_view::npos) return s;
  return s.substr(a + 1, b - a - 1);
}

std::string Cut_255(std::string_view s) { return std::string(s.substr(0, Report_Max_Value)); }

std::string TReport_File::Value_Line() { return std::string(Value_View()); }

std::string TReport_File::Text_Line() { return std::string(Text_View()); }

bool TReport_File::Find_Tag(std::string_view tag, std::string& out) {
  while (Report_Line() >= 0) {
    if (view_.substr(0, tag.size()) == tag) {
      out = Cut_255(Cut_Comment(view_.substr(tag.size())));
      return true;
    }
  }
  out.clear();
  return false;
}
