#pragma once
// The mode-shape scene: the building's axis on a hatched ground line, one red
// node per story displaced sideways by the mode shape, a red line through the
// nodes and a blue bar from the axis to each node. The still view draws it
// with amplitude 50, the animation with its current amplitude.
#include "analysis/modal_data.h"
#include "platform/canvas.h"

namespace kelvora {

// How many stories of result row `row` the scene can show for `storyCount`
// stories: all of them when the stored results cover them, only those the
// results cover when the story count was raised or a file opened since the
// last calculation, none when the row itself is not stored. Never more than
// what lies inside the stored results.
int CoveredStories(const ModalData& data, int storyCount, int row);

// Draws the complete scene for row `row` of modeShape, stories spaced for
// `storyCount`. It relies on the pen and brush that the previous drawing left
// (black, width 1; white) for the frame, the axis and the ground, and leaves
// them so again for the next one.
void DrawModeScene(Canvas& canvas, const ModalData& data, int storyCount, int row, int amplitude);

}  // namespace kelvora
