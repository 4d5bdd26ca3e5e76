#include "response/units.h"

#include "platform/errors.h"

namespace kelvora {

namespace {

struct UnitNames {
  std::string_view name, force, length, mass, stiffness, moment;
};

constexpr UnitNames kNames[] = {
    {"kN", "kN", "m", "t", "kN/m", "kN·m"},
    {"N", "N", "m", "kg", "N/m", "N·m"},
    {"none", "F", "L", "M", "F/L", "F·L"},
};

const UnitNames& NamesOf(UnitSystem system) { return kNames[static_cast<int>(system)]; }

}  // namespace

std::string_view UnitSystemName(UnitSystem system) { return NamesOf(system).name; }

UnitSystem ParseUnitSystem(std::string_view text) {
  for (const UnitSystem system : kUnitSystems) {
    if (text == UnitSystemName(system)) return system;
  }
  throw Error("unknown unit system \"" + std::string(text) + "\" (use kN, N or none)");
}

std::optional<double> StandardGravity(UnitSystem system) {
  if (system == UnitSystem::None) return std::nullopt;
  return kStandardGravity;
}

std::string_view ForceUnit(UnitSystem system) { return NamesOf(system).force; }
std::string_view LengthUnit(UnitSystem system) { return NamesOf(system).length; }
std::string_view MassUnit(UnitSystem system) { return NamesOf(system).mass; }
std::string_view StiffnessUnit(UnitSystem system) { return NamesOf(system).stiffness; }
std::string_view MomentUnit(UnitSystem system) { return NamesOf(system).moment; }

std::string Bracketed(std::string_view unit) { return "[" + std::string(unit) + "]"; }

}  // namespace kelvora
