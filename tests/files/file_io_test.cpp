#include "files/file_io.h"

#include <sys/stat.h>

#include "platform/errors.h"
#include "support/recording_box.h"
#include "support/scratch_folder.h"

namespace kelvora {
namespace {

using FileIo = testing::ScratchFolder;

using testing::ErrorOf;

TEST_F(FileIo, WritesAndReadsWholeFiles) {
  const std::string path = Path("a.dat");
  WriteWholeFile(path, std::string("x\0y", 3));
  EXPECT_EQ(ReadWholeFile(path), std::string("x\0y", 3));
  WriteWholeFile(path, "shorter");
  EXPECT_EQ(ReadWholeFile(path), "shorter");
  EXPECT_EQ(EntryCount(), 1u);  // no temporary file left behind
}

TEST_F(FileIo, ReportsTheSystemsMessages) {
  const std::string missing = Path("missing.dat");
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(missing); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  const std::string nowhere = Path("no/such/folder.out");
  EXPECT_EQ(ErrorOf([&] { WriteWholeFile(nowhere, "x"); }),
            "Cannot create file \"" + nowhere + "\". No such file or directory");
  EXPECT_EQ(ErrorOf([&] { WriteWholeFile(Path(""), "x"); }).rfind("Cannot create file", 0), 0u);
}

TEST_F(FileIo, AFailedSaveLeavesThePreviousFileAndNoTemporary) {
  const std::string path = Path("keep.dat");
  Write(path, "previous");
  std::filesystem::create_directory(Path("keep.dat.dir"));
  // A folder where the file should go cannot be replaced.
  const std::string folder = Path("keep.dat.dir");
  EXPECT_EQ(ErrorOf([&] { WriteWholeFile(folder, "new"); }), "Cannot create file \"" + folder + "\". Is a directory");
  // A read-only folder refuses the temporary file (root ignores permissions).
  if (::geteuid() != 0) {
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_NE(ErrorOf([&] { WriteWholeFile(path, "new"); }), "no error");
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  }
  EXPECT_EQ(Read(path), "previous");
  EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(FileIo, ReplacingKeepsPermissionsAndWritesThroughLinks) {
  const std::string path = Path("mode.dat");
  Write(path, "old");
  ::chmod(path.c_str(), 0640);
  WriteWholeFile(path, "new");
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  const std::string link = Path("link.dat");
  std::filesystem::create_symlink(path, link);
  WriteWholeFile(link, "through");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Read(path), "through");
}

}  // namespace
}  // namespace kelvora
