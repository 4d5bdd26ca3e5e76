#include "window/analyses/spectrum_window.h"

#include <QChartView>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/locale_info.h"
#include "platform/number_text.h"
#include "response/modal_model.h"
#include "response/participation.h"
#include "window/parts/copyable_table.h"
#include "window/parts/damping_box.h"
#include "window/parts/drift_ratio.h"
#include "window/parts/plot_export.h"
#include "window/parts/screen_fit.h"
#include "window/parts/spectrum_form.h"
#include "window/parts/story_profile.h"
#include "window/parts/xy_chart.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

// The narrowest the story table beside the profiles gets; it scrolls.
constexpr int kStoryTableWidth = 100;

QString NumberList(const std::vector<int>& numbers) {
  QStringList texts;
  for (int number : numbers) texts << QString::number(number);
  return texts.join(QStringLiteral(", "));
}

}  // namespace

SpectrumWindow::SpectrumWindow(const ModalData& results, const StoryProperties& properties, Dialogs& dialogs,
                               bool stale, QWidget* parent)
    : AnalysisWindow(results, properties, dialogs, stale, parent),
      form_(new SpectrumForm(dialogs_, guard_, this)),
      curve_(this, "SpectrumChart",
             tr("The design spectrum Sa(T) in g with the periods of the combined modes marked; red squares lie beyond "
                "the end of the code's curve"),
             Qt::AlignRight) {
  setObjectName(QStringLiteral("SpectrumWindow"));
  curve_.AddDesignCurve("SpectrumCurve");
  curve_.AddModeMarks();
  beyondMarks_ = AddMarks(curve_.view, QStringLiteral("BeyondCurve"), 10.0, kLimitColour);
  beyondMarks_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  curve_.view->setMinimumHeight(200);

  // The captions are given by Retranslate.
  modeTable_ = new CopyableTable(QStringList(5, QString()), this);
  modeTable_->setObjectName(QStringLiteral("ModeTable"));
  modeTable_->setMinimumHeight(120);
  modeTable_->horizontalHeaderItem(3)->setToolTip(tr("Modal base shear M*·A, in the force unit of the data"));
  copyModes_ = new QPushButton(this);
  copyModes_->setObjectName(QStringLiteral("CopyModes"));
  copyModes_->setToolTip(tr("Copy the modal table with its headings as tab-separated text"));

  storyTable_ = new CopyableTable(QStringList(5, QString()), this);
  storyTable_->setObjectName(QStringLiteral("StoryTable"));
  storyTable_->setMinimumHeight(150);
  storyTable_->horizontalHeaderItem(1)->setToolTip(tr("Combined floor displacement, in the length unit of g"));
  storyTable_->horizontalHeaderItem(3)->setToolTip(tr("Combined story shear, in the force unit of the data"));
  storyTable_->horizontalHeaderItem(4)->setToolTip(tr("Story shear over the weight of the floors above it"));
  copyStories_ = new QPushButton(this);
  copyStories_->setObjectName(QStringLiteral("CopyStories"));
  copyStories_->setToolTip(tr("Copy the story table with its headings as tab-separated text"));

  shear_ = new StoryProfile("ShearProfile", tr("Combined story shear per story"), this);
  displacement_ = new StoryProfile("DisplacementProfile", tr("Combined floor displacement per story"), this);
  drift_ = new StoryProfile("DriftProfile", QString(), this);
  minimumShear_ = AddLine(shear_, QStringLiteral("MinimumShear"), LimitPen());
  ShowLegend(shear_, Qt::AlignBottom);
  // The plot's title names the shear; the legend names only the dashed
  // line, which then has the narrow plot's width to itself.
  KeepOutOfLegend(shear_, shear_->series());

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Summary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Its height is kept for three lines whether or not results are shown, so
  // that the spectrum plot above does not move when a refusal empties it.
  summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  summary_->setMinimumHeight(3 * summary_->fontMetrics().lineSpacing());
  summary_->setToolTip(
      tr("Combined base shear, the modes combined, modes beyond the curve's end and the GB 50011 "
         "minimum shear check"));
  units_ = new QLabel(this);
  units_->setObjectName(QStringLiteral("UnitNote"));
  units_->setWordWrap(true);
  units_->setToolTip(
      tr("The unit system is chosen in the main window's menu; forces are masses times g's "
         "length unit per s²"));

  // Left: the form and the modal table; right: the spectrum with the summary
  // above the story profiles and the story table.
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(form_);
  leftLayout->addWidget(modeTable_, 1);
  auto* modeButtons = new QHBoxLayout;
  modeButtons->addStretch(1);
  modeButtons->addWidget(copyModes_);
  leftLayout->addLayout(modeButtons);

  auto* stories = new QWidget(this);
  auto* storyLayout = new QVBoxLayout(stories);
  storyLayout->setContentsMargins(0, 0, 0, 0);
  storyLayout->addWidget(storyTable_, 1);
  auto* storyButtons = new QHBoxLayout;
  storyButtons->addStretch(1);
  storyButtons->addWidget(copyStories_);
  storyLayout->addLayout(storyButtons);

  auto* profiles = new QSplitter(Qt::Horizontal, this);
  profiles->setObjectName(QStringLiteral("Profiles"));
  profiles->addWidget(shear_);
  profiles->addWidget(displacement_);
  profiles->addWidget(drift_);
  profiles->addWidget(stories);
  // The plots take the larger share: the story table scrolls sideways, a
  // plot would cut its labels.
  for (int i = 0; i < 3; ++i) profiles->setStretchFactor(i, 2);
  profiles->setStretchFactor(3, 1);
  profiles->setSizes({190, 190, 190, 220});
  // The splitter would squeeze its parts below their minimum widths before
  // the body's scroll area takes over; it asks for their sum itself.
  profiles->setMinimumWidth(3 * shear_->minimumWidth() + kStoryTableWidth + 3 * profiles->handleWidth());

  auto* right = new QSplitter(Qt::Vertical, this);
  auto* top = new QWidget(this);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(curve_.view, 1);
  topLayout->addWidget(summary_);
  topLayout->addWidget(units_);
  right->addWidget(top);
  right->addWidget(profiles);
  right->setSizes({330, 470});

  // As wide as the form needs in the language shown, and no wider.
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  LayOutBody(left, right, QStringLiteral("SpectrumBody"));
  FitWindowToScreen(this, QSize(1440, 860));
  new PlotExport(this, dialogs_, guard_);

  connect(copyModes_, &QPushButton::clicked, this, [this] { guard_.Run([this] { modeTable_->CopyAll(); }); });
  connect(copyStories_, &QPushButton::clicked, this, [this] { guard_.Run([this] { storyTable_->CopyAll(); }); });
  // A unit system names the units anew and fixes g.
  connect(&Units(), &UnitSetting::changed, this, [this] {
    guard_.Run([this] {
      Retranslate();
      Refresh();
    });
  });
  connect(form_, &SpectrumForm::changed, this, [this] { guard_.Run([this] { Refresh(); }); });
  Retranslate();
  guard_.Run([this] { Refresh(); });
}

void SpectrumWindow::Retranslate() {
  setWindowTitle(tr("反应谱分析"));
  form_->Retranslate();

  NameChart(curve_.view, tr("设计反应谱 Sa(T)"), tr("周期 T (s)"), tr("Sa (g)"));
  curve_.designCurve->setName(tr("Sa(T)"));
  curve_.modeMarks->setName(tr("振型周期"));

  const UnitSystem system = Units().current();
  const std::string_view force = ForceUnit(system);
  const std::string_view length = LengthUnit(system);
  modeTable_->setHorizontalHeaderLabels(
      {tr("振型"), tr("周期 (s)"), tr("Sa (g)"), WithUnit(tr("基底剪力"), force), tr("备注")});
  copyModes_->setText(tr("复制振型表"));
  storyTable_->setHorizontalHeaderLabels(
      {tr("楼层"), WithUnit(tr("位移"), length), QString(), WithUnit(tr("剪力"), force), tr("剪重比")});
  copyStories_->setText(tr("复制楼层表"));
  units_->setText(system == UnitSystem::None ? tr("单位：未指定。力 F = 质量单位 × L/s²，L 为 g 的长度单位。")
                                             : tr("单位：质量 %1，力 %2，长度 %3，g = %4 m/s²。")
                                                   .arg(UnitText(MassUnit(system)), UnitText(force), UnitText(length))
                                                   .arg(kStandardGravity));
  shear_->Name(tr("楼层剪力"), WithUnit(tr("剪力"), force));
  displacement_->Name(tr("楼层位移"), WithUnit(tr("位移"), length));
  NameDrifts();
  minimumShear_->setName(tr("最小剪力 λΣG"));

  // The texts composed from the result shown.
  NameBeyondMarks();
  if (result_ && spectrum_) {
    for (std::size_t k = 0; k < result_->modes.size(); ++k) {
      if (QTableWidgetItem* note = modeTable_->item(static_cast<int>(k), 4)) note->setText(ModeNote(result_->modes[k]));
    }
    ShowSummary(*spectrum_, *result_);
  }
}

void SpectrumWindow::NameBeyondMarks() {
  if (spectrum_ && std::isfinite(spectrum_->CurveEnd())) {
    beyondMarks_->setName(tr("超出 %1 s").arg(WithLocaleSeparator(QString::number(spectrum_->CurveEnd()))));
  } else {
    beyondMarks_->setName(tr("超出曲线终点"));
  }
}

void SpectrumWindow::NameDrifts() {
  QTableWidgetItem* heading = storyTable_->horizontalHeaderItem(2);
  if (heights_) {
    drift_->Name(tr("层间位移角"), tr("层间位移角"));
    drift_->setToolTip(tr("Combined inter-story drift over the story height, per story"));
    heading->setText(tr("层间位移角"));
    heading->setToolTip(tr("Combined inter-story drift over the story height, as 1/x"));
  } else {
    const QString drift = WithUnit(tr("层间位移"), LengthUnit(Units().current()));
    drift_->Name(tr("层间位移"), drift);
    drift_->setToolTip(tr("Combined inter-story drift per story; with every story's height it shows drift ratios"));
    heading->setText(drift);
    heading->setToolTip(tr("Combined inter-story drift, in the length unit of g"));
  }
}

QString SpectrumWindow::ModeNote(const ModeResponse& mode) { return mode.beyondCurve ? tr("超出曲线终点") : QString(); }

std::string SpectrumWindow::ComposeSpectrumText() const { return form_->ComposeSpectrumText(); }

void SpectrumWindow::Recompute() {
  result_.reset();
  spectrum_.reset();
  heights_.reset();
  Spectrum spectrum = ParseSpectrum(form_->ShowSpectrumText());
  const ModalModel model = MakeModalModel(data_, data_.storyCount);
  ResponseOptions options = form_->Options(model.stories);
  properties_.CheckGiven(true);
  const std::optional<std::vector<double>> heights = KnownHeights(properties_, model.stories);
  if (heights) options.heights = *heights;
  const ParticipationTable participation = ComputeParticipation(model);
  result_ = AnalyseResponseSpectrum(model, participation, spectrum, options);
  spectrum_ = std::move(spectrum);
  heights_ = heights;
  NameDrifts();
  ShowSpectrum(*spectrum_, *result_);
  ShowStories(*result_);
  ShowSummary(*spectrum_, *result_);
}

void SpectrumWindow::ShowSpectrum(const Spectrum& spectrum, const ResponseSpectrumResult& result) {
  curve_.ShowDesignTo(spectrum, result.modes.front().period);
  QList<QPointF> within;
  QList<QPointF> beyond;
  for (const ModeResponse& m : result.modes) (m.beyondCurve ? beyond : within) << QPointF(m.period, m.sa);
  curve_.modeMarks->replace(within);
  beyondMarks_->replace(beyond);
  // Its legend entry only when some mode lies beyond the curve.
  beyondMarks_->setVisible(!beyond.isEmpty());
  NameBeyondMarks();
}

void SpectrumWindow::ShowStories(const ResponseSpectrumResult& result) {
  const std::string sep = LocaleDecimalSeparator();
  const auto fixed = [&sep](double value, int decimals) {
    return QString::fromStdString(FormatFixed(value, decimals, sep));
  };

  std::vector<QStringList> modeRows;
  for (const ModeResponse& m : result.modes) {
    modeRows.push_back(
        {QString::number(m.mode), fixed(m.period, 4), fixed(m.sa, 5), fixed(m.baseShear, 3), ModeNote(m)});
  }
  modeTable_->SetRows(modeRows);

  std::vector<QStringList> storyRows;
  QList<QPointF> shear;
  QList<QPointF> displacement;
  QList<QPointF> drift;
  QList<QPointF> minimum;
  double largestShear = 0.0;
  double largestDisplacement = 0.0;
  double largestDrift = 0.0;
  for (const StoryResponse& s : result.stories) {
    const double driftShown = s.driftRatio.value_or(s.drift);
    storyRows.push_back({QString::number(s.story), fixed(s.displacement, 6),
                         heights_ ? DriftRatioText(driftShown) : fixed(s.drift, 6), fixed(s.shear, 3),
                         fixed(s.shearRatio, 4)});
    shear << QPointF(s.shear, s.story);
    displacement << QPointF(s.displacement, s.story);
    drift << QPointF(driftShown, s.story);
    largestShear = std::max(largestShear, s.shear);
    largestDisplacement = std::max(largestDisplacement, s.displacement);
    largestDrift = std::max(largestDrift, driftShown);
    if (result.minimumShear) {
      const double required = result.minimumShear->lambda * s.weightAbove;
      minimum << QPointF(required, s.story);
      largestShear = std::max(largestShear, required);
    }
  }
  storyTable_->SetRows(storyRows);
  if (result.minimumShear) {
    for (int story : result.minimumShear->storiesShort) storyTable_->MarkRow(story - 1);
  }
  shear_->series()->replace(shear);
  displacement_->series()->replace(displacement);
  drift_->series()->replace(drift);
  minimumShear_->replace(minimum);
  minimumShear_->setVisible(result.minimumShear.has_value());

  const int stories = static_cast<int>(result.stories.size());
  shear_->SetRange(stories, largestShear);
  displacement_->SetRange(stories, largestDisplacement);
  drift_->SetRange(stories, largestDrift);
}

void SpectrumWindow::ShowSummary(const Spectrum& spectrum, const ResponseSpectrumResult& result) {
  const std::string sep = LocaleDecimalSeparator();
  const auto fixed = [&sep](double value, int decimals) {
    return QString::fromStdString(FormatFixed(value, decimals, sep));
  };
  QStringList lines;
  const UnitSystem system = Units().current();
  lines << tr("基底剪力 V = %1 %2（%3，振型 1–%4，阻尼比 %5，g = %6 %7）")
               .arg(fixed(result.baseShear, 3), UnitText(ForceUnit(system)),
                    result.combination == Combination::Cqc ? QStringLiteral("CQC") : QStringLiteral("SRSS"))
               .arg(result.modesUsed)
               .arg(DampingPercentText(result.damping))
               .arg(result.g, 0, 'g', 15)
               .arg(UnitText(LengthUnit(system)) + QStringLiteral("/s²"));
  // The factors as the analysis applies them: ASCE 7 scales the forces by
  // Ie/R and the displacements of those reduced forces by Cd/Ie, so that
  // they stand at Cd/R of the elastic ones; EN 1998-1's q is inside Sa and
  // only the displacements are scaled back by it.
  if (spectrum.code == SpectrumCode::Asce7 && (result.forceFactor != 1.0 || result.displacementFactor != 1.0)) {
    lines << tr("力乘以 Ie/R = %1；位移和层间位移乘以 Cd/Ie = %2（相对弹性反应为 Cd/R = %3）")
                 .arg(result.forceFactor, 0, 'g', 6)
                 .arg(result.displacementFactor, 0, 'g', 6)
                 .arg(result.forceFactor * result.displacementFactor, 0, 'g', 6);
  } else if (spectrum.code == SpectrumCode::Ec8 && result.displacementFactor != 1.0) {
    lines << tr("位移和层间位移乘以 q = %1").arg(result.displacementFactor, 0, 'g', 6);
  }
  if (!result.modesBeyondCurve.empty()) {
    lines << (spectrum.code == SpectrumCode::Gb50011 ? tr("振型 %1 的周期超出 %2 s：取 %2 s 处的值")
                                                           .arg(NumberList(result.modesBeyondCurve))
                                                           .arg(spectrum.CurveEnd())
                                                     : tr("振型 %1 的周期超出 %2 s：沿最后一段延伸")
                                                           .arg(NumberList(result.modesBeyondCurve))
                                                           .arg(spectrum.CurveEnd()));
  }
  if (result.minimumShear) {
    const MinimumShearCheck& check = *result.minimumShear;
    lines << (check.storiesShort.empty()
                  ? tr("GB 50011 5.2.5 最小剪重比 λ = %1：各楼层均满足").arg(fixed(check.lambda, 4))
                  : tr("GB 50011 5.2.5 最小剪重比 λ = %1：第 %2 层不满足")
                        .arg(fixed(check.lambda, 4))
                        .arg(NumberList(check.storiesShort)));
  }
  summary_->setText(lines.join(QChar('\n')));
}

void SpectrumWindow::ClearResults() {
  result_.reset();
  spectrum_.reset();
  NameBeyondMarks();
  heights_.reset();
  ClearChart(curve_.view);
  for (StoryProfile* profile : {shear_, displacement_, drift_}) profile->Clear();
  modeTable_->SetRows({});
  storyTable_->SetRows({});
  summary_->clear();
}

}  // namespace kelvora
