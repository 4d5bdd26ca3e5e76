#include "locale_info.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <clocale>

namespace kelvora {

std::string LocaleDecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  if (conv == nullptr || conv->decimal_point == nullptr || conv->decimal_point[0] == '\0') return ".";
  return conv->decimal_point;
}

ClassicNumbers::ClassicNumbers() {
  // The thread's locale as it is (the global one unless set otherwise),
  // with the C locale's LC_NUMERIC.
  locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
  if (base == static_cast<locale_t>(nullptr)) return;
  const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", base);
  if (classic == static_cast<locale_t>(nullptr)) {
    freelocale(base);
    return;
  }
  classic_ = classic;
  previous_ = uselocale(classic);
}

ClassicNumbers::~ClassicNumbers() {
  if (classic_ == nullptr) return;
  uselocale(static_cast<locale_t>(previous_));
  freelocale(static_cast<locale_t>(classic_));
}

int SystemCodePage() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return CodePageForLocale(name == nullptr ? "C" : name);
}

int CodePageForLocale(std::string_view localeName) {
  // language[_TERRITORY][.codeset][@modifier]
  const std::size_t languageEnd = localeName.find_first_of("_.@");
  const std::string_view language = localeName.substr(0, languageEnd);
  std::string_view territory;
  if (languageEnd != std::string_view::npos && localeName[languageEnd] == '_') {
    const std::string_view afterLanguage = localeName.substr(languageEnd + 1);
    territory = afterLanguage.substr(0, afterLanguage.find_first_of(".@"));
  }
  const std::size_t at = localeName.find('@');
  const std::string_view modifier = at == std::string_view::npos ? std::string_view() : localeName.substr(at + 1);

  auto in = [](std::string_view value, auto const& list) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
  };
  static constexpr std::array<std::string_view, 10> cyrillic = {"ru", "uk", "be", "bg", "mk",
                                                                "kk", "ky", "tt", "mn", "ba"};
  static constexpr std::array<std::string_view, 9> centralEuropean = {"cs", "sk", "pl", "hu", "sl",
                                                                      "hr", "ro", "sq", "bs"};
  static constexpr std::array<std::string_view, 3> arabicScript = {"ar", "fa", "ur"};
  static constexpr std::array<std::string_view, 3> baltic = {"et", "lv", "lt"};

  if (language == "zh") {
    return (territory == "TW" || territory == "HK" || territory == "MO") ? 950 : 936;
  }
  if (language == "ja") return 932;
  if (language == "ko") return 949;
  if (language == "sr") return modifier == "latin" ? 1250 : 1251;
  if (language == "uz") return modifier == "cyrillic" ? 1251 : 1254;
  if (language == "az") return modifier == "cyrillic" ? 1251 : 1254;
  if (in(language, cyrillic)) return 1251;
  if (in(language, centralEuropean)) return 1250;
  if (language == "el") return 1253;
  if (language == "tr") return 1254;
  if (language == "he" || language == "iw") return 1255;
  if (in(language, arabicScript)) return 1256;
  if (in(language, baltic)) return 1257;
  if (language == "vi") return 1258;
  if (language == "th") return 874;
  return 1252;
}

}  // namespace kelvora
