#pragma once
// A raster of RGB pixels with the drawing state of the window's image: a pen
// (colour and width), a brush (colour, solid) and a current point. It knows no
// window toolkit; the window shows its pixels one to one.
//
// Pixel rules the mode-shape scene rests on:
//  * LineTo paints the segment from the current point except its end pixel,
//    which becomes the current point; a line to the current point paints
//    nothing.
//  * Rectangle and Ellipse take a bounding box (left, top) to (right, bottom)
//    and cover columns left..right-1 and rows top..bottom-1: outline with the
//    pen, inside with the brush. Neither uses nor moves the current point.
//  * Whatever falls outside the raster is clipped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/extended.h"

namespace kelvora {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

class Canvas {
 public:
  // A new surface is white, with a black pen of width 1, a white brush and
  // the current point at the origin.
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows of Width() pixels, top row first, three bytes (R, G, B) a pixel.
  const std::uint8_t* Bits() const { return bits_.data(); }
  int BytesPerLine() const { return width_ * 3; }

  // The pixel at (x, y); outside the raster it reads as white.
  Rgb PixelAt(int x, int y) const;

  Rgb PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  Rgb BrushColor() const { return brushColor_; }
  PixelPoint PenPos() const { return penPos_; }
  void SetPenColor(Rgb color) { penColor_ = color; }
  void SetPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }
  void SetBrushColor(Rgb color) { brushColor_ = color; }

  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);

 private:
  bool Contains(int x, int y) const;
  // Index of the pixel's first byte in bits_; (x, y) must lie on the raster.
  std::size_t Offset(int x, int y) const;
  void Plot(int x, int y, Rgb color);
  // One point of a line: a square of the pen's width around (x, y).
  void PenDot(int x, int y);
  // Shortens a segment with an end far outside the raster; false when
  // nothing of it comes near the raster.
  bool ClipFar(int& x0, int& y0, int& x1, int& y1) const;

  int width_;
  int height_;
  std::vector<std::uint8_t> bits_;
  Rgb penColor_ = kBlack;
  int penWidth_ = 1;
  Rgb brushColor_ = kWhite;
  PixelPoint penPos_;
};

// A pixel coordinate from a computed position: the nearest integer, an exact
// half going to the even neighbour (247.5 gives 248, 182.5 gives 182).
int RoundPixel(ext value);

// Where the mode-shape scene puts story `story` of `storyCount`: the ground at
// row 280, the top story at row 20, stories evenly spaced in between. 260 * i
// is an integer product; the division and the subtraction are extended.
int NodeRow(int story, int storyCount);

// The node's column for a sideways amplitude in pixels and a shape value:
// 90 - amplitude * shape, so a positive product moves the node left of the
// axis. The product of an int and a double is exact in extended precision.
int NodeColumn(int amplitude, double shape);

}  // namespace kelvora
