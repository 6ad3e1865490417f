// The country settings: separators of numbers, dates and times.
//
// They come from the user's locale (LC_ALL, LC_NUMERIC, LC_TIME, LANG) without
// switching the program's own locale, which stays "C" so that files are
// written the same everywhere.  The C and POSIX locales, and locales that are
// not installed, give the German DOS settings.
#include <langinfo.h>
#include <locale.h>

#include "platform/country.h"
#include "platform/process.h"

namespace platform {

namespace {

struct Country_State {
  bool ready = false;
  Country value;
};
Country_State& State() {
  static Country_State s;
  return s;
}

// The locale name that decides a category, as setlocale(cat, "") finds it.
std::string Locale_Name(const char* category_var) {
  for (const char* v : {"LC_ALL", category_var, "LANG"}) {
    std::string s = Get_Env(v);
    if (!s.empty()) return s;
  }
  return {};
}

bool Is_Plain_C(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A separator of one byte; the non-breaking and narrow blanks some locales use
// for thousands count as a blank.
char Separator(std::string_view s, char fallback) {
  if (s.size() == 1 && static_cast<unsigned char>(s[0]) < 0x80) return s[0];
  if (s == "\u00A0" || s == "\u202F" || s == "\u2009") return ' ';
  return fallback;
}

}  // namespace

Country Country_From_Formats(std::string_view decimal, std::string_view thousands,
                             std::string_view date_format, std::string_view time_format) {
  Country c;  // the German DOS settings
  if (!decimal.empty()) c.decimal_sep = Separator(decimal, c.decimal_sep);
  if (!thousands.empty()) {
    c.thousands_sep = Separator(thousands, c.thousands_sep);
  } else if (!decimal.empty()) {
    // No grouping in the locale; the other of the two usual marks keeps
    // numbers readable and apart from the decimal separator.
    c.thousands_sep = c.decimal_sep == ',' ? '.' : ',';
  }
  if (c.thousands_sep == c.decimal_sep) c.thousands_sep = c.decimal_sep == ',' ? '.' : ',';

  // The date order from the order of day, month and year in the format.
  std::string_view f = date_format;
  int d = -1, m = -1, y = -1, pos = 0;
  char sep = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '%' && i + 1 < f.size()) {
      char k = f[++i];
      while ((k == 'E' || k == 'O' || k == '-' || k == '_' || k == '0' || k == '^' || k == '#') && i + 1 < f.size()) k = f[++i];
      if (k == 'd' || k == 'e') d = pos++;
      else if (k == 'm' || k == 'b' || k == 'B' || k == 'h') m = pos++;
      else if (k == 'y' || k == 'Y' || k == 'C') y = pos++;
      else if (k == 'D') { m = pos++; d = pos++; y = pos++; if (!sep) sep = '/'; }
      else if (k == 'F') { y = pos++; m = pos++; d = pos++; if (!sep) sep = '-'; }
    } else if (!sep && pos > 0 && f[i] != ' ' && static_cast<unsigned char>(f[i]) < 0x80) {
      sep = f[i];
    }
  }
  if (d >= 0 && m >= 0 && y >= 0) {
    if (y < m && m < d) c.date_order = 2;
    else if (m < d) c.date_order = 0;
    else c.date_order = 1;
    if (sep) c.date_sep = sep;
  }

  std::string_view t = time_format;
  if (t.find("%T") != std::string_view::npos || t.find("%R") != std::string_view::npos) {
    c.time_sep = ':';
  } else {
    size_t h = t.find("%H");
    if (h == std::string_view::npos) h = t.find("%I");
    if (h != std::string_view::npos && h + 2 < t.size() && t[h + 2] != '%' &&
        static_cast<unsigned char>(t[h + 2]) < 0x80)
      c.time_sep = t[h + 2];
  }
  return c;
}

Country Country_From_Locale() {
  std::string numeric = Locale_Name("LC_NUMERIC"), time = Locale_Name("LC_TIME");
  std::string dec, thou, dfmt, tfmt;
  if (!Is_Plain_C(numeric)) {
    if (locale_t l = newlocale(LC_NUMERIC_MASK, numeric.c_str(), nullptr)) {
      dec = nl_langinfo_l(RADIXCHAR, l);
      thou = nl_langinfo_l(THOUSEP, l);
      freelocale(l);
    }
  }
  if (!Is_Plain_C(time)) {
    if (locale_t l = newlocale(LC_TIME_MASK, time.c_str(), nullptr)) {
      dfmt = nl_langinfo_l(D_FMT, l);
      tfmt = nl_langinfo_l(T_FMT, l);
      freelocale(l);
    }
  }
  return Country_From_Formats(dec, thou, dfmt, tfmt);
}

const Country& Country_Settings() {
  auto& s = State();
  if (!s.ready) {
    s.value = Country_From_Locale();
    s.ready = true;
  }
  return s.value;
}

void Set_Country_Settings(const Country& c) {
  auto& s = State();
  s.value = c;
  s.ready = true;
}

}  // namespace platform
