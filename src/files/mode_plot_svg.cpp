#include "files/mode_plot_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "files/results_file.h"
#include "files/xml_text.h"
#include "platform/errors.h"
#include "platform/number_text.h"

namespace kelvora {

namespace {

// Panel geometry in SVG user units (pixels at 96 per inch).
constexpr double kPanelWidth = 220.0;
constexpr double kPanelHeight = 460.0;
constexpr double kMargin = 20.0;
constexpr double kTitleHeight = 70.0;  // mode number, period, frequency
constexpr double kGroundGap = 30.0;    // below the ground line
constexpr double kTopGap = 20.0;       // above the top floor
constexpr double kSwing = 70.0;        // the largest displacement, sideways
constexpr int kLabelledStories = 20;   // floors get their values up to this

// A coordinate with two decimals and a full stop, never the locale's comma.
std::string Num(double value) {
  char text[32];
  const double rounded = std::round(value * 100.0) / 100.0;
  const auto result =
      std::to_chars(text, text + sizeof text, rounded == 0.0 ? 0.0 : rounded, std::chars_format::fixed, 2);
  return {text, result.ptr};
}

void Text(std::string& svg, double x, double y, std::string_view anchor, std::string_view cssClass,
          std::string_view text) {
  svg += "    <text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + std::string(anchor) + "\" class=\"" +
         std::string(cssClass) + "\">" + XmlEscaped(text) + "</text>\n";
}

void Panel(std::string& svg, const ModalData& data, int n, int k, std::string_view decimalSep) {
  const double left = kMargin + (k - 1) * kPanelWidth;
  const double axis = left + kPanelWidth / 2.0;
  const double ground = kMargin + kPanelHeight - kGroundGap;
  const double top = kMargin + kTitleHeight + kTopGap;
  const double storyHeight = (ground - top) / n;
  const auto row = static_cast<std::size_t>(data.modeOrder[static_cast<std::size_t>(k)]);
  const double period = data.periods[static_cast<std::size_t>(k)];
  if (period == 0.0) throw Error("Mode " + std::to_string(k) + " has no period to show");

  double largest = 0.0;
  for (int r = 1; r <= n; ++r) largest = std::max(largest, std::fabs(data.modeShape[row][r]));
  const double scale = largest > 0.0 ? kSwing / largest : 0.0;
  const auto floorX = [&](int r) { return axis + scale * data.modeShape[row][r]; };
  const auto floorY = [&](int r) { return ground - storyHeight * r; };

  svg += "  <g id=\"mode-" + std::to_string(k) + "\" class=\"mode\">\n";
  svg += "    <rect x=\"" + Num(left + 4.0) + "\" y=\"" + Num(kMargin) + "\" width=\"" + Num(kPanelWidth - 8.0) +
         "\" height=\"" + Num(kPanelHeight) + "\" class=\"frame\"/>\n";
  Text(svg, axis, kMargin + 24.0, "middle", "title", "Mode " + std::to_string(k));
  Text(svg, axis, kMargin + 44.0, "middle", "value", "T = " + FormatFixed(period, 3, decimalSep));
  Text(svg, axis, kMargin + 62.0, "middle", "value",
       "f = " + FormatFixed(1.0L / static_cast<ext>(period), 3, decimalSep));
  svg += "    <line x1=\"" + Num(axis) + "\" y1=\"" + Num(ground) + "\" x2=\"" + Num(axis) + "\" y2=\"" +
         Num(floorY(n)) + "\" class=\"axis\"/>\n";
  svg += "    <line x1=\"" + Num(axis - 60.0) + "\" y1=\"" + Num(ground) + "\" x2=\"" + Num(axis + 60.0) + "\" y2=\"" +
         Num(ground) + "\" class=\"ground\"/>\n";
  std::string points = Num(axis) + "," + Num(ground);
  for (int r = 1; r <= n; ++r) points += " " + Num(floorX(r)) + "," + Num(floorY(r));
  svg += "    <polyline points=\"" + points + "\" class=\"shape\"/>\n";
  for (int r = 1; r <= n; ++r) {
    svg += "    <line x1=\"" + Num(axis) + "\" y1=\"" + Num(floorY(r)) + "\" x2=\"" + Num(floorX(r)) + "\" y2=\"" +
           Num(floorY(r)) + "\" class=\"floor\"/>\n";
    svg += "    <circle cx=\"" + Num(floorX(r)) + "\" cy=\"" + Num(floorY(r)) + "\" r=\"" +
           Num(std::min(4.0, storyHeight / 3.0)) + "\" class=\"node\"/>\n";
    if (n <= kLabelledStories) {
      // The value on the side away from the axis.
      const bool right = data.modeShape[row][r] >= 0.0;
      Text(svg, floorX(r) + (right ? 8.0 : -8.0), floorY(r) + 4.0, right ? "start" : "end", "shape-value",
           FormatFixed(data.modeShape[row][r], 3, decimalSep));
    }
  }
  svg += "  </g>\n";
}

}  // namespace

std::string ModeShapesSvg(const ModalData& data, int n, int modes, std::string_view decimalSep) {
  CheckResultsMatch(data, n);
  if (modes < 1 || modes > n) {
    throw Error("The number of modes " + std::to_string(modes) + " is outside 1 to " + std::to_string(n));
  }
  const double width = 2.0 * kMargin + modes * kPanelWidth;
  const double height = 2.0 * kMargin + kPanelHeight;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\">\n";
  svg += "  <title>Mode shapes 1 to " + std::to_string(modes) + " of a " + std::to_string(n) +
         "-story shear building</title>\n";
  svg +=
      "  <style>\n"
      "    text { font-family: sans-serif; fill: #000000; }\n"
      "    .title { font-size: 16px; font-weight: bold; }\n"
      "    .value { font-size: 13px; }\n"
      "    .shape-value { font-size: 9px; fill: #404040; }\n"
      "    .frame { fill: none; stroke: #b0b0b0; stroke-width: 1; }\n"
      "    .axis { stroke: #808080; stroke-width: 1; stroke-dasharray: 4 3; }\n"
      "    .ground { stroke: #000000; stroke-width: 3; }\n"
      "    .shape { fill: none; stroke: #d00000; stroke-width: 2; stroke-linejoin: round; }\n"
      "    .floor { stroke: #0050c0; stroke-width: 1.5; }\n"
      "    .node { fill: #d00000; }\n"
      "  </style>\n";
  svg += "  <rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (int k = 1; k <= modes; ++k) Panel(svg, data, n, k, decimalSep);
  svg += "</svg>\n";
  return svg;
}

}  // namespace kelvora
