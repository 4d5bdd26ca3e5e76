#pragma once
// The options of a batch command, registered on the command-line parser
// (CLI11) without including it. CLI11 is header-only and every file that
// includes it compiles its inline code again, seconds a file in every build;
// only option_set.cpp and batch.cpp, which parses, include it.
//
// Each call does exactly what the CLI11 call of the same meaning does: the
// help, the type names and the parse errors are CLI11's own.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kelvora {

// One registered option. The setters return the handle for chaining; a
// default handle stands for an option not registered, given 0 times.
class OptionHandle {
 public:
  OptionHandle() = default;
  explicit OptionHandle(CLI::Option* option) : option_(option) {}

  OptionHandle& Required();
  // The name of the value in the usage text ("H|LIST").
  OptionHandle& TypeName(const std::string& name);
  // From `min` to `max` values (-1: no upper bound).
  OptionHandle& Expected(int min, int max);
  // The value must be one of `choices` ("value x not in {a,b}").
  OptionHandle& OneOf(std::vector<std::string> choices);
  // A number from the smallest positive double up.
  OptionHandle& Positive();
  OptionHandle& Range(double min, double max);
  // How often the option was given.
  std::size_t Count() const;

 private:
  CLI::Option* option_ = nullptr;
};

class OptionSet {
 public:
  explicit OptionSet(CLI::App& app) : app_(app) {}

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

 private:
  CLI::App& app_;
};

}  // namespace kelvora
