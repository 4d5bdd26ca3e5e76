#include "window/parts/growing_loop.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QXYSeries>

#include "window/parts/handler_guard.h"
#include "window/parts/nonlinear_charts.h"
#include "window/parts/xy_chart.h"

namespace kelvora {

GrowingLoop::GrowingLoop(HandlerGuard& guard, const char* chooserName, const char* chartName, const QString& chooserTip,
                         const QString& chartTip, const QColor& colour, QWidget* parent)
    : QGroupBox(parent), caption_(new QLabel(this)), chooser_(new QComboBox(this)) {
  setObjectName(QStringLiteral("LoopBox"));
  chooser_->setObjectName(QString::fromLatin1(chooserName));
  chooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  chooser_->setToolTip(chooserTip);
  caption_->setBuddy(chooser_);
  auto* row = new QHBoxLayout;
  row->addWidget(caption_);
  row->addWidget(chooser_);
  row->addStretch(1);
  chart_ = MakeXYPlot(this, chartName, chartTip);
  AddLine(chart_, "loop", QPen(colour, 1));
  const QColor nowColour(220, 0, 0);
  AddMarks(chart_, "now", 8.0, nowColour, nowColour);
  // Small enough that the building, its play controls and the loop share
  // the height a scale factor of 2 leaves on a 1200-pixel screen.
  chart_->setMinimumSize(200, 170);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(chart_, 1);
  connect(chooser_, &QComboBox::currentIndexChanged, this, [this, &guard] {
    guard.Run([this] {
      ShowRange();
      ShowFrame(shown_);
    });
  });
}

void GrowingLoop::SetSource(const QStringList& items, int preferred, std::size_t frames, Point point) {
  frames_ = frames;
  point_ = std::move(point);
  const QSignalBlocker blocker(chooser_);
  const int chosen = chooser_->currentIndex();
  chooser_->clear();
  chooser_->addItems(items);
  chooser_->setCurrentIndex(chosen >= 0 && chosen < chooser_->count() ? chosen : preferred);
  shown_ = 0;
  ShowRange();
}

void GrowingLoop::Clear() {
  frames_ = 0;
  shown_ = 0;
  point_ = nullptr;
  ClearChart(chart_);
  const QSignalBlocker blocker(chooser_);
  chooser_->clear();
}

void GrowingLoop::ShowRange() {
  if (!point_ || chooser_->currentIndex() < 0) return;
  const auto item = static_cast<std::size_t>(chooser_->currentIndex());
  QList<QPointF> all;
  all.reserve(static_cast<qsizetype>(frames_));
  for (std::size_t f = 0; f < frames_; ++f) all.append(point_(f, item));
  nonlinear_charts::FitAxes(chart_, all);
}

void GrowingLoop::ShowFrame(std::size_t frame) {
  if (!point_ || chooser_->currentIndex() < 0 || frame >= frames_) return;
  const auto item = static_cast<std::size_t>(chooser_->currentIndex());
  QList<QPointF> loop;
  loop.reserve(static_cast<qsizetype>(frame) + 1);
  for (std::size_t k = 0; k <= frame; ++k) loop.append(point_(k, item));
  NamedSeries<QXYSeries>(chart_, "now")->replace({loop.back()});
  NamedSeries(chart_, "loop")->replace(loop);
  shown_ = frame;
}

}  // namespace kelvora
