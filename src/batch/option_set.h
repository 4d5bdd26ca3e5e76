#pragma once
// The options of a batch command, registered on the command-line parser
// (CLI11) without including it. CLI11 is header-only and every file that
// includes it compiles its inline code again, seconds a file in every build;
// only option_set.cpp and batch.cpp, which parses, include it.
//
// Each call does what the CLI11 call of the same meaning does (the same
// values are taken and refused), and records what the option takes in the
// words of a refusal, so that a value refused is named on one line
// ("--scale takes a number, not '1/9.80665'") rather than in CLI11's words.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kelvora {

class OptionSet;

// One registered option. The setters return the handle for chaining; a
// default handle stands for an option not registered, given 0 times.
class OptionHandle {
 public:
  OptionHandle() = default;
  OptionHandle(CLI::Option* option, OptionSet* set) : option_(option), set_(set) {}

  OptionHandle& Required();
  // The name of the value in the usage text ("H|LIST").
  OptionHandle& TypeName(const std::string& name);
  // From `min` to `max` values (-1: no upper bound).
  OptionHandle& Expected(int min, int max);
  // The value must be one of `choices`.
  OptionHandle& OneOf(std::vector<std::string> choices);
  // A number from the smallest positive double up.
  OptionHandle& Positive();
  OptionHandle& Range(double min, double max);
  // How often the option was given.
  std::size_t Count() const;

 private:
  CLI::Option* option_ = nullptr;
  OptionSet* set_ = nullptr;
};

class OptionSet {
 public:
  explicit OptionSet(CLI::App& app) : app_(app) {}
  // The checks registered on the options refer to the set.
  OptionSet(const OptionSet&) = delete;
  OptionSet& operator=(const OptionSet&) = delete;

  // An option ("--name") or a positional ("NAME") stored in `value`.
  OptionHandle Add(const std::string& name, std::string& value, const std::string& help = "");
  OptionHandle Add(const std::string& name, double& value, const std::string& help = "");
  OptionHandle Add(const std::string& name, int& value, const std::string& help = "");
  OptionHandle Add(const std::string& name, std::vector<std::string>& values, const std::string& help = "");
  // An option whose value is handed to `apply` once parsed.
  OptionHandle AddText(const std::string& name, std::function<void(const std::string&)> apply, const std::string& help);
  OptionHandle AddNumber(const std::string& name, std::function<void(double)> apply, const std::string& help);
  OptionHandle AddFlag(const std::string& name, bool& value, const std::string& help);
  // A flag that only selects: its presence is seen by the caller.
  OptionHandle AddFlag(const std::string& name);
  // An option registered before under `name`.
  OptionHandle Get(const std::string& name);

  // What the option's value must be, as a refusal says it: "a number",
  // "a whole number from 0 to 3", "text, csv or json"; empty for a text
  // without a fixed set of values and for a flag.
  std::string Takes(const CLI::Option* option) const;
  // The first value the parse refused by its type or its check, named with
  // its option and what that takes, or empty.
  const std::string& ValueRefusal() const { return refusal_; }

 private:
  friend class OptionHandle;
  enum class Kind { Text, Number, WholeNumber };
  struct Described {
    Kind kind = Kind::Text;
    std::string constraint;  // "positive", "from 0 to 3" or the choices
    bool choices = false;
  };
  OptionHandle Registered(CLI::Option* option, Kind kind);
  void Refuse(const CLI::Option* option, const std::string& value);

  CLI::App& app_;
  std::map<const CLI::Option*, Described> described_;
  std::string refusal_;
};

}  // namespace kelvora
