#pragma once
// The unit system of the analysis windows (see response/units.h), one for
// the whole application, kept in the user's settings under kUnitsKey with
// the other settings. Windows read Units().current() when they compose a
// label or take g, and follow Units().changed to name their units again and
// recompute with the new g.
#include <QObject>

#include "response/units.h"

class QAction;
class QActionGroup;
class QMenu;
class QSettings;

namespace kelvora {

// Settings key; its values are the names of UnitSystemName. Anything else
// means kN.
inline constexpr const char* kUnitsKey = "units";

UnitSystem SavedUnitSystem(const QSettings& settings);

class UnitSetting : public QObject {
  Q_OBJECT

 public:
  UnitSystem current() const { return current_; }
  // Sets the system for the whole application; emits changed when it differs.
  void Apply(UnitSystem system);
  // Applies `system` and remembers it in `settings`.
  void Choose(UnitSystem system, QSettings& settings);

 signals:
  void changed(kelvora::UnitSystem system);

 private:
  UnitSystem current_ = UnitSystem::KiloNewton;
};

// The application's one setting.
UnitSetting& Units();

// The unit symbol as a window shows it.
QString UnitText(std::string_view unit);
// "Caption (unit)".
QString WithUnit(const QString& caption, std::string_view unit);

// The submenu 单位 (Units) with the three systems, the current one checked;
// choosing one applies it and keeps it in the user's settings.
class UnitMenu : public QObject {
  Q_OBJECT

 public:
  // Adds the submenu at the end of `parent`.
  explicit UnitMenu(QMenu* parent);

  QMenu* menu() const { return menu_; }
  QAction* action(UnitSystem system) const { return actions_[static_cast<int>(system)]; }

 private:
  void Check();
  void Retranslate();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QMenu* menu_;
  QActionGroup* group_;
  QAction* actions_[3];
};

}  // namespace kelvora
