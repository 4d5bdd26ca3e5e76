#pragma once
// The unit system the user works in. Masses and stiffnesses carry no units in
// the story table; the unit system names the ones they are taken to be in,
// which fixes the acceleration of gravity (the unit of a record and of a
// spectrum ordinate) and the units every analysis report prints:
//
//   kN    masses in t,  stiffnesses in kN/m → forces in kN, lengths in m
//   N     masses in kg, stiffnesses in N/m  → forces in N,  lengths in m
//   none  no units: g is the user's, forces and lengths are shown as [F]
//         and [L] (L the length unit of g, F = mass unit × L / s²)
//
// Periods are in s in all three (g is per s²).
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

enum class UnitSystem { KiloNewton, Newton, None };

// Every system, in the order the options and the menu offer them.
inline constexpr UnitSystem kUnitSystems[] = {UnitSystem::KiloNewton, UnitSystem::Newton, UnitSystem::None};

inline constexpr double kStandardGravity = 9.80665;  // m/s², CGPM 1901

// The name used in options and settings: "kN", "N", "none".
std::string_view UnitSystemName(UnitSystem system);

// Parses a name as UnitSystemName gives it (case as written); throws Error
// "unknown unit system "TEXT" (use kN, N or none)" otherwise.
UnitSystem ParseUnitSystem(std::string_view text);

// g in the system's units; nothing for "none", where the user gives it.
std::optional<double> StandardGravity(UnitSystem system);

// Unit symbols, plain (no brackets): "kN"/"N"/"F", "m"/"m"/"L", "t"/"kg"/"M",
// "kN/m"/"N/m"/"F/L", "kN·m"/"N·m"/"F·L".
std::string_view ForceUnit(UnitSystem system);
std::string_view LengthUnit(UnitSystem system);
std::string_view MassUnit(UnitSystem system);
std::string_view StiffnessUnit(UnitSystem system);
std::string_view MomentUnit(UnitSystem system);

// A table heading's unit: "[kN]", "[m]", … ("[F]", "[L]" for none).
std::string Bracketed(std::string_view unit);

}  // namespace kelvora
