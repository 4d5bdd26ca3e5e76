#pragma once
// A story profile: a narrow plot of values against the story number, story
// 1 at the bottom. Its first series is the profile itself; others (a second
// analysis, a limit line), added with AddLine (xy_chart.h), share its axes.
// The value axis runs from 0 to the largest value shown, with no more round
// ticks than leave every label whole in the plot's width, also after a
// resize.
#include <QChartView>
#include <QString>

class QLineSeries;
class QValueAxis;

namespace kelvora {

class StoryProfile : public QChartView {
  Q_OBJECT

 public:
  // `name` is the view's object name; its first series is named
  // `name` + "Series".
  StoryProfile(const char* name, const QString& tip, QWidget* parent);

  QLineSeries* series() const { return series_; }
  QValueAxis* valueAxis() const { return valueAxis_; }
  QValueAxis* storyAxis() const { return storyAxis_; }

  // The plot's title (also the first series' name) and the value axis's
  // title; the story axis is named 楼层.
  void Name(const QString& title, const QString& axisTitle);
  // The story axis for `stories` stories and the value axis up to `largest`
  // (up to 1 when nothing larger than 0 is shown).
  void SetRange(int stories, double largest);
  // Empties every series.
  void Clear();

 private:
  void FitValueTicks();

  QLineSeries* series_ = nullptr;
  QValueAxis* valueAxis_;
  QValueAxis* storyAxis_;
  double largest_ = 0.0;  // the largest value shown
};

}  // namespace kelvora
