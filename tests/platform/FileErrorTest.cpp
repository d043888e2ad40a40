// File errors reach the office in Korean: the reasons of the errors a full
// disk or a read-only folder gives, the engine's message naming the table,
// and the start-up check of the data folder.
#include "platform/FileError.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "TempDir.h"
#include "platform/table/FileHandle.h"

namespace {

bool hasLatinLetters(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

TEST(FileError, ReasonsAreKoreanWithoutTheSystemsText) {
  for (int err : {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM, ENOENT, ENOTDIR, EIO, EAGAIN, 12345}) {
    const QString reason = fileErrorReason(err);
    EXPECT_FALSE(reason.isEmpty()) << err;
    EXPECT_FALSE(hasLatinLetters(reason)) << reason.toStdString();
  }
  EXPECT_EQ(fileErrorReason(std::make_error_code(std::errc::no_space_on_device)), fileErrorReason(ENOSPC));
  EXPECT_FALSE(hasLatinLetters(fileErrorReason(QFileDevice::WriteError)));
}

TEST(FileError, TheEnginesMessageNamesTheTableAndTheReason) {
  for (int err : {ENOSPC, EROFS}) {
    const QString m = xb::ioError("/data/office/TRIP.DBF", err).message();
    EXPECT_TRUE(m.contains(QStringLiteral("TRIP.DBF"))) << m.toStdString();
    EXPECT_TRUE(m.contains(fileErrorReason(err))) << m.toStdString();
    EXPECT_FALSE(m.contains(QString::fromLocal8Bit(std::strerror(err)))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("/data/office"))) << m.toStdString();
  }
}

TEST(FileError, AWritableFolderPassesTheStartUpCheckLeavingNothing) {
  TempDir dir;
  EXPECT_TRUE(checkFolderWritable(dir.path()).isOk());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A folder the program's user may not write (root is made another user in a
// child, as root writes everywhere).
TEST(FileError, AFolderThatCannotBeWrittenIsToldInKoreanNamingIt) {
  TempDir dir;
  const std::filesystem::path folder = dir / "data";
  std::filesystem::create_directories(folder);
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(folder.c_str(), 0555);
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    const xb::Status s = checkFolderWritable(folder);
    const QString m = s.message();
    const bool told = !s.isOk() && m.contains(QString::fromStdString(folder.string())) &&
                      m.contains(fileErrorReason(EACCES)) &&
                      !m.contains(QString::fromLocal8Bit(std::strerror(EACCES)));
    _exit(told ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
