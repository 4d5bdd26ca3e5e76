#pragma once
// A locale whose decimal separator is a comma, built for a test: de_DE.UTF-8
// compiled by localedef into a folder of the test's, where glibc finds it
// through LOCPATH. No system locale is needed beyond the definitions of the
// Debian package locales.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelvora::testing {

// Compiles de_DE.UTF-8 into `folder`; false when localedef or the locale's
// definition is missing.
inline bool MakeGermanLocale(const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  // localedef may warn (status 1) and still write the locale.
  const int status = std::system(command.c_str());
  return status != -1 && std::filesystem::exists(folder + "/de_DE.UTF-8/LC_NUMERIC");
}

// The C library's locale is de_DE.UTF-8 from `folder` for the scope's
// lifetime (when active()), then "C" again.
class GermanLocale {
 public:
  explicit GermanLocale(const std::string& folder) {
    ::setenv("LOCPATH", folder.c_str(), 1);
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~GermanLocale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
  }
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace kelvora::testing
