#include <gtest/gtest.h>

#include "analysis/calculation.h"
#include "platform/number_text.h"

namespace kelvora {
namespace {

class RecordingBox : public IMessageBox {
 public:
  void Message(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

TEST(DefaultBuilding, PeriodsOrderAndRotations) {
  ModalData data;
  RecordingBox box;
  const int rotations = RunCalculation(data, 12, DefaultStoryCell, ".", box);
  EXPECT_EQ(rotations, 366);
  const char* periods[] = {"1.408", "0.477", "0.290", "0.210", "0.168", "0.141",
                           "0.124", "0.112", "0.104", "0.099", "0.097", "0.085"};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(FormatFixed(data.periods[k], 3, "."), periods[k - 1]) << k;
  const int order[] = {2, 6, 8, 10, 4, 12, 11, 5, 9, 7, 3, 1};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(data.modeOrder[k], order[k - 1]) << k;
  EXPECT_EQ(FormatFixed(data.periods[1], 7, "."), "1.4076079");
  EXPECT_EQ(FormatFixed(data.periods[12], 7, "."), "0.0848995");
  EXPECT_TRUE(box.messages.empty());
}

}  // namespace
}  // namespace kelvora
