// Many reads of one file at once: each piece as readAt() would read it,
// in this process and in a child forked after it read in batches; many
// writes of several files at once, each as writeAt() would write it. And which
// files of a folder the engine opens at all: only the folder's own (no link,
// no device), a file made new never written through what stood at its name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/table/FileHandle.h"

namespace {

// A file of `size` bytes where byte i is i % 251.
std::filesystem::path patterned(const TempDir& dir, size_t size) {
  auto path = dir / "DATA.BIN";
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char(i % 251);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Reads `count` pieces of `length` bytes, `stride` apart, backwards so the
// order of the pieces is not the file's; true when each holds its bytes.
bool readsEveryPiece(const xb::FileHandle& file, size_t count, size_t length, size_t stride) {
  std::vector<std::string> out(count, std::string(length, '\0'));
  std::vector<xb::FileHandle::Piece> pieces;
  for (size_t i = count; i-- > 0;) pieces.push_back({i * stride, length, out[i].data()});
  if (!file.readEach(pieces)) return false;
  for (size_t i = 0; i < count; ++i) {
    for (size_t b = 0; b < length; ++b) {
      if (out[i][b] != char((i * stride + b) % 251)) return false;
    }
  }
  return true;
}

TEST(FileBatchRead, EveryPieceHoldsItsBytes) {
  TempDir dir;
  auto path = patterned(dir, 200000);
  xb::FileHandle file;
  XB_ASSERT_OK(xb::FileHandle::open(path, false, &file));
  struct Case {
    size_t count, length, stride;
  } cases[] = {{0, 10, 10}, {1, 317, 0}, {3, 50, 1000}, {128, 100, 1500}, {300, 317, 650}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " pieces");
    EXPECT_TRUE(readsEveryPiece(file, c.count, c.length, c.stride));
  }
  // A child's batches are its own.
  EXPECT_EQ(inChild([&] { return readsEveryPiece(file, 300, 317, 650) ? 0 : 1; }), 0);
  EXPECT_TRUE(readsEveryPiece(file, 300, 317, 650));
}

TEST(FileBatchRead, APiecePastTheEndFailsAsReadAtDoes) {
  TempDir dir;
  auto path = patterned(dir, 1000);
  xb::FileHandle file;
  XB_ASSERT_OK(xb::FileHandle::open(path, false, &file));
  std::string a(100, '\0'), b(100, '\0'), c(100, '\0');
  xb::Status s = file.readEach({{0, 100, a.data()}, {950, 100, b.data()}, {500, 100, c.data()}});
  EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
  EXPECT_TRUE(s.message().contains("DATA.BIN"));
}

std::string wholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `count` pieces of `length` bytes, `stride` apart, into two files
// at once, backwards and alternating; true when each file then holds what
// writeAt() one piece after another would have left.
bool writesEveryPiece(const TempDir& dir, size_t count, size_t length, size_t stride) {
  const std::filesystem::path paths[2] = {dir / "A.BIN", dir / "B.BIN"};
  xb::FileHandle files[2];
  std::string expected[2];
  std::vector<std::string> bytes(count);
  std::vector<xb::FileHandle::WritePiece> pieces;
  for (int f = 0; f < 2; ++f) {
    if (!xb::FileHandle::open(paths[f], true, &files[f])) return false;
  }
  for (size_t i = count; i-- > 0;) {
    const int f = int(i % 2);
    bytes[i] = std::string(length, char('a' + i % 26));
    pieces.push_back({&files[f], i * stride, bytes[i]});
    if (expected[f].size() < i * stride + length) expected[f].resize(i * stride + length, '\0');
    expected[f].replace(i * stride, length, bytes[i]);
  }
  if (!xb::FileHandle::writeEach(pieces)) return false;
  return wholeFile(paths[0]) == expected[0] && wholeFile(paths[1]) == expected[1];
}

TEST(FileBatchWrite, EveryPieceLandsInItsFile) {
  struct Case {
    size_t count, length, stride;
  } cases[] = {{0, 10, 10}, {1, 317, 0}, {3, 1024, 1024}, {300, 317, 650}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " pieces");
    TempDir dir;
    EXPECT_TRUE(writesEveryPiece(dir, c.count, c.length, c.stride));
  }
  TempDir dir;
  EXPECT_EQ(inChild([&] { return writesEveryPiece(dir, 300, 317, 650) ? 0 : 1; }), 0);
}

TEST(FileBatchWrite, APieceOfAFileOpenForReadingFailsAsWriteAtDoes) {
  TempDir dir;
  auto path = patterned(dir, 1000);
  xb::FileHandle reading, writing;
  XB_ASSERT_OK(xb::FileHandle::openExisting(path, true, &reading));
  XB_ASSERT_OK(xb::FileHandle::open(dir / "OTHER.BIN", true, &writing));
  xb::Status s = xb::FileHandle::writeEach({{&writing, 0, "first"}, {&reading, 10, "refused"}});
  EXPECT_EQ(s.code(), xb::StatusCode::IoError);
  EXPECT_TRUE(s.message().contains("DATA.BIN"));
  EXPECT_EQ(wholeFile(dir / "OTHER.BIN"), "first");
}

TEST(FileHandleLinks, OnlyAFileOfTheFolderItselfIsOpenedOrMade) {
  namespace fs = std::filesystem;
  TempDir folder, elsewhere;
  std::ofstream(elsewhere / "OUT", std::ios::binary) << "outside";
  std::ofstream(folder / "OWN", std::ios::binary) << "own";
  fs::create_symlink(elsewhere / "OUT", folder / "LINK");
  fs::create_hard_link(folder / "OWN", folder / "TWIN");
  ASSERT_EQ(::mkfifo((folder / "PIPE").c_str(), 0644), 0);
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {
      {"OWN", true},
      {"TWIN", true},  // a second name
      {"LINK", false},
      {"PIPE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool existing : {true, false}) {
      xb::FileHandle f;
      const xb::Status s = existing ? xb::FileHandle::openExisting(folder / c.name, false, &f)
                                    : xb::FileHandle::open(folder / c.name, false, &f);
      EXPECT_EQ(s.isOk(), c.opens) << s.message().toStdString();
      if (!c.opens) {
        EXPECT_TRUE(s.message().contains(QStringLiteral("자료 폴더 밖의 파일")))
            << s.message().toStdString();
      }
    }
  }
  // Made new where a link stands: refused; made empty: the link goes, the
  // file outside stays.
  xb::FileHandle made;
  EXPECT_FALSE(xb::FileHandle::createNew(folder / "LINK", &made).isOk());
  XB_ASSERT_OK(xb::FileHandle::open(folder / "LINK", true, &made));
  XB_ASSERT_OK(made.writeAt(0, "made"));
  EXPECT_EQ(wholeFile(elsewhere / "OUT"), "outside");
  EXPECT_EQ(fs::symlink_status(folder / "LINK").type(), fs::file_type::regular);
  EXPECT_EQ(wholeFile(folder / "LINK"), "made");
  // Names to build under are new each time.
  EXPECT_NE(xb::temporaryBeside(folder / "T.DBF"), xb::temporaryBeside(folder / "T.DBF"));
}

}  // namespace
