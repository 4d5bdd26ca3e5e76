#include "window/analyses/devices_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "response/control/damped_modes.h"
#include "response/control/tmd_tuning.h"
#include "response/nonlinear/nonlinear_history.h"
#include "response/units.h"
#include "window/parts/bounded_spin_box.h"
#include "window/parts/copyable_table.h"
#include "window/parts/damping_box.h"
#include "window/parts/handler_guard.h"
#include "window/parts/message_line.h"
#include "window/parts/record_analysis.h"
#include "window/parts/screen_fit.h"
#include "window/text/engine_messages.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

constexpr int kDeviceColumns = 7;
constexpr int kModeColumns = 4;

// The unit of a viscous coefficient: force·(time/length)^α.
std::string ViscousUnit(UnitSystem units) {
  return std::string(ForceUnit(units)) + "·(s/" + std::string(LengthUnit(units)) + ")^α";
}

}  // namespace

DevicesPage::DevicesPage(const ModalData& store, const StoryProperties& properties, HandlerGuard& guard,
                         RecordAnalysis& run)
    : data_(store), properties_(properties), guard_(guard), run_(run) {
  setObjectName(QStringLiteral("DevicesTab"));
  BuildControls();
  Retranslate();
}

DevicesPage::~DevicesPage() = default;

void DevicesPage::BuildControls() {
  DevicesBox = new QGroupBox(this);
  DevicesBox->setObjectName(QStringLiteral("DevicesBox"));
  DeviceTable = new CopyableTable(QStringList(kDeviceColumns, QString()), DevicesBox);
  DeviceTable->setObjectName(QStringLiteral("DeviceTable"));
  DevicesNote = new MessageLine(MessageLine::Kind::Plain, DevicesBox);
  DevicesNote->setObjectName(QStringLiteral("DevicesNote"));
  CopyDevicesButton = new QPushButton(DevicesBox);
  CopyDevicesButton->setObjectName(QStringLiteral("CopyDevicesButton"));
  auto* devicesLayout = new QVBoxLayout(DevicesBox);
  devicesLayout->addWidget(DeviceTable, 1);
  auto* devicesRow = new QHBoxLayout;
  devicesRow->addWidget(DevicesNote, 1);
  devicesRow->addWidget(CopyDevicesButton);
  devicesLayout->addLayout(devicesRow);

  TmdBox = new QGroupBox(this);
  TmdBox->setObjectName(QStringLiteral("TmdBox"));
  auto* tmdLayout = new QGridLayout(TmdBox);
  TmdCaption = new QLabel(TmdBox);
  TmdKindBox = new QComboBox(TmdBox);
  TmdKindBox->setObjectName(QStringLiteral("TmdKindBox"));
  for (int i = 0; i < 3; ++i) TmdKindBox->addItem(QString());
  TmdCaption->setBuddy(TmdKindBox);
  // The ranges are those the engine takes: a mass and a stiffness above 0,
  // a damping of at least 0, a mass ratio in (0, 1].
  TmdMassBox = new BoundedDoubleSpinBox(TmdBox, "TmdMassBox", 3, 0.001, 1.0e9);
  TmdMassBox->setValue(100.0);
  TmdStiffnessBox = new BoundedDoubleSpinBox(TmdBox, "TmdStiffnessBox", 1, 0.1, 1.0e9);
  TmdStiffnessBox->setValue(1000.0);
  TmdDampingBox = new BoundedDoubleSpinBox(TmdBox, "TmdDampingBox", 2, 0.0, 1.0e9);
  TmdDampingBox->setValue(50.0);
  MassRatioBox = new BoundedDoubleSpinBox(TmdBox, "MassRatioBox", 2, 0.01, 100.0);
  MassRatioBox->setSuffix(QStringLiteral(" %"));
  MassRatioBox->setValue(2.0);
  MassCaption = new QLabel(TmdBox);
  StiffnessCaption = new QLabel(TmdBox);
  DampingCaption = new QLabel(TmdBox);
  RatioCaption = new QLabel(TmdBox);
  MassCaption->setBuddy(TmdMassBox);
  StiffnessCaption->setBuddy(TmdStiffnessBox);
  DampingCaption->setBuddy(TmdDampingBox);
  RatioCaption->setBuddy(MassRatioBox);
  TuningLabel = new MessageLine(MessageLine::Kind::Plain, TmdBox);
  TuningLabel->setObjectName(QStringLiteral("TuningLabel"));
  tmdLayout->addWidget(TmdCaption, 0, 0);
  tmdLayout->addWidget(TmdKindBox, 0, 1, 1, 3);
  tmdLayout->addWidget(MassCaption, 1, 0);
  tmdLayout->addWidget(TmdMassBox, 1, 1);
  tmdLayout->addWidget(StiffnessCaption, 1, 2);
  tmdLayout->addWidget(TmdStiffnessBox, 1, 3);
  tmdLayout->addWidget(DampingCaption, 1, 4);
  tmdLayout->addWidget(TmdDampingBox, 1, 5);
  tmdLayout->addWidget(RatioCaption, 2, 0);
  tmdLayout->addWidget(MassRatioBox, 2, 1);
  tmdLayout->addWidget(TuningLabel, 3, 0, 1, 6);
  tmdLayout->setColumnStretch(6, 1);

  ModesBox = new QGroupBox(this);
  ModesBox->setObjectName(QStringLiteral("ModesBox"));
  ModesTable = new CopyableTable(QStringList(kModeColumns, QString()), ModesBox);
  ModesTable->setObjectName(QStringLiteral("ModesTable"));
  ModesNote = new MessageLine(MessageLine::Kind::Plain, ModesBox);
  ModesNote->setObjectName(QStringLiteral("ModesNote"));
  CopyModesButton = new QPushButton(ModesBox);
  CopyModesButton->setObjectName(QStringLiteral("CopyModesButton"));
  auto* modesLayout = new QVBoxLayout(ModesBox);
  modesLayout->addWidget(ModesTable, 1);
  auto* modesRow = new QHBoxLayout;
  modesRow->addWidget(ModesNote, 1);
  modesRow->addWidget(CopyModesButton);
  modesLayout->addLayout(modesRow);

  // On a screen too low for the three boxes they scroll.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("DevicesContent"));
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->addWidget(DevicesBox, 2);
  contentLayout->addWidget(TmdBox);
  contentLayout->addWidget(ModesBox, 2);
  DeviceTable->setMinimumHeight(110);
  ModesTable->setMinimumHeight(140);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ScrollingArea(this, QStringLiteral("DevicesArea"), content), 1);

  run_.SetStandingRefusal([this] { return TmdRefusal(); });
  connect(TmdKindBox, &QComboBox::currentIndexChanged, this, [this] { TmdEdited(); });
  for (BoundedDoubleSpinBox* box : {TmdMassBox, TmdStiffnessBox, TmdDampingBox, MassRatioBox}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { TmdEdited(); });
  }
  connect(CopyDevicesButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      run_.Copy(DeviceTableText(),
                [rows = DeviceTable->rowCount()] { return tr("已复制 %n 个阻尼器到剪贴板。", nullptr, rows); });
    });
  });
  connect(CopyModesButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      run_.Copy(ModesTableText(),
                [rows = ModesTable->rowCount()] { return tr("已复制 %1 个振型到剪贴板。").arg(rows); });
    });
  });
  connect(&Units(), &UnitSetting::changed, this, [this] { guard_.Run([this] { Refresh(); }); });
}

DevicesPage::TmdChoice DevicesPage::tmdChoice() const { return static_cast<TmdChoice>(TmdKindBox->currentIndex()); }

std::optional<QString> DevicesPage::TmdRefusal() const {
  switch (tmdChoice()) {
    case TmdChoice::None:
      return std::nullopt;
    case TmdChoice::Physical:
      return RangeRefusal({{TmdMassBox, MassCaption->text()},
                           {TmdStiffnessBox, StiffnessCaption->text()},
                           {TmdDampingBox, DampingCaption->text()}});
    case TmdChoice::Tuned:
      return RangeRefusal({{MassRatioBox, RatioCaption->text()}});
  }
  return std::nullopt;
}

std::optional<TunedMassDamper> DevicesPage::Tmd(const ModalModel& model) const {
  switch (tmdChoice()) {
    case TmdChoice::None:
      return std::nullopt;
    case TmdChoice::Physical:
      return TunedMassDamper{TmdMassBox->value(), TmdStiffnessBox->value(), TmdDampingBox->value()};
    case TmdChoice::Tuned:
      return TuneTmd(model, MassRatioBox->value() / 100.0).tmd;
  }
  return std::nullopt;
}

Devices DevicesPage::BuildingDevices(const ModalModel& model) const {
  properties_.CheckGiven();
  Devices devices = DevicesFromProperties(properties_);
  devices.tmd = Tmd(model);
  return devices;
}

void DevicesPage::TmdEdited() {
  guard_.Run([this] {
    const TmdChoice choice = tmdChoice();
    for (QWidget* w : std::initializer_list<QWidget*>{MassCaption, TmdMassBox, StiffnessCaption, TmdStiffnessBox,
                                                      DampingCaption, TmdDampingBox}) {
      w->setEnabled(choice == TmdChoice::Physical);
    }
    RatioCaption->setEnabled(choice == TmdChoice::Tuned);
    MassRatioBox->setEnabled(choice == TmdChoice::Tuned);
    ShowTuning();
    ShowModes();
    // A value out of range is refused at once, naming it, and again by 计算;
    // the refusal leaves the line when the value is mended.
    run_.ShowStanding();
    emit tmdChanged();
  });
}

void DevicesPage::Refresh() {
  ShowDevices();
  ShowTuning();
  ShowModes();
}

void DevicesPage::ShowDevices() {
  const UnitSystem units = Units().current();
  const std::array<QString, kDeviceColumns> headings = {tr("楼层"),
                                                        WithUnit(tr("阻尼系数 C"), ViscousUnit(units)),
                                                        tr("速度指数 α"),
                                                        tr("倾角 θ (°)"),
                                                        WithUnit(tr("屈服型刚度 k_d"), StiffnessUnit(units)),
                                                        WithUnit(tr("屈服力 F_y"), ForceUnit(units)),
                                                        tr("屈服后刚度比 r")};
  for (int c = 0; c < kDeviceColumns; ++c) {
    DeviceTable->horizontalHeaderItem(c)->setText(headings[static_cast<std::size_t>(c)]);
  }
  devicesFailure_.clear();
  Devices devices;
  try {
    properties_.CheckGiven();
    devices = DevicesFromProperties(properties_);
  } catch (const Error& error) {
    devicesFailure_ = error.message();
  }
  std::vector<QStringList> rows;
  std::vector<QStringList> copied;
  const QString none = QStringLiteral("—");
  for (std::size_t i = 0; i < devices.stories.size(); ++i) {
    const StoryDevices& s = devices.stories[i];
    if (!s.viscous && !s.yielding) continue;
    QStringList row{QString::number(i + 1)};
    QStringList copy{QString()};
    // The values as the properties give them, not rounded to a count of
    // digits: they are inputs, not results.
    const auto add = [&](bool given, double value) {
      row << (given ? QString::number(value, 'g', 10) : none);
      copy << (given ? CopiedNumber(value) : QString(""));
    };
    add(s.viscous.has_value(), s.viscous ? s.viscous->coefficient : 0.0);
    add(s.viscous.has_value(), s.viscous ? s.viscous->exponent : 0.0);
    add(s.viscous.has_value(), s.viscous ? s.viscous->angle : 0.0);
    add(s.yielding.has_value(), s.yielding ? s.yielding->stiffness : 0.0);
    add(s.yielding.has_value(), s.yielding ? s.yielding->yieldForce : 0.0);
    add(s.yielding.has_value(), s.yielding ? s.yielding->postYieldRatio : 0.0);
    rows.push_back(row);
    copied.push_back(copy);
  }
  DeviceTable->SetRows(rows, copied);
  if (!devicesFailure_.empty()) {
    DevicesNote->SetMessage(TranslateEngineMessage(devicesFailure_));
  } else if (rows.empty()) {
    DevicesNote->SetMessage(tr("楼层属性中没有阻尼器。阻尼器在“楼层属性”窗口中输入。"));
  } else {
    DevicesNote->SetMessage(tr("%n 层设有阻尼器；在“楼层属性”窗口中修改。", nullptr, static_cast<int>(rows.size())));
  }
}

void DevicesPage::ShowTuning() {
  if (tmdChoice() != TmdChoice::Tuned) {
    TuningLabel->SetMessage(tmdChoice() == TmdChoice::None ? tr("屋顶不设调谐质量阻尼器。") : QString());
    return;
  }
  if (RangeRefusal({{MassRatioBox, RatioCaption->text()}})) {
    TuningLabel->SetMessage(QString());
    return;
  }
  try {
    const ModalModel model = MakeModalModel(data_, data_.storyCount);
    const TmdTuning tuning = TuneTmd(model, MassRatioBox->value() / 100.0);
    const UnitSystem units = Units().current();
    TuningLabel->SetMessage(tr("调谐至第一振型：频率比 f = %1，阻尼比 ζ_d = %2；m_d = %3，k_d = %4，c_d = %5。")
                                .arg(ShownNumber(tuning.frequencyRatio), DampingPercentText(tuning.dampingRatio),
                                     ShownQuantity(tuning.tmd.mass, MassUnit(units)),
                                     ShownQuantity(tuning.tmd.stiffness, StiffnessUnit(units)),
                                     ShownQuantity(tuning.tmd.damping, std::string(ForceUnit(units)) + "·s/" +
                                                                           std::string(LengthUnit(units)))));
  } catch (const Error& error) {
    // Without results of the story count there is nothing to tune to.
    TuningLabel->SetMessage(TranslateEngineMessage(error.message()));
  }
}

void DevicesPage::ShowModes() {
  const std::array<QString, kModeColumns> headings = {tr("振型"), tr("周期 (s)"), tr("频率 (Hz)"), tr("阻尼比")};
  for (int c = 0; c < kModeColumns; ++c) {
    ModesTable->horizontalHeaderItem(c)->setText(headings[static_cast<std::size_t>(c)]);
  }
  std::vector<QStringList> rows;
  std::vector<QStringList> copied;
  modesNote_ = {};
  try {
    const ModalModel model = MakeModalModel(data_, data_.storyCount);
    if (const std::optional<QString> refusal = TmdRefusal()) {
      // Composed again with the page's captions on a change of language.
      modesNote_ = [text = *refusal] { return text; };
    } else {
      const Devices devices = BuildingDevices(model);
      if (devices.Empty()) {
        modesNote_ = [] { return tr("没有阻尼器或调谐质量阻尼器：复振型即无阻尼振型。"); };
      } else {
        // The inherent damping the nonlinear runs take by default: 5 % at
        // the default Rayleigh modes.
        const DampedModesOptions options;
        const DampedModesResult result = AnalyseDampedModes(model, devices, options);
        std::vector<double> periods, frequencies;
        for (const DampedMode& m : result.modes) {
          periods.push_back(m.period);
          frequencies.push_back(m.frequency);
        }
        const int periodDecimals = ColumnDecimals(periods);
        const int frequencyDecimals = ColumnDecimals(frequencies);
        for (const DampedMode& m : result.modes) {
          rows.push_back({QString::number(m.mode), FixedNumber(m.period, periodDecimals),
                          FixedNumber(m.frequency, frequencyDecimals),
                          FixedNumber(100.0 * m.dampingRatio, 2) + QStringLiteral(" %")});
          copied.push_back(
              {QString(), CopiedNumber(m.period), CopiedNumber(m.frequency), CopiedNumber(m.dampingRatio)});
        }
        modesNote_ = [result, damping = options.damping] {
          QString text = tr("固有阻尼 %1（Rayleigh，振型 %2 与 %3）。")
                             .arg(DampingPercentText(damping))
                             .arg(result.dampingModes[0])
                             .arg(result.dampingModes[1]);
          if (!result.excludedDampers.empty()) {
            QStringList stories;
            for (int story : result.excludedDampers) stories << QString::number(story);
            text +=
                QChar(' ') + tr("第 %1 层的黏滞阻尼器 α < 1，非线性，不计入。").arg(stories.join(QStringLiteral(", ")));
          }
          if (!result.overdamped.empty()) {
            text += QChar(' ') + tr("%1 个过阻尼根。").arg(result.overdamped.size());
          }
          return text;
        };
      }
    }
  } catch (const Error& error) {
    modesNote_ = [text = error.message()] { return TranslateEngineMessage(text); };
  }
  ModesTable->SetRows(rows, copied);
  ModesNote->SetMessage(modesNote_ ? modesNote_() : QString());
}

QString DevicesPage::DeviceTableText() const { return DeviceTable->AllText().replace(QChar(0x2014), QString()); }
QString DevicesPage::ModesTableText() const { return ModesTable->AllText(); }

void DevicesPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void DevicesPage::Retranslate() {
  const UnitSystem units = Units().current();
  DevicesBox->setTitle(tr("楼层阻尼器（来自楼层属性）"));
  CopyDevicesButton->setText(tr("复制表格"));
  CopyDevicesButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  TmdBox->setTitle(tr("屋顶调谐质量阻尼器 (TMD)"));
  TmdCaption->setText(tr("TMD"));
  TmdKindBox->setItemText(0, tr("无"));
  TmdKindBox->setItemText(1, tr("给定质量、刚度、阻尼"));
  TmdKindBox->setItemText(2, tr("给定质量比 μ，调谐至第一振型"));
  MassCaption->setText(WithUnit(tr("质量 m_d"), MassUnit(units)));
  StiffnessCaption->setText(WithUnit(tr("刚度 k_d"), StiffnessUnit(units)));
  DampingCaption->setText(
      WithUnit(tr("阻尼 c_d"), std::string(ForceUnit(units)) + "·s/" + std::string(LengthUnit(units))));
  RatioCaption->setText(tr("质量比 μ"));
  MassRatioBox->setToolTip(tr("The damper's mass over the first mode's modal mass with the roof component 1"));
  ModesBox->setTitle(tr("复振型（含阻尼器）"));
  CopyModesButton->setText(tr("复制表格"));
  CopyModesButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  // The tables' headings and the lines composed from results follow too.
  Refresh();
  const bool physical = tmdChoice() == TmdChoice::Physical;
  for (QWidget* w : std::initializer_list<QWidget*>{MassCaption, TmdMassBox, StiffnessCaption, TmdStiffnessBox,
                                                    DampingCaption, TmdDampingBox}) {
    w->setEnabled(physical);
  }
  RatioCaption->setEnabled(tmdChoice() == TmdChoice::Tuned);
  MassRatioBox->setEnabled(tmdChoice() == TmdChoice::Tuned);
}

}  // namespace kelvora
