// The mapped view of a file's first bytes: a copy sees what another handle
// wrote at once and nothing past the file's end when it was mapped; a file
// cut short under the mapping fails the copy instead of ending the process,
// and any other bus error still ends it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "TempDir.h"
#include "platform/table/FileHandle.h"
#include "platform/table/MappedPrefix.h"

namespace {

// A 1 KB file of `fill`, open through `file`, mapped by `view` (skipped
// where the temporary folder is no local disk).
class MappedPrefixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xb::FileHandle::open(dir / "H.NSX", true, &file));
    ASSERT_TRUE(file.writeAt(0, std::string(1024, 'a')));
    view.map(file.fd(), 1024);
    if (!view.mapped()) GTEST_SKIP() << "not a local disk";
  }

  TempDir dir;
  xb::FileHandle file;
  xb::MappedPrefix view;
};

TEST_F(MappedPrefixTest, ACopySeesAnotherHandlesWriteAtOnce) {
  xb::FileHandle other;
  ASSERT_TRUE(xb::FileHandle::openExisting(dir / "H.NSX", false, &other));
  ASSERT_TRUE(other.writeAt(10, "changed"));
  std::string got(1024, '\0');
  ASSERT_TRUE(view.copy(0, got.size(), got.data()));
  EXPECT_EQ(got.substr(8, 11), "aachangedaa");
  // Nothing beyond the mapped bytes.
  char byte = 0;
  EXPECT_FALSE(view.copy(1024, 1, &byte));
  EXPECT_FALSE(view.copy(1000, 100, got.data()));
}

TEST_F(MappedPrefixTest, AFileCutShortFailsTheCopyAndIsReadFromThenOn) {
  ASSERT_TRUE(file.truncate(0));
  std::string got(1024, 'x');
  EXPECT_FALSE(view.copy(0, got.size(), got.data()));
  EXPECT_FALSE(view.mapped());
  // Written again, the file is read; the view stays away from it.
  ASSERT_TRUE(file.writeAt(0, std::string(1024, 'b')));
  EXPECT_FALSE(view.copy(0, got.size(), got.data()));
}

TEST_F(MappedPrefixTest, AWholeMappingReachesTheFilesEndAtItsMakingOnly) {
  view.mapWhole(file.fd());
  ASSERT_TRUE(view.mapped());
  EXPECT_EQ(view.length(), 1024u);
  ASSERT_TRUE(file.writeAt(1024, std::string(1024, 'g')));
  char byte = 0;
  EXPECT_FALSE(view.copy(1500, 1, &byte));
  // Made again, it reaches the bytes written since.
  view.mapWhole(file.fd());
  ASSERT_TRUE(view.copy(1500, 1, &byte));
  EXPECT_EQ(byte, 'g');
  ASSERT_TRUE(file.truncate(0));
  view.mapWhole(file.fd());
  EXPECT_FALSE(view.mapped());
}

TEST_F(MappedPrefixTest, ABusErrorOutsideACopyStillEndsTheProcess) {
  EXPECT_EXIT(::raise(SIGBUS), ::testing::KilledBySignal(SIGBUS), "");
}

TEST(MappedPrefix, AFileShorterThanAskedIsNotMapped) {
  TempDir dir;
  xb::FileHandle file;
  ASSERT_TRUE(xb::FileHandle::open(dir / "S.NSX", true, &file));
  ASSERT_TRUE(file.writeAt(0, std::string(100, 'a')));
  xb::MappedPrefix view;
  view.map(file.fd(), 1024);
  EXPECT_FALSE(view.mapped());
  char byte = 0;
  EXPECT_FALSE(view.copy(0, 1, &byte));
}

}  // namespace
