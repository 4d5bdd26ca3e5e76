#include "window/main/mode_scene.h"

#include <algorithm>

namespace kelvora {

int CoveredStories(const ModalData& data, int storyCount, int row) {
  const int stored = data.resultStories();
  if (row < 0 || row > stored) return 0;
  return std::clamp(storyCount, 0, stored);
}

void DrawModeScene(Canvas& canvas, const ModalData& data, int storyCount, int row, int amplitude) {
  constexpr int kAxis = 90;
  constexpr int kGround = 280;
  constexpr int kTop = 20;

  // Frame and background in the pen and brush the last drawing ended with.
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
  canvas.SetPenWidth(2);
  canvas.MoveTo(kAxis, kTop);
  canvas.LineTo(kAxis, kGround);
  canvas.MoveTo(80, kGround);
  canvas.LineTo(100, kGround);
  canvas.SetPenWidth(1);
  for (int x = 80; x < 100; x += 5) {
    canvas.MoveTo(x, kGround + 5);
    canvas.LineTo(x + 5, kGround);
  }

  canvas.SetPenColor(kRed);
  canvas.MoveTo(kAxis, kGround);
  const int stories = CoveredStories(data, storyCount, row);
  for (int i = 1; i <= stories; ++i) {
    const int x = NodeColumn(amplitude, data.modeShape[static_cast<std::size_t>(row)][i]);
    const int y = NodeRow(i, storyCount);
    canvas.SetBrushColor(kRed);
    canvas.Ellipse(x - 4, y - 4, x + 4, y + 4);
    canvas.LineTo(x, y);
    // The bar goes on top of the node's disc; the next story's node and
    // segment go on top of this bar.
    canvas.SetPenColor(kBlue);
    canvas.MoveTo(kAxis, y);
    canvas.LineTo(x, y);
    canvas.SetPenColor(kRed);
  }
  canvas.SetPenColor(kBlack);
  canvas.SetBrushColor(kWhite);
}

}  // namespace kelvora
