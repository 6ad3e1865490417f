// The country settings: separators of numbers, dates and times.
#pragma once

#include <string_view>

namespace platform {

// Date order as DOS numbered it: 0 month-day-year, 1 day-month-year,
// 2 year-month-day.
struct Country {
  char decimal_sep = ',';
  char thousands_sep = '.';
  char date_sep = '.';
  char time_sep = ':';
  int date_order = 1;
};
// From the user's locale (LC_ALL, LC_NUMERIC, LC_TIME, LANG) on first use; the
// German DOS settings above when the locale is C or POSIX or not installed.
// The program's own locale is not switched.
const Country& Country_Settings();
void Set_Country_Settings(const Country& c);
// The settings of the locale now named by the environment.
Country Country_From_Locale();
// The settings that a locale's radix character, thousands separator and
// date and time formats (nl_langinfo D_FMT, T_FMT) give; empty strings keep
// the defaults.
Country Country_From_Formats(std::string_view decimal, std::string_view thousands,
                             std::string_view date_format, std::string_view time_format);

}  // namespace platform
