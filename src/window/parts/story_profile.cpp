#include "window/parts/story_profile.h"

#include <QChart>
#include <QFont>
#include <QLineSeries>
#include <QValueAxis>

#include "window/parts/chart_axes.h"

namespace kelvora {

namespace {

// The narrowest a story profile gets: room for an axis title with its unit
// ("Displacement (m)") and two value labels.
constexpr int kProfileWidth = 180;

}  // namespace

StoryProfile::StoryProfile(const char* name, const QString& tip, QWidget* parent)
    : QChartView(new QChart, parent), series_(new QLineSeries), valueAxis_(new QValueAxis), storyAxis_(new QValueAxis) {
  setObjectName(QString::fromLatin1(name));
  QChart* plot = chart();
  plot->legend()->setVisible(false);
  plot->setMargins(QMargins(2, 2, 2, 2));
  series_->setObjectName(QString::fromLatin1(name) + QStringLiteral("Series"));
  series_->setPointsVisible(true);
  plot->addSeries(series_);
  // Plain rather than bold: the narrow plot must hold the title with its
  // unit.
  QFont titleFont = valueAxis_->titleFont();
  titleFont.setBold(false);
  valueAxis_->setTitleFont(titleFont);
  valueAxis_->setLabelFormat(QStringLiteral("%.3g"));
  storyAxis_->setLabelFormat(QStringLiteral("%.0f"));
  plot->addAxis(valueAxis_, Qt::AlignBottom);
  plot->addAxis(storyAxis_, Qt::AlignLeft);
  series_->attachAxis(valueAxis_);
  series_->attachAxis(storyAxis_);
  setRenderHint(QPainter::Antialiasing);
  setToolTip(tip);
  setMinimumSize(kProfileWidth, 220);
  connect(plot, &QChart::plotAreaChanged, this, [this] { FitValueTicks(); });
}

QLineSeries* StoryProfile::AddSeries(const char* name, const QPen& pen) {
  auto* series = new QLineSeries;
  series->setObjectName(QString::fromLatin1(name));
  if (pen.style() == Qt::NoPen) {
    series->setPointsVisible(true);
  } else {
    series->setPen(pen);
  }
  chart()->addSeries(series);
  series->attachAxis(valueAxis_);
  series->attachAxis(storyAxis_);
  return series;
}

void StoryProfile::Name(const QString& title, const QString& axisTitle) {
  chart()->setTitle(title);
  series_->setName(title);
  valueAxis_->setTitleText(axisTitle);
  storyAxis_->setTitleText(tr("楼层"));
}

void StoryProfile::SetRange(int stories, double largest) {
  SetStoryAxis(storyAxis_, stories);
  largest_ = largest;
  FitValueTicks();
}

void StoryProfile::Clear() {
  for (QAbstractSeries* series : chart()->series()) {
    if (auto* line = qobject_cast<QLineSeries*>(series)) line->clear();
  }
}

void StoryProfile::FitValueTicks() {
  // Two intervals at most: the plots are narrow.
  SetNiceRangeToFit(valueAxis_, 0.0, largest_ > 0.0 ? largest_ : 1.0, chart()->plotArea().width(), 2);
}

}  // namespace kelvora
