#pragma once
// What the user's locale says about numbers and text files. The program calls
// setlocale(LC_ALL, "") once at start; these read the C library's locale.
#include <string>
#include <string_view>

namespace kelvora {

// The decimal separator of LC_NUMERIC, "." in the C locale.
std::string LocaleDecimalSeparator();

// While it lives, the calling thread converts numbers between text and
// binary as the C locale does (a full stop, no grouping), its other
// categories as they were: for a library that converts with strtod, such as
// the command-line parser, whose options take a full stop whatever the
// user's locale. Only the calling thread's conversions change (uselocale),
// so that another thread meanwhile keeps the user's; if the locale cannot be
// made, nothing changes.
class ClassicNumbers {
 public:
  ClassicNumbers();
  ~ClassicNumbers();
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  void* classic_ = nullptr;   // locale_t
  void* previous_ = nullptr;  // locale_t
};

// The system code page: the platform has no ANSI code page, so one is derived
// from the language of LC_CTYPE the way a Windows system assigns one to that
// language (936, 950, 932, 949, 1250..1258, 874; 1252 for every other
// language and for the C and POSIX locales).
int SystemCodePage();

// The same mapping for a locale name such as "zh_CN.UTF-8" or "sr_RS@latin".
int CodePageForLocale(std::string_view localeName);

}  // namespace kelvora
