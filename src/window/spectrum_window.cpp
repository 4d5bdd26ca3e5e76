#include "window/spectrum_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/locale_info.h"
#include "platform/number_text.h"
#include "response/modal_model.h"
#include "response/participation.h"
#include "window/chart_axes.h"
#include "window/copyable_table.h"
#include "window/damping_box.h"
#include "window/screen_fit.h"
#include "window/unit_setting.h"

namespace kelvora {

namespace {

// Samples of the spectrum curve between 0 and the plot's last period, on
// top of its branch periods.
constexpr int kCurveSamples = 400;

// The narrowest a story profile gets: room for an axis title with its unit
// ("Displacement (m)") and two value labels.
constexpr int kProfileWidth = 180;
// The narrowest the story table beside the profiles gets; it scrolls.
constexpr int kStoryTableWidth = 100;

// Choices of a list: the caption's source (translated by the window, see
// kCaptionRole) and the word of the spectrum text.
using Choices = std::vector<std::pair<const char*, const char*>>;

// The item data role that keeps a choice's caption source, so that the
// window can name the choice again in another language.
constexpr int kCaptionRole = Qt::UserRole + 1;

// The list's captions stay empty until the window's Retranslate.
QComboBox* MakeChoice(QWidget* parent, const char* name, const Choices& choices, const QString& tip) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  for (const auto& [caption, word] : choices) {
    box->addItem(QString(), QString::fromLatin1(word));
    box->setItemData(box->count() - 1, QByteArray(caption), kCaptionRole);
  }
  box->setToolTip(tip);
  return box;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const char* text, const QString& tip) {
  auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setToolTip(tip);
  return edit;
}

// "damping=ratio": the spectrum text takes the ratio, not the percentage
// the field shows. Ten significant digits drop the binary noise of the
// division (2.5 % is 0.025, not 0.025000000000000001).
std::string DampingPair(const QDoubleSpinBox* box) {
  return "damping=" + QString::number(DampingRatio(box), 'g', 10).toStdString();
}

std::string Word(const QComboBox* box) { return box->currentData().toString().toStdString(); }

std::string Trimmed(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

// "key=value" for a field, nothing for an empty optional one. A value that
// would split or end the text is refused here: the parser would blame the
// wrong key.
std::string Pair(const char* key, const QLineEdit* edit) {
  const std::string value = Trimmed(edit);
  if (value.empty()) return {};
  if (value.find_first_of(",=:") != std::string::npos) {
    throw Error(std::string("The value of ") + key + " is not a plain number: \"" + value + "\"");
  }
  return std::string(key) + "=" + value;
}

// "code:part,part,..." without the empty parts.
std::string Join(const std::string& code, std::initializer_list<std::string> parts) {
  std::string text = code + ":";
  bool first = true;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!first) text += ",";
    text += part;
    first = false;
  }
  return text;
}

QString NumberList(const std::vector<int>& numbers) {
  QStringList texts;
  for (int number : numbers) texts << QString::number(number);
  return texts.join(QStringLiteral(", "));
}

}  // namespace

template <class Control, class Signal>
void SpectrumWindow::Follow(Control* control, Signal signal) {
  connect(control, signal, this, [this] { guard_.Run([this] { Refresh(); }); });
}

SpectrumWindow::SpectrumWindow(const ModalData& results, Dialogs& dialogs, bool stale, QWidget* parent)
    : AnalysisWindow(results, dialogs, stale, parent),
      tableDialog_{"SpectrumTableDialog", "谱表文件 (*.txt)", "txt", {}} {
  setObjectName(QStringLiteral("SpectrumWindow"));

  QWidget* form = BuildSpectrumForm();
  BuildSpectrumChart();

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
  storyTable_->horizontalHeaderItem(2)->setToolTip(tr("Combined inter-story drift, in the length unit of g"));
  storyTable_->horizontalHeaderItem(3)->setToolTip(tr("Combined story shear, in the force unit of the data"));
  storyTable_->horizontalHeaderItem(4)->setToolTip(tr("Story shear over the weight of the floors above it"));
  copyStories_ = new QPushButton(this);
  copyStories_->setObjectName(QStringLiteral("CopyStories"));
  copyStories_->setToolTip(tr("Copy the story table with its headings as tab-separated text"));

  shear_ = BuildProfile("ShearProfile", tr("Combined story shear per story"));
  displacement_ = BuildProfile("DisplacementProfile", tr("Combined floor displacement per story"));
  drift_ = BuildProfile("DriftProfile", tr("Combined inter-story drift per story"));
  minimumShear_ = new QLineSeries;
  minimumShear_->setObjectName(QStringLiteral("MinimumShear"));
  QPen dashed(QColor(0xc0, 0x30, 0x30));
  dashed.setStyle(Qt::DashLine);
  dashed.setWidth(2);
  minimumShear_->setPen(dashed);
  shear_.view->chart()->addSeries(minimumShear_);
  minimumShear_->attachAxis(shear_.valueAxis);
  minimumShear_->attachAxis(shear_.storyAxis);
  shear_.view->chart()->legend()->setVisible(true);
  shear_.view->chart()->legend()->setAlignment(Qt::AlignBottom);
  // The plot's title names the shear; the legend names only the dashed
  // line, which then has the narrow plot's width to itself.
  for (QLegendMarker* marker : shear_.view->chart()->legend()->markers(shear_.series)) marker->setVisible(false);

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
  leftLayout->addWidget(form);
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
  profiles->addWidget(shear_.view);
  profiles->addWidget(displacement_.view);
  profiles->addWidget(drift_.view);
  profiles->addWidget(stories);
  // The plots take the larger share: the story table scrolls sideways, a
  // plot would cut its labels.
  for (int i = 0; i < 3; ++i) profiles->setStretchFactor(i, 2);
  profiles->setStretchFactor(3, 1);
  profiles->setSizes({190, 190, 190, 220});
  // The splitter would squeeze its parts below their minimum widths before
  // the body's scroll area takes over; it asks for their sum itself.
  profiles->setMinimumWidth(3 * kProfileWidth + kStoryTableWidth + 3 * profiles->handleWidth());

  auto* right = new QSplitter(Qt::Vertical, this);
  auto* top = new QWidget(this);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(spectrumView_, 1);
  topLayout->addWidget(summary_);
  topLayout->addWidget(units_);
  right->addWidget(top);
  right->addWidget(profiles);
  right->setSizes({330, 470});

  // Below the smallest size at which every part stays readable the body
  // scrolls, so that a small window never squeezes the plots into each
  // other.
  auto* content = new QWidget(this);
  auto* body = new QHBoxLayout(content);
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(left);
  body->addWidget(right, 1);
  // As wide as the form needs in the language shown, and no wider.
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("SpectrumBody"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Banners());
  layout->addWidget(scroll, 1);
  FitWindowToScreen(this, QSize(1440, 860));

  connect(copyModes_, &QPushButton::clicked, this, [this] { guard_.Run([this] { modeTable_->CopyAll(); }); });
  connect(copyStories_, &QPushButton::clicked, this, [this] { guard_.Run([this] { storyTable_->CopyAll(); }); });
  // A unit system names the units anew and fixes g.
  connect(&Units(), &UnitSetting::changed, this, [this] {
    guard_.Run([this] {
      ShowUnitSystem();
      Retranslate();
      Refresh();
    });
  });
  ShowUnitSystem();
  Retranslate();
  guard_.Run([this] { Refresh(); });
}

template <class Field>
void SpectrumWindow::AddRow(QFormLayout* layout, const char* caption, Field* field) {
  auto* label = new QLabel(this);
  rowCaptions_.emplace_back(label, caption);
  layout->addRow(label, field);
}

void SpectrumWindow::Retranslate() {
  setWindowTitle(tr("反应谱分析"));
  form_->setTitle(tr("设计反应谱"));
  for (const auto& [label, caption] : rowCaptions_) label->setText(tr(caption));
  for (QComboBox* box : findChildren<QComboBox*>()) {
    for (int i = 0; i < box->count(); ++i) {
      const QByteArray caption = box->itemData(i, kCaptionRole).toByteArray();
      if (!caption.isEmpty()) box->setItemText(i, tr(caption.constData()));
    }
  }
  modes_->setSpecialValueText(tr("全部"));
  modes_->setToolTip(tr("Combine modes 1 to N; 全部 (all) combines every mode"));
  tableBrowse_->setText(tr("浏览…"));

  spectrumView_->chart()->setTitle(tr("设计反应谱 Sa(T)"));
  curve_->setName(tr("Sa(T)"));
  modeMarks_->setName(tr("振型周期"));
  periodAxis_->setTitleText(tr("周期 T (s)"));
  saAxis_->setTitleText(tr("Sa (g)"));

  const UnitSystem system = Units().current();
  const std::string_view force = ForceUnit(system);
  const std::string_view length = LengthUnit(system);
  modeTable_->setHorizontalHeaderLabels(
      {tr("振型"), tr("周期 (s)"), tr("Sa (g)"), WithUnit(tr("基底剪力"), force), tr("备注")});
  copyModes_->setText(tr("复制振型表"));
  storyTable_->setHorizontalHeaderLabels({tr("楼层"), WithUnit(tr("位移"), length), WithUnit(tr("层间位移"), length),
                                          WithUnit(tr("剪力"), force), tr("剪重比")});
  copyStories_->setText(tr("复制楼层表"));
  units_->setText(system == UnitSystem::None ? tr("单位：未指定。力 F = 质量单位 × L/s²，L 为 g 的长度单位。")
                                             : tr("单位：质量 %1，力 %2，长度 %3，g = %4 m/s²。")
                                                   .arg(UnitText(MassUnit(system)), UnitText(force), UnitText(length))
                                                   .arg(kStandardGravity));
  NameProfile(shear_, tr("楼层剪力"), WithUnit(tr("剪力"), force));
  NameProfile(displacement_, tr("楼层位移"), WithUnit(tr("位移"), length));
  NameProfile(drift_, tr("层间位移"), WithUnit(tr("层间位移"), length));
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

void SpectrumWindow::NameProfile(const Profile& profile, const QString& title, const QString& axisTitle) {
  profile.view->chart()->setTitle(title);
  profile.series->setName(title);
  profile.valueAxis->setTitleText(axisTitle);
  profile.storyAxis->setTitleText(tr("楼层"));
}

void SpectrumWindow::NameBeyondMarks() {
  if (spectrum_ && std::isfinite(spectrum_->CurveEnd())) {
    beyondMarks_->setName(tr("超出 %1 s").arg(spectrum_->CurveEnd()));
  } else {
    beyondMarks_->setName(tr("超出曲线终点"));
  }
}

QString SpectrumWindow::ModeNote(const ModeResponse& mode) { return mode.beyondCurve ? tr("超出曲线终点") : QString(); }

QWidget* SpectrumWindow::BuildSpectrumForm() {
  auto* box = new QGroupBox(this);
  box->setObjectName(QStringLiteral("SpectrumForm"));
  form_ = box;
  code_ = MakeChoice(box, "CodeBox",
                     {{QT_TR_NOOP("GB 50011-2010"), "gb50011"},
                      {QT_TR_NOOP("ASCE 7"), "asce7"},
                      {QT_TR_NOOP("EN 1998-1"), "ec8"},
                      {QT_TR_NOOP("谱表文件"), "table"}},
                     tr("The design code of the spectrum, or a table file of your own"));
  pages_ = new QStackedWidget(box);
  pages_->setObjectName(QStringLiteral("CodePages"));
  pages_->addWidget(BuildGbPage());
  pages_->addWidget(BuildAscePage());
  pages_->addWidget(BuildEc8Page());
  pages_->addWidget(BuildTablePage());

  combination_ = MakeChoice(box, "CombinationBox", {{QT_TR_NOOP("CQC"), "cqc"}, {QT_TR_NOOP("SRSS"), "srss"}},
                            tr("Modal combination: complete quadratic combination or square root of the sum of "
                               "squares"));
  modes_ = new QSpinBox(box);
  modes_->setObjectName(QStringLiteral("ModesSpin"));
  modes_->setRange(0, kMaxStories);
  gravity_ = MakeField(box, "GravityEdit", "9.80665",
                       tr("The acceleration of gravity: 9.80665 m/s² in kN and N; yours, in the data's units, "
                          "with no unit system"));
  spectrumText_ = new QLineEdit(box);
  spectrumText_->setObjectName(QStringLiteral("SpectrumText"));
  spectrumText_->setReadOnly(true);
  spectrumText_->setToolTip(tr("The spectrum as text, the same that kelvora-batch --spectrum takes"));

  auto* options = new QFormLayout;
  AddRow(options, QT_TR_NOOP("组合方法"), combination_);
  AddRow(options, QT_TR_NOOP("振型数"), modes_);
  AddRow(options, QT_TR_NOOP("重力加速度 g"), gravity_);
  AddRow(options, QT_TR_NOOP("谱文本"), spectrumText_);

  auto* layout = new QVBoxLayout(box);
  auto* codeRow = new QFormLayout;
  AddRow(codeRow, QT_TR_NOOP("规范"), code_);
  layout->addLayout(codeRow);
  layout->addWidget(pages_);
  layout->addLayout(options);

  connect(code_, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
  Follow(code_, &QComboBox::currentIndexChanged);
  Follow(combination_, &QComboBox::currentIndexChanged);
  // Only the user's own changes choose a count: Recompute clamps the shown
  // value quietly.
  connect(modes_, &QSpinBox::valueChanged, this, [this](int count) {
    guard_.Run([this, count] {
      chosenModes_ = count;
      Refresh();
    });
  });
  Follow(gravity_, &QLineEdit::textChanged);
  return box;
}

QWidget* SpectrumWindow::BuildGbPage() {
  auto* page = new QWidget(this);
  gbIntensity_ = MakeChoice(page, "GbIntensity",
                            {{QT_TR_NOOP("6 度"), "6"},
                             {QT_TR_NOOP("7 度 (0.10g)"), "7"},
                             {QT_TR_NOOP("7 度 (0.15g)"), "7.5"},
                             {QT_TR_NOOP("8 度 (0.20g)"), "8"},
                             {QT_TR_NOOP("8 度 (0.30g)"), "8.5"},
                             {QT_TR_NOOP("9 度"), "9"}},
                            tr("Seismic fortification intensity and design basic ground acceleration"));
  gbIntensity_->setCurrentIndex(3);
  gbSite_ = MakeChoice(page, "GbSite",
                       {{QT_TR_NOOP("I0"), "I0"},
                        {QT_TR_NOOP("I1"), "I1"},
                        {QT_TR_NOOP("II"), "II"},
                        {QT_TR_NOOP("III"), "III"},
                        {QT_TR_NOOP("IV"), "IV"}},
                       tr("Site class"));
  gbSite_->setCurrentIndex(2);
  gbGroup_ = MakeChoice(page, "GbGroup",
                        {{QT_TR_NOOP("第一组"), "1"}, {QT_TR_NOOP("第二组"), "2"}, {QT_TR_NOOP("第三组"), "3"}},
                        tr("Design earthquake group"));
  gbLevel_ = MakeChoice(page, "GbLevel", {{QT_TR_NOOP("多遇地震"), "frequent"}, {QT_TR_NOOP("罕遇地震"), "rare"}},
                        tr("Frequent (minor) or rare (major) earthquake"));
  gbDamping_ = MakeDampingBox(page, "GbDamping");
  gbDamping_->setToolTip(tr("Damping ratio in percent of critical (5 %)"));
  auto* layout = new QFormLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  AddRow(layout, QT_TR_NOOP("设防烈度"), gbIntensity_);
  AddRow(layout, QT_TR_NOOP("场地类别"), gbSite_);
  AddRow(layout, QT_TR_NOOP("设计地震分组"), gbGroup_);
  AddRow(layout, QT_TR_NOOP("地震水准"), gbLevel_);
  AddRow(layout, QT_TR_NOOP("阻尼比"), gbDamping_);
  for (QComboBox* box : {gbIntensity_, gbSite_, gbGroup_, gbLevel_}) Follow(box, &QComboBox::currentIndexChanged);
  Follow(gbDamping_, &QDoubleSpinBox::valueChanged);
  return page;
}

QWidget* SpectrumWindow::BuildAscePage() {
  auto* page = new QWidget(this);
  asceSds_ = MakeField(page, "AsceSds", "1.0", tr("Design spectral acceleration at short periods SDS, in g"));
  asceSd1_ = MakeField(page, "AsceSd1", "0.6", tr("Design spectral acceleration at 1 s SD1, in g"));
  asceTl_ = MakeField(page, "AsceTl", "8", tr("Long-period transition period TL, in s"));
  asceR_ = MakeField(page, "AsceR", "",
                     tr("Response modification coefficient R; leave R, Ie, Cd empty for an "
                        "elastic analysis"));
  asceIe_ = MakeField(page, "AsceIe", "", tr("Seismic importance factor Ie"));
  asceCd_ = MakeField(page, "AsceCd", "", tr("Deflection amplification factor Cd"));
  auto* layout = new QFormLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  AddRow(layout, QT_TR_NOOP("SDS (g)"), asceSds_);
  AddRow(layout, QT_TR_NOOP("SD1 (g)"), asceSd1_);
  AddRow(layout, QT_TR_NOOP("TL (s)"), asceTl_);
  AddRow(layout, QT_TR_NOOP("R（可选）"), asceR_);
  AddRow(layout, QT_TR_NOOP("Ie（可选）"), asceIe_);
  AddRow(layout, QT_TR_NOOP("Cd（可选）"), asceCd_);
  for (QLineEdit* edit : {asceSds_, asceSd1_, asceTl_, asceR_, asceIe_, asceCd_}) {
    Follow(edit, &QLineEdit::textChanged);
  }
  return page;
}

QWidget* SpectrumWindow::BuildEc8Page() {
  auto* page = new QWidget(this);
  ec8Ag_ = MakeField(page, "Ec8Ag", "0.25", tr("Design ground acceleration on type A ground ag, in g"));
  ec8Ground_ = MakeChoice(page, "Ec8Ground",
                          {{QT_TR_NOOP("A"), "A"},
                           {QT_TR_NOOP("B"), "B"},
                           {QT_TR_NOOP("C"), "C"},
                           {QT_TR_NOOP("D"), "D"},
                           {QT_TR_NOOP("E"), "E"}},
                          tr("Ground type"));
  ec8Ground_->setCurrentIndex(1);
  ec8Type_ = MakeChoice(page, "Ec8Type", {{QT_TR_NOOP("1 型"), "1"}, {QT_TR_NOOP("2 型"), "2"}},
                        tr("Spectrum type 1 (larger earthquakes) or type 2 (surface-wave magnitude up to 5.5)"));
  ec8Q_ = MakeField(page, "Ec8Q", "", tr("Behaviour factor q for the design spectrum; empty for the elastic one"));
  ec8Damping_ = MakeDampingBox(page, "Ec8Damping");
  ec8Damping_->setToolTip(tr("Viscous damping ratio in percent of critical (5 %), for the elastic spectrum only"));
  auto* layout = new QFormLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  AddRow(layout, QT_TR_NOOP("ag (g)"), ec8Ag_);
  AddRow(layout, QT_TR_NOOP("场地类型"), ec8Ground_);
  AddRow(layout, QT_TR_NOOP("谱类型"), ec8Type_);
  AddRow(layout, QT_TR_NOOP("性能系数 q（可选）"), ec8Q_);
  AddRow(layout, QT_TR_NOOP("阻尼比"), ec8Damping_);
  for (QComboBox* box : {ec8Ground_, ec8Type_}) Follow(box, &QComboBox::currentIndexChanged);
  // The damping applies to the elastic spectrum only.
  connect(ec8Q_, &QLineEdit::textChanged, ec8Damping_,
          [this](const QString& q) { ec8Damping_->setEnabled(q.trimmed().isEmpty()); });
  for (QLineEdit* edit : {ec8Ag_, ec8Q_}) Follow(edit, &QLineEdit::textChanged);
  Follow(ec8Damping_, &QDoubleSpinBox::valueChanged);
  return page;
}

QWidget* SpectrumWindow::BuildTablePage() {
  auto* page = new QWidget(this);
  tableFile_ =
      MakeField(page, "TableFile", "", tr("A file of \"T Sa\" lines, period in s and Sa in g, periods increasing"));
  tableBrowse_ = new QPushButton(page);
  tableBrowse_->setObjectName(QStringLiteral("TableBrowse"));
  tableBrowse_->setToolTip(tr("Choose the spectrum table file"));
  auto* row = new QHBoxLayout;
  row->addWidget(tableFile_, 1);
  row->addWidget(tableBrowse_);
  auto* layout = new QFormLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  AddRow(layout, QT_TR_NOOP("谱表文件"), row);
  // A path is read once it is typed out (Return or leaving the field), never
  // at each key: a prefix such as "/tmp/" names a folder, not the table.
  connect(tableFile_, &QLineEdit::editingFinished, this, [this] {
    guard_.Run([this] {
      tablePath_ = Trimmed(tableFile_);
      Refresh();
    });
  });
  connect(tableBrowse_, &QPushButton::clicked, this, [this] { guard_.Run([this] { ChooseTableFile(); }); });
  return page;
}

void SpectrumWindow::BuildSpectrumChart() {
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignRight);
  curve_ = new QLineSeries;
  curve_->setObjectName(QStringLiteral("SpectrumCurve"));
  modeMarks_ = new QScatterSeries;
  modeMarks_->setObjectName(QStringLiteral("ModePeriods"));
  modeMarks_->setMarkerSize(9.0);
  beyondMarks_ = new QScatterSeries;
  beyondMarks_->setObjectName(QStringLiteral("BeyondCurve"));
  beyondMarks_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  beyondMarks_->setMarkerSize(10.0);
  beyondMarks_->setColor(QColor(0xc0, 0x30, 0x30));
  chart->addSeries(curve_);
  chart->addSeries(modeMarks_);
  chart->addSeries(beyondMarks_);
  periodAxis_ = new QValueAxis;
  periodAxis_->setLabelFormat(QStringLiteral("%.1f"));
  saAxis_ = new QValueAxis;
  saAxis_->setLabelFormat(QStringLiteral("%.3g"));
  chart->addAxis(periodAxis_, Qt::AlignBottom);
  chart->addAxis(saAxis_, Qt::AlignLeft);
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(periodAxis_);
    series->attachAxis(saAxis_);
  }
  spectrumView_ = new QChartView(chart, this);
  spectrumView_->setObjectName(QStringLiteral("SpectrumChart"));
  spectrumView_->setRenderHint(QPainter::Antialiasing);
  spectrumView_->setMinimumHeight(200);
  spectrumView_->setToolTip(
      tr("The design spectrum Sa(T) in g with the periods of the combined modes marked; red squares lie beyond "
         "the end of the code's curve"));
}

SpectrumWindow::Profile SpectrumWindow::BuildProfile(const char* name, const QString& tip) {
  Profile profile;
  auto* chart = new QChart;
  chart->legend()->setVisible(false);
  chart->setMargins(QMargins(2, 2, 2, 2));
  profile.series = new QLineSeries;
  profile.series->setObjectName(QString::fromLatin1(name) + QStringLiteral("Series"));
  profile.series->setPointsVisible(true);
  chart->addSeries(profile.series);
  profile.valueAxis = new QValueAxis;
  // Plain rather than bold: the narrow plot must hold the title with its
  // unit.
  QFont titleFont = profile.valueAxis->titleFont();
  titleFont.setBold(false);
  profile.valueAxis->setTitleFont(titleFont);
  profile.valueAxis->setLabelFormat(QStringLiteral("%.3g"));
  profile.storyAxis = new QValueAxis;
  profile.storyAxis->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(profile.valueAxis, Qt::AlignBottom);
  chart->addAxis(profile.storyAxis, Qt::AlignLeft);
  profile.series->attachAxis(profile.valueAxis);
  profile.series->attachAxis(profile.storyAxis);
  profile.view = new QChartView(chart, this);
  profile.view->setObjectName(QString::fromLatin1(name));
  profile.view->setRenderHint(QPainter::Antialiasing);
  profile.view->setToolTip(tip);
  profile.view->setMinimumSize(kProfileWidth, 220);
  connect(chart, &QChart::plotAreaChanged, this, [this, chart] {
    for (const Profile* shown : {&shear_, &displacement_, &drift_}) {
      if (shown->view != nullptr && shown->view->chart() == chart) FitValueTicks(*shown);
    }
  });
  return profile;
}

void SpectrumWindow::ChooseTableFile() {
  std::optional<std::string> path;
  {
    const auto modal = guard_.Modal();
    path = dialogs_.OpenFile(tableDialog_);
  }
  if (!path) return;
  tableDialog_.fileName = *path;
  tableFile_->setText(QString::fromStdString(*path));
  tablePath_ = *path;
  Refresh();
}

std::string SpectrumWindow::ComposeSpectrumText() const {
  const std::string code = Word(code_);
  if (code == "gb50011") {
    return Join(code, {"intensity=" + Word(gbIntensity_), "site=" + Word(gbSite_), "group=" + Word(gbGroup_),
                       "level=" + Word(gbLevel_), DampingPair(gbDamping_)});
  }
  if (code == "asce7") {
    return Join(code, {Pair("sds", asceSds_), Pair("sd1", asceSd1_), Pair("tl", asceTl_), Pair("r", asceR_),
                       Pair("ie", asceIe_), Pair("cd", asceCd_)});
  }
  if (code == "ec8") {
    // The design spectrum (with q) has no damping of its own: EN 1998-1
    // 3.2.2.5 takes q to cover the dissipation.
    const std::string q = Pair("q", ec8Q_);
    return Join(code, {Pair("ag", ec8Ag_), "ground=" + Word(ec8Ground_), "type=" + Word(ec8Type_), q,
                       q.empty() ? DampingPair(ec8Damping_) : std::string()});
  }
  return "table:" + tablePath_;
}

void SpectrumWindow::ShowUnitSystem() {
  const std::optional<double> standard = StandardGravity(Units().current());
  const QSignalBlocker quiet(gravity_);
  if (standard) {
    if (!gravity_->isReadOnly()) userGravity_ = gravity_->text();
    gravity_->setText(QString::number(*standard, 'g', 15));
  } else if (gravity_->isReadOnly()) {
    gravity_->setText(userGravity_);
  }
  gravity_->setReadOnly(standard.has_value());
}

double SpectrumWindow::Gravity() const {
  if (const std::optional<double> standard = StandardGravity(Units().current())) return *standard;
  const std::string text = Trimmed(gravity_);
  double g = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, g);
  if (text.empty() || fault != std::errc() || stop != end || !std::isfinite(g)) {
    throw Error("g is not a number: \"" + text + "\"");
  }
  return g;
}

void SpectrumWindow::Recompute() {
  result_.reset();
  spectrum_.reset();
  spectrumText_->clear();
  const std::string text = ComposeSpectrumText();
  spectrumText_->setText(QString::fromStdString(text));
  // The start names the code; the whole text is in the tooltip.
  spectrumText_->setCursorPosition(0);
  spectrumText_->setToolTip(
      tr("The spectrum as text, the same that kelvora-batch --spectrum takes: %1").arg(QString::fromStdString(text)));
  Spectrum spectrum = ParseSpectrum(text);
  const ModalModel model = MakeModalModel(data_, data_.storyCount);
  {
    // The field offers the modes of these results and shows the count
    // chosen as far as they have it; the choice itself is kept for results
    // with more modes.
    const QSignalBlocker quiet(modes_);
    modes_->setMaximum(model.stories);
    modes_->setValue(std::min(chosenModes_, model.stories));
  }
  ResponseOptions options;
  options.combination = Word(combination_) == "srss" ? Combination::Srss : Combination::Cqc;
  options.modes = modes_->value();
  options.g = Gravity();
  const ParticipationTable participation = ComputeParticipation(model);
  result_ = AnalyseResponseSpectrum(model, participation, spectrum, options);
  spectrum_ = std::move(spectrum);
  ShowSpectrum(*spectrum_, *result_);
  ShowStories(*result_);
  ShowSummary(*spectrum_, *result_);
}

void SpectrumWindow::ShowSpectrum(const Spectrum& spectrum, const ResponseSpectrumResult& result) {
  const double longest = result.modes.front().period;
  double end = 0.0;
  switch (spectrum.code) {
    case SpectrumCode::Gb50011:
    case SpectrumCode::Ec8:
      end = spectrum.CurveEnd();
      break;
    case SpectrumCode::Asce7:
      end = std::min(std::max(4.0, 1.5 * spectrum.ts), 1.25 * spectrum.tl);
      break;
    case SpectrumCode::Table:
      end = spectrum.points.back().period;
      break;
  }
  const double last = std::max(end, 1.1 * longest);
  std::vector<double> periods = spectrum.BranchPeriods();
  for (int s = 0; s <= kCurveSamples; ++s) periods.push_back(last * s / kCurveSamples);
  if (spectrum.code == SpectrumCode::Table) {
    for (const SpectrumPoint& point : spectrum.points) periods.push_back(point.period);
  }
  std::sort(periods.begin(), periods.end());
  QList<QPointF> curve;
  double highest = 0.0;
  for (double t : periods) {
    if (t < 0.0 || t > last) continue;
    const double sa = spectrum.Sa(t);
    curve << QPointF(t, sa);
    highest = std::max(highest, sa);
  }
  curve_->replace(curve);

  QList<QPointF> within;
  QList<QPointF> beyond;
  for (const ModeResponse& m : result.modes) (m.beyondCurve ? beyond : within) << QPointF(m.period, m.sa);
  modeMarks_->replace(within);
  beyondMarks_->replace(beyond);
  // Its legend entry only when some mode lies beyond the curve.
  beyondMarks_->setVisible(!beyond.isEmpty());
  NameBeyondMarks();
  SetNiceRange(periodAxis_, 0.0, last, 10);
  SetNiceRange(saAxis_, 0.0, highest, 5);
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
    storyRows.push_back({QString::number(s.story), fixed(s.displacement, 6), fixed(s.drift, 6), fixed(s.shear, 3),
                         fixed(s.shearRatio, 4)});
    shear << QPointF(s.shear, s.story);
    displacement << QPointF(s.displacement, s.story);
    drift << QPointF(s.drift, s.story);
    largestShear = std::max(largestShear, s.shear);
    largestDisplacement = std::max(largestDisplacement, s.displacement);
    largestDrift = std::max(largestDrift, s.drift);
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
  shear_.series->replace(shear);
  displacement_.series->replace(displacement);
  drift_.series->replace(drift);
  minimumShear_->replace(minimum);
  minimumShear_->setVisible(result.minimumShear.has_value());

  for (Profile* profile : {&shear_, &displacement_, &drift_}) {
    SetStoryAxis(profile->storyAxis, static_cast<int>(result.stories.size()));
  }
  shear_.largest = largestShear;
  displacement_.largest = largestDisplacement;
  drift_.largest = largestDrift;
  for (Profile* profile : {&shear_, &displacement_, &drift_}) FitValueTicks(*profile);
}

void SpectrumWindow::FitValueTicks(const Profile& profile) {
  // Two intervals at most: the plots are narrow.
  SetNiceRangeToFit(profile.valueAxis, 0.0, profile.largest, profile.view->chart()->plotArea().width(), 2);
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

void SpectrumWindow::showEvent(QShowEvent* event) {
  AnalysisWindow::showEvent(event);
  // A code's page that has never been shown asks for less width than it
  // takes once shown, so the form would widen under the pointer the first
  // time another code is chosen. Each page is shown once, before the window
  // is first painted, so that the form takes the width of the widest page
  // from the start.
  if (pagesMeasured_) return;
  pagesMeasured_ = true;
  const int current = pages_->currentIndex();
  for (int page = 0; page < pages_->count(); ++page) pages_->setCurrentIndex(page);
  pages_->setCurrentIndex(current);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void SpectrumWindow::ClearResults() {
  result_.reset();
  spectrum_.reset();
  NameBeyondMarks();
  for (QXYSeries* series : std::initializer_list<QXYSeries*>{curve_, modeMarks_, beyondMarks_, shear_.series,
                                                             displacement_.series, drift_.series, minimumShear_}) {
    series->clear();
  }
  modeTable_->SetRows({});
  storyTable_->SetRows({});
  summary_->clear();
}

}  // namespace kelvora
