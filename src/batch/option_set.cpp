#include "batch/option_set.h"

#include <CLI/CLI.hpp>
#include <utility>

namespace kelvora {

OptionHandle& OptionHandle::Required() {
  option_->required();
  return *this;
}

OptionHandle& OptionHandle::TypeName(const std::string& name) {
  option_->type_name(name);
  return *this;
}

OptionHandle& OptionHandle::Expected(int min, int max) {
  option_->expected(min, max);
  return *this;
}

OptionHandle& OptionHandle::OneOf(std::vector<std::string> choices) {
  option_->check(CLI::IsMember(std::move(choices)));
  return *this;
}

OptionHandle& OptionHandle::Positive() {
  option_->check(CLI::PositiveNumber);
  return *this;
}

OptionHandle& OptionHandle::Range(double min, double max) {
  option_->check(CLI::Range(min, max));
  return *this;
}

std::size_t OptionHandle::Count() const { return option_ == nullptr ? 0 : option_->count(); }

OptionHandle OptionSet::Add(const std::string& name, std::string& value, const std::string& help) {
  return OptionHandle(app_.add_option(name, value, help));
}

OptionHandle OptionSet::Add(const std::string& name, double& value, const std::string& help) {
  return OptionHandle(app_.add_option(name, value, help));
}

OptionHandle OptionSet::Add(const std::string& name, int& value, const std::string& help) {
  return OptionHandle(app_.add_option(name, value, help));
}

OptionHandle OptionSet::Add(const std::string& name, std::vector<std::string>& values, const std::string& help) {
  return OptionHandle(app_.add_option(name, values, help));
}

OptionHandle OptionSet::AddText(const std::string& name, std::function<void(const std::string&)> apply,
                                const std::string& help) {
  return OptionHandle(app_.add_option_function<std::string>(name, std::move(apply), help));
}

OptionHandle OptionSet::AddNumber(const std::string& name, std::function<void(double)> apply, const std::string& help) {
  return OptionHandle(app_.add_option_function<double>(
      name, [apply = std::move(apply)](const double& value) { apply(value); }, help));
}

OptionHandle OptionSet::AddFlag(const std::string& name, bool& value, const std::string& help) {
  return OptionHandle(app_.add_flag(name, value, help));
}

OptionHandle OptionSet::AddFlag(const std::string& name) { return OptionHandle(app_.add_flag(name)); }

OptionHandle OptionSet::Get(const std::string& name) { return OptionHandle(app_.get_option(name)); }

}  // namespace kelvora
