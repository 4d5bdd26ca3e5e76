// Reading a building file from its bytes.
//
// The first byte chooses the decimal separator (even: full stop, odd:
// comma); the rest is the file.
//
// Properties:
//  * a file is either read or refused with a kelvora::Error whose message
//    names a line or the story count;
//  * a file read holds 2 to 100 stories, every column one text per story,
//    no empty mass or stiffness, and its texts pass the writer's check, with
//    heights and yield shears positive and post-yield ratios in [0, 1);
//  * what the writer makes of the texts reads back to the same texts, and
//    writes again to the same bytes; behind a byte-order mark it reads the
//    same.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/building_file.h"
#include "fuzz_check.h"
#include "platform/errors.h"

namespace {

bool SameTexts(const kelvora::BuildingTexts& a, const kelvora::BuildingTexts& b) {
  return a.count == b.count && a.mass == b.mass && a.stiffness == b.stiffness && a.height == b.height &&
         a.yieldShear == b.yieldShear && a.postYieldRatio == b.postYieldRatio;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view sep = data[0] % 2 == 0 ? "." : ",";
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  kelvora::BuildingTexts texts;
  try {
    texts = kelvora::ParseBuildingFile(bytes, sep);
  } catch (const kelvora::Error& error) {
    const std::string& message = error.message();
    FUZZ_CHECK(message.starts_with("Line ") || message.starts_with("The building file holds "));
    return 0;
  }

  FUZZ_CHECK(texts.count >= 2 && texts.count <= 100);
  const auto n = static_cast<std::size_t>(texts.count);
  FUZZ_CHECK(texts.mass.size() == n && texts.stiffness.size() == n && texts.height.size() == n &&
             texts.yieldShear.size() == n && texts.postYieldRatio.size() == n);
  for (std::size_t i = 0; i < n; ++i) FUZZ_CHECK(!texts.mass[i].empty() && !texts.stiffness[i].empty());

  const kelvora::StoryProperties properties = kelvora::CheckBuildingTexts(texts, sep);
  FUZZ_CHECK(properties.stories() == texts.count);
  for (std::size_t i = 0; i < n; ++i) {
    FUZZ_CHECK(properties.height[i].has_value() == !texts.height[i].empty());
    FUZZ_CHECK(properties.yieldShear[i].has_value() == !texts.yieldShear[i].empty());
    FUZZ_CHECK(properties.postYieldRatio[i].has_value() == !texts.postYieldRatio[i].empty());
    if (properties.height[i]) FUZZ_CHECK(std::isfinite(*properties.height[i]) && *properties.height[i] > 0.0);
    if (properties.yieldShear[i]) {
      FUZZ_CHECK(std::isfinite(*properties.yieldShear[i]) && *properties.yieldShear[i] > 0.0);
    }
    if (properties.postYieldRatio[i]) {
      FUZZ_CHECK(*properties.postYieldRatio[i] >= 0.0 && *properties.postYieldRatio[i] < 1.0);
    }
  }

  const std::string written = kelvora::BuildingFileBytes(texts, sep);
  const kelvora::BuildingTexts reread = kelvora::ParseBuildingFile(written, sep);
  FUZZ_CHECK(SameTexts(reread, texts));
  FUZZ_CHECK(kelvora::BuildingFileBytes(reread, sep) == written);
  FUZZ_CHECK(SameTexts(kelvora::ParseBuildingFile("\xEF\xBB\xBF" + written, sep), texts));
  return 0;
}
