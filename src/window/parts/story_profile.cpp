#include "window/parts/story_profile.h"

#include <QChart>
#include <QFont>
#include <QLineSeries>
#include <QValueAxis>

#include "window/parts/chart_axes.h"
#include "window/parts/xy_chart.h"

namespace kelvora {

namespace {

// The narrowest a story profile gets: room for an axis title with its unit
// ("Displacement (m)") and two value labels.
constexpr int kProfileWidth = 180;

}  // namespace

StoryProfile::StoryProfile(const char* name, const QString& tip, QWidget* parent)
    : QChartView(new QChart, parent), valueAxis_(new QValueAxis), storyAxis_(new QValueAxis) {
  setObjectName(QString::fromLatin1(name));
  QChart* plot = chart();
  LocalizeNumbers(plot);
  plot->legend()->setVisible(false);
  plot->setMargins(QMargins(2, 2, 2, 2));
  // Plain rather than bold: the narrow plot must hold the title with its
  // unit.
  QFont titleFont = valueAxis_->titleFont();
  titleFont.setBold(false);
  valueAxis_->setTitleFont(titleFont);
  valueAxis_->setLabelFormat(QStringLiteral("%.3g"));
  storyAxis_->setLabelFormat(QStringLiteral("%.0f"));
  AddAxis(this, valueAxis_, Qt::AlignBottom);
  AddAxis(this, storyAxis_, Qt::AlignLeft);
  series_ = AddLine(this, QString::fromLatin1(name) + QStringLiteral("Series"));
  series_->setPointsVisible(true);
  setRenderHint(QPainter::Antialiasing);
  setToolTip(tip);
  setMinimumSize(kProfileWidth, 220);
  connect(plot, &QChart::plotAreaChanged, this, [this] { FitValueTicks(); });
}

void StoryProfile::Name(const QString& title, const QString& axisTitle) {
  NameChart(this, title, axisTitle, tr("楼层"));
  series_->setName(title);
}

void StoryProfile::SetRange(int stories, double largest) {
  SetStoryAxis(storyAxis_, stories);
  largest_ = largest;
  FitValueTicks();
}

void StoryProfile::Clear() { ClearChart(this); }

void StoryProfile::FitValueTicks() {
  // Two intervals at most: the plots are narrow.
  SetNiceRangeToFit(valueAxis_, 0.0, largest_ > 0.0 ? largest_ : 1.0, chart()->plotArea().width(), 2);
}

}  // namespace kelvora
