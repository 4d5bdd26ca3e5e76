#include "window/analyses/isolation_comparison.h"

#include <QEvent>
#include <QVBoxLayout>
#include <array>
#include <utility>
#include <vector>

#include "response/units.h"
#include "window/parts/copyable_table.h"
#include "window/parts/damping_box.h"
#include "window/parts/handler_guard.h"
#include "window/parts/message_line.h"
#include "window/text/engine_messages.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

constexpr int kIsolationColumns = 4;

}  // namespace

bool IsolationRun::Run(const GroundMotion& record, NonlinearHistoryOptions options, const NonlinearProgress& progress) {
  options.dampingModes = {0, 0};
  try {
    result = RunIsolation(building, record, options, progress);
    return result.has_value();
  } catch (const Error& refusal) {
    failure = refusal.message();
    return true;
  }
}

IsolationComparisonBox::IsolationComparisonBox(HandlerGuard& guard, QWidget* parent)
    : QGroupBox(parent), guard_(guard) {
  setObjectName(QStringLiteral("IsolationBox"));
  auto* layout = new QVBoxLayout(this);
  IsolationTable = new CopyableTable(QStringList(kIsolationColumns, QString()), this);
  IsolationTable->setObjectName(QStringLiteral("IsolationTable"));
  IsolationTable->setMinimumHeight(120);
  IsolationLabel = new MessageLine(MessageLine::Kind::Plain, this, 3);
  IsolationLabel->setObjectName(QStringLiteral("IsolationLabel"));
  layout->addWidget(IsolationLabel);
  layout->addWidget(IsolationTable, 1);
  connect(&Units(), &UnitSetting::changed, this, [this] {
    guard_.Run([this] {
      Retranslate();
      if (shown_) Show(std::nullopt);
    });
  });
  Clear();
  Retranslate();
}

void IsolationComparisonBox::Clear() {
  result_.reset();
  failure_.clear();
  shown_ = false;
  IsolationTable->SetRows({});
  setVisible(false);
  ShowSummary();
}

void IsolationComparisonBox::Show(const std::optional<IsolationRun>& run) {
  // Without a run, the one shown again (the units changed).
  if (run) {
    result_ = run->result;
    failure_ = run->failure;
    shown_ = true;
  }
  std::vector<QStringList> rows, copied;
  if (result_) {
    std::vector<double> fixedShear;
    for (const IsolationStory& s : result_->stories) fixedShear.push_back(s.shearFixed);
    const int decimals = ColumnDecimals(fixedShear);
    for (const IsolationStory& s : result_->stories) {
      rows.push_back({QString::number(s.story), FixedNumber(s.shearIsolated, decimals),
                      FixedNumber(s.shearFixed, decimals), FixedNumber(s.ratio, 3)});
      copied.push_back({QString(), CopiedNumber(s.shearIsolated), CopiedNumber(s.shearFixed), CopiedNumber(s.ratio)});
    }
  }
  IsolationTable->SetRows(rows, copied);
  setVisible(shown_);
  ShowSummary();
}

void IsolationComparisonBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QGroupBox::changeEvent(event);
}

void IsolationComparisonBox::Retranslate() {
  const std::string_view force = ForceUnit(Units().current());
  setTitle(tr("隔震（GB 50011 12.2）：第 1 层为隔震层"));
  const std::array<QString, kIsolationColumns> headings = {tr("楼层"), WithUnit(tr("隔震 剪力"), force),
                                                           WithUnit(tr("非隔震 剪力"), force), tr("剪力比")};
  for (int c = 0; c < kIsolationColumns; ++c) {
    IsolationTable->horizontalHeaderItem(c)->setText(headings[static_cast<std::size_t>(c)]);
  }
  ShowSummary();
}

void IsolationComparisonBox::ShowSummary() {
  if (!shown_) {
    IsolationLabel->SetMessage(QString());
    return;
  }
  if (!result_) {
    IsolationLabel->SetMessage(tr("隔震分析未完成：%1").arg(TranslateEngineMessage(failure_)));
    return;
  }
  const IsolationResult& r = *result_;
  const UnitSystem units = Units().current();
  IsolationLabel->SetMessage(tr("水平向减震系数 β = %1（各层隔震与非隔震剪力比的最大值，12.2.5）；隔震层位移 D = %2，"
                                "等效刚度 %3，等效阻尼比 %4。")
                                 .arg(ShownNumber(r.beta, 3), ShownQuantity(r.isolatorDisplacement, LengthUnit(units)),
                                      ShownQuantity(r.isolatorStiffness, StiffnessUnit(units)),
                                      DampingPercentText(r.isolatorDamping)));
}

}  // namespace kelvora
