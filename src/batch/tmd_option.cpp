#include "batch/tmd_option.h"

#include <cmath>
#include <map>

#include "batch/command.h"
#include "platform/number_text.h"

namespace kelvora {

std::optional<TmdOption> ParseTmdOption(const std::string& text, const ModalModel& model) {
  if (text.empty()) return std::nullopt;
  const auto refuse = [&](const std::string& why) {
    return UsageFault("--tmd: '" + text + "' " + why + "; give mass=M,stiffness=K,damping=C or mass-ratio=MU");
  };
  std::map<std::string, double> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) throw refuse("has '" + item + "' without a value");
    const std::string key = item.substr(0, equals);
    if (key != "mass" && key != "stiffness" && key != "damping" && key != "mass-ratio") {
      throw refuse("has the unknown key '" + key + "'");
    }
    const std::optional<ext> value = ParseNumber(item.substr(equals + 1), ".");
    const double x = value ? static_cast<double>(*value) : 0.0;
    if (!value || !std::isfinite(x)) throw refuse("gives " + key + " a value that is not a number");
    if (!values.emplace(key, x).second) throw refuse("gives " + key + " twice");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  TmdOption option;
  if (values.count("mass-ratio") != 0) {
    if (values.size() != 1) throw refuse("mixes mass-ratio with the damper's values");
    const double mu = values["mass-ratio"];
    if (!(mu > 0.0 && mu <= 1.0)) throw refuse("needs a mass ratio above 0 and at most 1");
    option.tuning = TuneTmd(model, mu);
    option.tmd = option.tuning->tmd;
    return option;
  }
  if (values.size() != 3) throw refuse("needs all of mass, stiffness and damping");
  option.tmd = {values["mass"], values["stiffness"], values["damping"]};
  if (!(option.tmd.mass > 0.0)) throw refuse("needs a positive mass");
  if (!(option.tmd.stiffness > 0.0)) throw refuse("needs a positive stiffness");
  if (!(option.tmd.damping >= 0.0)) throw refuse("needs a damping of zero or more");
  return option;
}

}  // namespace kelvora
