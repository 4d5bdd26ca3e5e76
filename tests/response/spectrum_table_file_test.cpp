// Reading a spectrum table from a path that names no readable file.
#include <gtest/gtest.h>

#include <filesystem>

#include "response/spectrum.h"
#include "support/recording_box.h"
#include "support/scratch_folder.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

class SpectrumTablePath : public testing::ScratchFolder {};

TEST_F(SpectrumTablePath, AFolderIsRefusedAsAFolderWithItsName) {
  std::filesystem::create_directory(Path("tables"));
  for (const std::string& folder : {Path("tables"), Path("tables") + "/"}) {
    EXPECT_EQ(ErrorOf([&] { ParseSpectrum("table:" + folder); }),
              "Cannot read the spectrum table \"" + folder + "\": it is a folder");
  }
}

}  // namespace
}  // namespace kelvora
