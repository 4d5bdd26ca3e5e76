#include "window/text/unit_setting.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QSettings>

#include "platform/errors.h"

namespace kelvora {

UnitSystem SavedUnitSystem(const QSettings& settings) {
  const std::string name = settings.value(QString::fromLatin1(kUnitsKey)).toString().toStdString();
  try {
    return ParseUnitSystem(name);
  } catch (const Error&) {
    return UnitSystem::KiloNewton;
  }
}

void UnitSetting::Apply(UnitSystem system) {
  if (system == current_) return;
  current_ = system;
  emit changed(system);
}

void UnitSetting::Choose(UnitSystem system, QSettings& settings) {
  Apply(system);
  settings.setValue(QString::fromLatin1(kUnitsKey), QString::fromUtf8(UnitSystemName(system)));
}

UnitSetting& Units() {
  static UnitSetting setting;
  return setting;
}

QString UnitText(std::string_view unit) { return QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size())); }

QString WithUnit(const QString& caption, std::string_view unit) {
  return QStringLiteral("%1 (%2)").arg(caption, UnitText(unit));
}

UnitMenu::UnitMenu(QMenu* parent) : QObject(parent), menu_(new QMenu(parent)), group_(new QActionGroup(this)) {
  menu_->setObjectName(QStringLiteral("UnitMenu"));
  parent->addMenu(menu_);
  for (const UnitSystem system : kUnitSystems) {
    QAction* action = menu_->addAction(QString());
    action->setCheckable(true);
    group_->addAction(action);
    actions_[static_cast<int>(system)] = action;
    connect(action, &QAction::triggered, this, [system] {
      QSettings settings;
      Units().Choose(system, settings);
    });
  }
  connect(&Units(), &UnitSetting::changed, this, &UnitMenu::Check);
  menu_->installEventFilter(this);
  Check();
  Retranslate();
}

void UnitMenu::Check() { action(Units().current())->setChecked(true); }

void UnitMenu::Retranslate() {
  menu_->setTitle(tr("单位"));
  action(UnitSystem::KiloNewton)->setText(tr("t, kN/m → s, kN, m"));
  action(UnitSystem::Newton)->setText(tr("kg, N/m → s, N, m"));
  action(UnitSystem::None)->setText(tr("无单位 ([F], [L])"));
}

bool UnitMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menu_ && event->type() == QEvent::LanguageChange) Retranslate();
  return QObject::eventFilter(watched, event);
}

}  // namespace kelvora
