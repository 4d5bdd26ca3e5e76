#include "batch/option_set.h"

#include <CLI/CLI.hpp>
#include <sstream>
#include <utility>

namespace kelvora {

namespace {

std::string NumberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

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

// Each check is CLI11's own, wrapped so that a value it refuses is recorded
// in the set's words.
namespace {

CLI::Validator Recording(CLI::Validator check, std::function<void(const std::string&)> refuse) {
  return CLI::Validator(
      [check = std::move(check), refuse = std::move(refuse)](std::string& text) {
        std::string fault = check(text);
        if (!fault.empty()) refuse(text);
        return fault;
      },
      "");
}

}  // namespace

OptionHandle& OptionHandle::OneOf(std::vector<std::string> choices) {
  std::string list;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
    list += choices[i];
  }
  OptionSet::Described& described = set_->described_[option_];
  described.constraint = list;
  described.choices = true;
  option_->check(Recording(CLI::IsMember(std::move(choices)),
                           [set = set_, option = option_](const std::string& text) { set->Refuse(option, text); }));
  return *this;
}

OptionHandle& OptionHandle::Positive() {
  set_->described_[option_].constraint = "positive";
  option_->check(Recording(CLI::PositiveNumber,
                           [set = set_, option = option_](const std::string& text) { set->Refuse(option, text); }));
  return *this;
}

OptionHandle& OptionHandle::Range(double min, double max) {
  set_->described_[option_].constraint = "from " + NumberText(min) + " to " + NumberText(max);
  option_->check(Recording(CLI::Range(min, max),
                           [set = set_, option = option_](const std::string& text) { set->Refuse(option, text); }));
  return *this;
}

std::size_t OptionHandle::Count() const { return option_ == nullptr ? 0 : option_->count(); }

OptionHandle OptionSet::Registered(CLI::Option* option, Kind kind) {
  described_[option].kind = kind;
  if (kind != Kind::Text) {
    // The conversion CLI11 makes after the checks, tried first, so that a
    // text that is no number is refused here with the option's words.
    option->check(CLI::Validator(
        [this, option, kind](std::string& text) {
          double number = 0.0;
          int whole = 0;
          const bool converts =
              kind == Kind::Number ? CLI::detail::lexical_cast(text, number) : CLI::detail::lexical_cast(text, whole);
          if (converts) return std::string();
          Refuse(option, text);
          return "'" + text + "' does not convert";
        },
        ""));
  }
  return OptionHandle(option, this);
}

void OptionSet::Refuse(const CLI::Option* option, const std::string& value) {
  if (refusal_.empty()) refusal_ = option->get_name() + " takes " + Takes(option) + ", not '" + value + "'";
}

std::string OptionSet::Takes(const CLI::Option* option) const {
  const auto found = described_.find(option);
  if (found == described_.end()) return {};
  const Described& d = found->second;
  if (d.choices) return d.constraint;
  if (d.kind == Kind::Text) return {};
  const std::string noun = d.kind == Kind::Number ? "number" : "whole number";
  if (d.constraint.empty()) return "a " + noun;
  if (d.constraint == "positive") return "a positive " + noun;
  return "a " + noun + " " + d.constraint;
}

OptionHandle OptionSet::Add(const std::string& name, std::string& value, const std::string& help) {
  return Registered(app_.add_option(name, value, help), Kind::Text);
}

OptionHandle OptionSet::Add(const std::string& name, double& value, const std::string& help) {
  return Registered(app_.add_option(name, value, help), Kind::Number);
}

OptionHandle OptionSet::Add(const std::string& name, int& value, const std::string& help) {
  return Registered(app_.add_option(name, value, help), Kind::WholeNumber);
}

OptionHandle OptionSet::Add(const std::string& name, std::vector<std::string>& values, const std::string& help) {
  return Registered(app_.add_option(name, values, help), Kind::Text);
}

OptionHandle OptionSet::AddText(const std::string& name, std::function<void(const std::string&)> apply,
                                const std::string& help) {
  return Registered(app_.add_option_function<std::string>(name, std::move(apply), help), Kind::Text);
}

OptionHandle OptionSet::AddNumber(const std::string& name, std::function<void(double)> apply, const std::string& help) {
  return Registered(app_.add_option_function<double>(
                        name, [apply = std::move(apply)](const double& value) { apply(value); }, help),
                    Kind::Number);
}

OptionHandle OptionSet::AddFlag(const std::string& name, bool& value, const std::string& help) {
  return OptionHandle(app_.add_flag(name, value, help), this);
}

OptionHandle OptionSet::AddFlag(const std::string& name) { return OptionHandle(app_.add_flag(name), this); }

OptionHandle OptionSet::Get(const std::string& name) { return OptionHandle(app_.get_option(name), this); }

}  // namespace kelvora
