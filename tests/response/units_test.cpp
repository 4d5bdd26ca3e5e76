#include "response/units.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace kelvora {
namespace {

TEST(Units, EachSystemNamesItsUnitsAndGravity) {
  struct Case {
    UnitSystem system;
    const char* name;
    const char* force;
    const char* length;
    const char* mass;
    bool gravityGiven;
  };
  const Case cases[] = {
      {UnitSystem::KiloNewton, "kN", "kN", "m", "t", true},
      {UnitSystem::Newton, "N", "N", "m", "kg", true},
      {UnitSystem::None, "none", "F", "L", "M", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitSystemName(c.system), c.name);
    EXPECT_EQ(ParseUnitSystem(c.name), c.system) << c.name;
    EXPECT_EQ(ForceUnit(c.system), c.force);
    EXPECT_EQ(LengthUnit(c.system), c.length);
    EXPECT_EQ(MassUnit(c.system), c.mass);
    EXPECT_EQ(StandardGravity(c.system).has_value(), c.gravityGiven) << c.name;
  }
  // Mass × length / s² is the force of each system: t·m/s² = kN, kg·m/s² = N.
  EXPECT_EQ(*StandardGravity(UnitSystem::KiloNewton), 9.80665);
  EXPECT_EQ(Bracketed(ForceUnit(UnitSystem::None)), "[F]");
  EXPECT_EQ(StiffnessUnit(UnitSystem::Newton), "N/m");
}

TEST(Units, AnUnknownNameIsRefusedWithTheChoices) {
  for (const char* text : {"", "KN", "kn", "SI", "none "}) {
    try {
      ParseUnitSystem(text);
      FAIL() << text;
    } catch (const Error& error) {
      EXPECT_EQ(error.message(), "unknown unit system \"" + std::string(text) + "\" (use kN, N or none)");
    }
  }
}

}  // namespace
}  // namespace kelvora
