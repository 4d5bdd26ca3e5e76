#include <algorithm>
#include <cmath>
#include <limits>

#include "batch/calc_report.h"
#include "batch/calc_report_chart.h"
#include "batch/report.h"

namespace kelvora::calc {

namespace {

// Two decimals with a full stop whatever the process's locale: the window
// that writes a report runs under the user's, where printf writes a comma.
std::string Coord(double value) { return Fixed(value, 2); }

const char* AnchorName(Anchor anchor) {
  switch (anchor) {
    case Anchor::Middle:
      return "middle";
    case Anchor::End:
      return "end";
    default:
      return "start";
  }
}

// A round tick step giving about `count` intervals over `span`.
double TickStep(double span, int count) {
  if (!(span > 0.0)) return 1.0;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double m = raw / power;
  return (m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0) * power;
}

FigPath Line(std::vector<FigPoint> points, std::string stroke, double width, bool dashed = false) {
  FigPath path;
  path.points = std::move(points);
  path.stroke = std::move(stroke);
  path.width = width;
  path.dashed = dashed;
  return path;
}

int StepDecimals(double step) { return std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9))); }

// The labels of a chart's marks, placed one after the other clear of what is
// drawn and of the labels placed before.
class LabelPlacer {
 public:
  LabelPlacer(FigBox area, FigBox figure) : area_(area), figure_(figure) {}
  void AddObstacle(const FigBox& box) { boxes_.push_back(box); }
  void AddCurve(const std::vector<FigPoint>& points) { curves_.push_back(points); }
  void AddMark(FigPoint at) {
    marks_.push_back(at);
    boxes_.push_back({at.x - 2.2, at.y - 2.2, at.x + 2.2, at.y + 2.2});
  }

  // The label of the mark at `at`, and a leader line when it stands off.
  void Place(FigPoint at, const std::string& label, const std::string& color, Figure& fig) {
    constexpr double kSize = 6.5;
    FigText best{at, label, kSize, Anchor::Start, color};
    double bestCost = std::numeric_limits<double>::infinity();
    FigPoint bestFoot = at;
    for (const double r : {3.5, 9.0, 16.0, 26.0, 40.0}) {
      // Beside the point, the diagonals first: a label there leaves the
      // point's own neighbourhood free.
      const struct {
        double dx, dy;
        Anchor anchor;
      } sides[] = {{r, -r, Anchor::Start},
                   {-r, -r, Anchor::End},
                   {r, r + kSize, Anchor::Start},
                   {-r, r + kSize, Anchor::End},
                   {0.0, -r - 1.0, Anchor::Middle},
                   {0.0, r + kSize, Anchor::Middle},
                   {r + 1.0, kSize / 3.0, Anchor::Start},
                   {-r - 1.0, kSize / 3.0, Anchor::End}};
      for (const auto& side : sides) {
        const FigText text{{at.x + side.dx, at.y + side.dy}, label, kSize, side.anchor, color};
        const FigBox box = TextBox(text);
        const double cost = Cost(box, at) + r;
        if (cost < bestCost) {
          bestCost = cost;
          best = text;
          bestFoot = Nearest(box, at);
        }
      }
    }
    const FigBox box = TextBox(best);
    boxes_.push_back(box);
    if (std::hypot(bestFoot.x - at.x, bestFoot.y - at.y) > 6.0) {
      FigPath leader;
      leader.points = {at, bestFoot};
      leader.stroke = color;
      leader.width = 0.5;
      fig.paths.push_back(leader);
    }
    fig.texts.push_back(best);
  }

 private:
  // Leaving the figure costs most, then leaving the plot area, then meeting
  // a label or legend entry, then crossing a curve, then standing nearer to
  // another mark than to its own (where it would read as that mark's).
  double Cost(const FigBox& box, FigPoint own) const {
    double cost = 0.0;
    const auto gap = [&box](FigPoint p) {
      const FigPoint q = Nearest(box, p);
      return std::hypot(q.x - p.x, q.y - p.y);
    };
    for (const FigPoint& other : marks_) {
      if ((other.x != own.x || other.y != own.y) && gap(other) < gap(own)) cost += 500.0;
    }
    if (box.left < figure_.left || box.right > figure_.right || box.top < figure_.top || box.bottom > figure_.bottom)
      cost += 1e7;
    if (box.left < area_.left || box.right > area_.right || box.top < area_.top || box.bottom > area_.bottom)
      cost += 1e5;
    for (const FigBox& other : boxes_) {
      if (box.Overlaps(other)) cost += 1e4;
    }
    for (const std::vector<FigPoint>& curve : curves_) {
      for (std::size_t i = 0; i < curve.size(); ++i) {
        if (i + 1 < curve.size() ? box.Meets(curve[i], curve[i + 1]) : box.Contains(curve[i])) cost += 1e3;
      }
    }
    return cost;
  }

  // The point of the box nearest to p, where a leader line ends.
  static FigPoint Nearest(const FigBox& box, FigPoint p) {
    return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
  }

  FigBox area_, figure_;
  std::vector<FigBox> boxes_;
  std::vector<std::vector<FigPoint>> curves_;
  std::vector<FigPoint> marks_;
};

}  // namespace

bool FigBox::Overlaps(const FigBox& other) const {
  return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

bool FigBox::Contains(FigPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }

bool FigBox::Meets(FigPoint a, FigPoint b) const {
  // Liang-Barsky: the part of the segment a + t (b - a), 0 <= t <= 1, inside
  // each of the four half-planes.
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

FigBox TextBox(const FigText& text) {
  double ems = 0.0;
  for (std::size_t i = 0; i < text.text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text.text[i]);
    if ((lead & 0xC0) == 0x80) continue;  // a continuation byte
    ems += lead >= 0xE3 && lead <= 0xEF ? 1.0 : 0.6;
  }
  const double width = ems * text.size;
  const double start = text.anchor == Anchor::Start ? 0.0 : text.anchor == Anchor::Middle ? -width / 2.0 : -width;
  const double above = 0.85 * text.size, below = 0.25 * text.size;
  if (text.vertical) {
    // Turned a quarter anticlockwise about `at`: the baseline runs upwards.
    return {text.at.x - above, text.at.y - start - width, text.at.x + below, text.at.y - start};
  }
  return {text.at.x + start, text.at.y - above, text.at.x + start + width, text.at.y + below};
}

std::string FigureSvg(const Figure& figure) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Coord(figure.width) +
                    "pt\" height=\"" + Coord(figure.height) + "pt\" viewBox=\"0 0 " + Coord(figure.width) + " " +
                    Coord(figure.height) + "\" font-family=\"" + kFontFamily + ", sans-serif\">\n";
  for (const FigPath& p : figure.paths) {
    if (p.points.empty()) continue;
    std::string d;
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      d += (i == 0 ? "M" : " L") + Coord(p.points[i].x) + " " + Coord(p.points[i].y);
    }
    if (p.closed) d += " Z";
    svg += "<path d=\"" + d + "\" fill=\"" + (p.fill.empty() ? "none" : p.fill) + "\" stroke=\"" +
           (p.stroke.empty() ? "none" : p.stroke) + "\" stroke-width=\"" + Coord(p.width) + "\"";
    if (p.dashed) svg += " stroke-dasharray=\"4 2\"";
    svg += "/>\n";
  }
  for (const FigCircle& c : figure.circles) {
    svg += "<circle cx=\"" + Coord(c.centre.x) + "\" cy=\"" + Coord(c.centre.y) + "\" r=\"" + Coord(c.radius) +
           "\" fill=\"" + c.fill + "\"/>\n";
  }
  for (const FigText& t : figure.texts) {
    svg += "<text x=\"" + Coord(t.at.x) + "\" y=\"" + Coord(t.at.y) + "\" font-size=\"" + Coord(t.size) +
           "\" text-anchor=\"" + AnchorName(t.anchor) + "\" fill=\"" + t.color + "\"";
    if (t.vertical) svg += " transform=\"rotate(-90 " + Coord(t.at.x) + " " + Coord(t.at.y) + ")\"";
    svg += ">" + XmlEscaped(t.text) + "</text>\n";
  }
  return svg + "</svg>";
}

Figure XyChart(const ChartPlan& plan) {
  Figure fig;
  fig.width = plan.width;
  fig.height = plan.height;
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
  for (const ChartSeries& s : plan.series) {
    for (const FigPoint& p : s.points) {
      xMin = std::min(xMin, p.x);
      xMax = std::max(xMax, p.x);
      yMin = std::min(yMin, p.y);
      yMax = std::max(yMax, p.y);
    }
  }
  for (const ChartMark& m : plan.marks) {
    xMax = std::max(xMax, m.at.x);
    yMax = std::max(yMax, m.at.y);
  }
  const double xStep = TickStep(xMax - xMin, 6);
  const double yStep = plan.integerY ? std::max(1.0, TickStep(yMax - yMin, 6)) : TickStep(yMax - yMin, 5);
  xMin = std::floor(xMin / xStep + 1e-9) * xStep;
  xMax = std::max(xMin + xStep, std::ceil(xMax / xStep - 1e-9) * xStep);
  yMin = std::floor(yMin / yStep + 1e-9) * yStep;
  yMax = std::max(yMin + yStep, std::ceil(yMax / yStep - 1e-9) * yStep);

  const double left = 58.0, right = plan.width - 12.0, top = 12.0, bottom = plan.height - 34.0;
  const auto px = [&](double x) { return left + (x - xMin) / (xMax - xMin) * (right - left); };
  const auto py = [&](double y) { return bottom - (y - yMin) / (yMax - yMin) * (bottom - top); };

  const int xd = StepDecimals(xStep);
  for (int i = 0; xMin + i * xStep <= xMax + xStep * 1e-6; ++i) {
    const double x = xMin + i * xStep;
    fig.paths.push_back(Line({{px(x), top}, {px(x), bottom}}, "#dddddd", 0.4));
    fig.texts.push_back({{px(x), bottom + 11.0}, Fixed(x, xd), 7.0, Anchor::Middle});
  }
  const int yd = plan.integerY ? 0 : StepDecimals(yStep);
  for (int i = 0; yMin + i * yStep <= yMax + yStep * 1e-6; ++i) {
    const double y = yMin + i * yStep;
    fig.paths.push_back(Line({{left, py(y)}, {right, py(y)}}, "#dddddd", 0.4));
    fig.texts.push_back({{left - 4.0, py(y) + 2.5}, Fixed(y, yd), 7.0, Anchor::End});
  }
  fig.paths.push_back(Line({{left, top}, {left, bottom}, {right, bottom}}, "#000000", 0.8));
  fig.texts.push_back({{(left + right) / 2.0, plan.height - 6.0}, plan.xLabel, 8.0, Anchor::Middle});
  fig.texts.push_back({{12.0, (top + bottom) / 2.0}, plan.yLabel, 8.0, Anchor::Middle, "#000000", true});

  LabelPlacer labels({left, top, right, bottom}, {0.0, 0.0, plan.width, plan.height});
  double legendY = top + 10.0;
  for (const ChartSeries& s : plan.series) {
    FigPath path;
    path.stroke = s.color;
    path.width = 1.2;
    path.dashed = s.dashed;
    for (const FigPoint& p : s.points) path.points.push_back({px(p.x), py(p.y)});
    labels.AddCurve(path.points);
    fig.paths.push_back(path);
    if (!s.label.empty()) {
      fig.paths.push_back(
          Line({{right - 110.0, legendY - 3.0}, {right - 92.0, legendY - 3.0}}, s.color, 1.2, s.dashed));
      fig.texts.push_back({{right - 88.0, legendY}, s.label, 7.0});
      const FigBox entry = TextBox(fig.texts.back());
      labels.AddObstacle({right - 110.0, entry.top, entry.right, entry.bottom});
      legendY += 11.0;
    }
  }
  for (const ChartMark& m : plan.marks) {
    const FigPoint at{px(m.at.x), py(m.at.y)};
    fig.circles.push_back({at, 2.2, m.color});
    // The marks' dots stay clear too: another label must not cover one.
    labels.AddMark(at);
  }
  for (const ChartMark& m : plan.marks) labels.Place({px(m.at.x), py(m.at.y)}, m.label, m.color, fig);
  return fig;
}

Figure BuildingFigure(const StoryProperties& properties, int stories, const std::string& prefix,
                      const std::string& suffix) {
  Figure fig;
  fig.width = 220.0;
  fig.height = 40.0 + std::min(300.0, 22.0 * stories);
  std::vector<double> h(static_cast<std::size_t>(stories), 1.0);
  if (properties.HasHeights()) h = properties.Heights("");
  double total = 0.0;
  for (double x : h) total += x;
  const double ground = fig.height - 20.0, top = 14.0, xl = 70.0, xr = 160.0;
  fig.paths.push_back(Line({{xl - 30.0, ground}, {xr + 30.0, ground}}, "#000000", 1.4));
  for (int i = 0; i < 8; ++i) {
    const double x = xl - 26.0 + i * 16.0;
    fig.paths.push_back(Line({{x, ground}, {x - 6.0, ground + 6.0}}, "#000000", 0.6));
  }
  double elevation = 0.0;
  for (int i = 0; i < stories; ++i) {
    const double y0 = ground - elevation / total * (ground - top);
    elevation += h[static_cast<std::size_t>(i)];
    const double y1 = ground - elevation / total * (ground - top);
    fig.paths.push_back(Line({{xl, y0}, {xl, y1}}, "#000000", 1.0));
    fig.paths.push_back(Line({{xr, y0}, {xr, y1}}, "#000000", 1.0));
    fig.paths.push_back(Line({{xl, y1}, {xr, y1}}, "#1f4e9c", 2.0));
    const std::size_t k = static_cast<std::size_t>(i);
    const bool viscous = k < properties.viscousCoefficient.size() && properties.viscousCoefficient[k].has_value();
    const bool yielding = k < properties.damperStiffness.size() && properties.damperStiffness[k].has_value();
    if (viscous || yielding) {
      fig.paths.push_back(Line({{xl, y0}, {xr, y1}}, viscous ? "#c0392b" : "#8e44ad", 0.9, true));
    }
    fig.texts.push_back({{xr + 8.0, (y0 + y1) / 2.0 + 3.0}, prefix + std::to_string(i + 1) + suffix, 7.0});
    fig.circles.push_back({{xl, y1}, 1.6, "#1f4e9c"});
    fig.circles.push_back({{xr, y1}, 1.6, "#1f4e9c"});
  }
  return fig;
}

Figure ModeShapesFigure(const ModalModel& model, int count, const std::string& modeWord) {
  Figure fig;
  const double panel = 110.0;
  fig.width = panel * count;
  fig.height = 250.0;
  const int n = model.stories;
  const double ground = fig.height - 40.0, top = 14.0;
  for (int k = 0; k < count; ++k) {
    const double axis = panel * k + panel / 2.0;
    const double half = panel / 2.0 - 14.0;
    fig.paths.push_back(Line({{axis - half, ground}, {axis + half, ground}}, "#000000", 1.2));
    fig.paths.push_back(Line({{axis, ground}, {axis, top}}, "#999999", 0.6, true));
    FigPath shape;
    shape.stroke = "#1f4e9c";
    shape.width = 1.4;
    shape.points.push_back({axis, ground});
    for (int i = 0; i < n; ++i) {
      const double y = ground - (i + 1.0) / n * (ground - top);
      shape.points.push_back({axis + model.Shape(k, i) * half, y});
    }
    for (std::size_t i = 1; i < shape.points.size(); ++i) fig.circles.push_back({shape.points[i], 1.6, "#1f4e9c"});
    fig.paths.push_back(shape);
    const double period = model.period[static_cast<std::size_t>(k)];
    fig.texts.push_back({{axis, ground + 14.0}, modeWord + " " + std::to_string(k + 1), 8.0, Anchor::Middle});
    fig.texts.push_back({{axis, ground + 26.0}, "T = " + Fixed(period, 4) + " s", 7.5, Anchor::Middle});
  }
  return fig;
}

}  // namespace kelvora::calc
