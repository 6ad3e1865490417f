#include "platform/term_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>

#include "platform/cp437.h"
#include "platform/process.h"

namespace platform {

namespace {

// What each CP437 character becomes where neither the charset nor the
// line-drawing set has it: one ASCII character of a similar look.
constexpr std::string_view Ascii_Low = " oo*****#oooodd*><|!PS-|^v><L-^v";  // 0x00..0x1F
constexpr std::string_view Ascii_High =
    "CueaaaaceeeiiiAA"   // 0x80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 0x90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--24!<>"   // 0xA0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    ".:#|+++++++|++++"   // 0xB0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++=++"   // 0xC0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#-||-"   // 0xD0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "asGpSsutFOOd8fen"   // 0xE0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><()/~o..vn2# ";  // 0xF0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
static_assert(Ascii_Low.size() == 32 && Ascii_High.size() == 128);

// The character of the VT100 line-drawing set that shows a CP437 character
// (double and mixed lines as single ones); 0 for none.
char Acs_Of(uint8_t ch) {
  switch (ch) {
    case 0xB3: case 0xBA: return 'x';
    case 0xC4: case 0xCD: return 'q';
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return 'k';
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return 'm';
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return 'j';
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return 'n';
    case 0xB0: return 'h';   // light shade: board of squares
    case 0xB1: case 0xB2: return 'a';  // checker board
    case 0xDB: return '0';   // solid block
    case 0x07: case 0xF9: return '~';  // bullet
    case 0x04: return '`';   // diamond
    case 0xF8: return 'f';   // degree
    case 0xF1: return 'g';   // plus/minus
    case 0xF3: return 'y';   // less or equal
    case 0xF2: return 'z';   // greater or equal
    case 0xE3: return '{';   // pi
    case 0x9C: return '}';   // pound
    case 0x1A: case 0x10: return '+';  // arrow right
    case 0x1B: case 0x11: return ',';  // arrow left
    case 0x18: case 0x1E: return '-';  // arrow up
    case 0x19: case 0x1F: return '.';  // arrow down
    default: return 0;
  }
}

// One conversion of iconv; empty when the character set has no such
// character.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::string operator()(std::string_view in) {
    if (!ok()) return {};
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string src(in);
    char out[16];
    char* ip = src.data();
    size_t il = src.size();
    char* op = out;
    size_t ol = sizeof out;
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return {};
    char* fp = op;
    size_t fl = ol;
    if (iconv(cd_, nullptr, nullptr, &fp, &fl) == static_cast<size_t>(-1)) return {};
    return std::string(out, static_cast<size_t>(fp - out));
  }

 private:
  iconv_t cd_;
};

// A name of the codeset iconv knows for the ASCII-only locales.
std::string Iconv_Name(std::string_view codeset) {
  std::string s(codeset);
  if (s.empty() || s == "ANSI_X3.4-1968" || s == "C" || s == "POSIX") return "ASCII";
  return s;
}

}  // namespace

bool Is_Utf8_Codeset(std::string_view codeset) {
  std::string s;
  for (char c : codeset)
    if (c != '-' && c != '_') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s == "utf8";
}

Term_Charset Term_Charset::Utf8() {
  Term_Charset c;
  for (int ch = 0; ch < 256; ++ch) c.out[ch] = cp437::Glyph_Utf8(static_cast<uint8_t>(ch));
  c.in.fill(-1);
  return c;
}

Term_Charset Term_Charset::For(std::string_view codeset, std::string_view acsc) {
  if (Is_Utf8_Codeset(codeset)) return Utf8();
  Term_Charset c;
  c.utf8 = false;
  c.codeset = std::string(codeset);
  const std::string name = Iconv_Name(codeset);
  c.in.fill(-1);
  {
    // What the charset's bytes are; C1 controls and undefined bytes stay -1.
    Converter decode("UTF-32LE", name.c_str());
    for (int b = 0x80; b < 0x100; ++b) {
      std::string u = decode(std::string(1, static_cast<char>(b)));
      if (u.size() != 4) continue;
      auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(u[static_cast<size_t>(i)])); };
      uint32_t cp = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
      if (cp >= 0xA0) c.in[static_cast<size_t>(b - 0x80)] = static_cast<int32_t>(cp);
    }
  }
  // The terminal's line-drawing set: pairs of a VT100 character and the
  // character that shows it.
  std::array<char, 128> acs_map{};
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    auto k = static_cast<unsigned char>(acsc[i]), v = static_cast<unsigned char>(acsc[i + 1]);
    if (k < 0x80 && v > 0x20 && v < 0x7F) acs_map[k] = static_cast<char>(v);
  }
  Converter encode(name.c_str(), "UTF-8");
  for (int ch = 0; ch < 256; ++ch) {
    std::string& o = c.out[static_cast<size_t>(ch)];
    if (ch >= 0x20 && ch < 0x7F) {
      o = std::string(1, static_cast<char>(ch));
      continue;
    }
    std::string utf8;
    cp437::Append_Utf8(utf8, ch == 0 ? U' ' : cp437::Glyph[static_cast<size_t>(ch)]);
    std::string got = encode(utf8);
    if (got.size() == 1) {
      auto b = static_cast<unsigned char>(got[0]);
      bool printable = (b >= 0x20 && b < 0x7F) || (b >= 0x80 && c.in[b - 0x80] >= 0);
      if (printable) {
        o = got;
        continue;
      }
    }
    if (char a = Acs_Of(static_cast<uint8_t>(ch)); a && acs_map[static_cast<unsigned char>(a)]) {
      o = std::string(1, acs_map[static_cast<unsigned char>(a)]);
      c.acs[static_cast<size_t>(ch)] = true;
      continue;
    }
    o = std::string(1, ch < 0x20 ? Ascii_Low[static_cast<size_t>(ch)] : ch == 0x7F ? '^' : Ascii_High[static_cast<size_t>(ch - 0x80)]);
  }
  return c;
}

std::string Term_Charset::Text(std::string_view utf8) const {
  if (this->utf8) return std::string(utf8);
  const std::string name = Iconv_Name(codeset);
  Converter encode(name.c_str(), "UTF-8");
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    long cp = cp437::Decode_Utf8(utf8, i);
    if (cp < 0) {
      out += '?';
      continue;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    std::string got = encode(utf8.substr(start, i - start));
    if (!got.empty()) {
      out += got;
      continue;
    }
    switch (cp) {
      case U'ä': out += "ae"; break;
      case U'ö': out += "oe"; break;
      case U'ü': out += "ue"; break;
      case U'Ä': out += "Ae"; break;
      case U'Ö': out += "Oe"; break;
      case U'Ü': out += "Ue"; break;
      case U'ß': out += "ss"; break;
      case U'×': out += "x"; break;
      case U'–': case U'—': out += "-"; break;
      case U'„': case U'“': case U'”': out += "\""; break;
      default: {
        // A CP437 character gets the look-alike of the grid.
        int b = cp437::From_Unicode(static_cast<char32_t>(cp));
        out += b >= 0x80 ? Ascii_High[static_cast<size_t>(b - 0x80)] : '?';
      }
    }
  }
  return out;
}

std::string Locale_Codeset() {
  std::string name;
  for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = Get_Env(v);
    if (!name.empty()) break;
  }
  if (name.empty() || name == "C" || name == "POSIX") return "ANSI_X3.4-1968";
  if (locale_t l = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr))) {
    std::string cs = nl_langinfo_l(CODESET, l);
    freelocale(l);
    if (!cs.empty()) return cs;
  }
  // A locale that is not installed: the codeset its name gives.
  size_t dot = name.find('.');
  if (dot == std::string::npos) return "ANSI_X3.4-1968";
  std::string cs = name.substr(dot + 1);
  if (size_t at = cs.find('@'); at != std::string::npos) cs.resize(at);
  return cs.empty() ? "ANSI_X3.4-1968" : cs;
}

std::string Locale_Text(std::string_view utf8) {
  static const Term_Charset charset = Term_Charset::For(Locale_Codeset());
  return charset.Text(utf8);
}

}  // namespace platform
