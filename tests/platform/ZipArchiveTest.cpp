// Zip archives: round trip, readable by other tools, old archive kept on
// failure, old code-page names, damaged archives, full disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <csignal>
#include <cstdlib>
#include <random>

#include "HandMadeZip.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "platform/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

// The fixed seed gives the same bytes on every run. About six bytes in seven are one of the
// letters A to D and the rest are arbitrary, so the data shrinks when packed but not to almost
// nothing.
std::string noise(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(gen() % 7 == 0 ? gen() : 'A' + gen() % 4);
  return s;
}

// Four source files under src/ with the member names they get in an archive. They cover a large
// file, an empty one, a Korean name in a subfolder and a short binary one. Tests that list names
// or count members rely on this content and order.
struct Sample {
  TempDir dir;
  std::vector<ziparc::Input> inputs;

  Sample() {
    add("DRM.DBF", noise(300000, 1));
    add("DRM.SMT", "");
    add("DATA/고객명단2024.DBF", noise(5000, 2));
    add("MONTH/xCIDLOG20240515.DAT", noise(70, 3));
  }
  void add(const std::string& name, const std::string& bytes) {
    fs::path source = dir / ("src/" + name);
    writeFile(source, bytes);
    // The source is dated 30 hours back so that a restored time can be told from the moment of
    // extraction. An extract that left the current time would be about 108000 seconds too late.
    fs::last_write_time(source, fs::file_time_type::clock::now() - std::chrono::hours(30));
    inputs.push_back({source, name});
  }
};

// True only when the shell reports exit status 0. A tool that is not installed also gives false,
// so the test then fails instead of being skipped.
bool runs(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace

TEST(ZipArchive, RoundTripKeepsNamesBytesTimesAndPlainMode) {
  Sample sample;
  fs::path archive = sample.dir / "SL240515.ZIP2";
  std::vector<std::string> seen;
  // Starting below 0 lets a first report of 0 percent pass the check that progress never falls.
  int lastOverall = -1;
  ASSERT_TRUE(ziparc::writeArchive(archive, sample.inputs,
                                   [&](const std::string& member, int, int overall) {
                                     // A member may be reported several times while it is packed,
                                     // so only a change of name is recorded.
                                     if (seen.empty() || seen.back() != member)
                                       seen.push_back(member);
                                     EXPECT_GE(overall, lastOverall);
                                     lastOverall = overall;
                                   }));
  EXPECT_EQ(seen.front(), "DRM.DBF");
  EXPECT_EQ(lastOverall, 100);
  EXPECT_FALSE(fs::exists(sample.dir / "SL240515.ZIP2.part"));

  ziparc::ZipReader reader;
  ASSERT_TRUE(reader.open(archive));
  ASSERT_EQ(reader.members().size(), sample.inputs.size());
  // Members are expected in the order of the inputs, so one index serves both lists.
  for (size_t i = 0; i < sample.inputs.size(); ++i) {
    const ziparc::Member& m = reader.members()[i];
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.name, sample.inputs[i].name);
    EXPECT_TRUE(m.nameValid);
    EXPECT_FALSE(m.isFolder || m.isSymlink || m.encrypted);
    fs::path out = sample.dir / ("out" + std::to_string(i));
    ASSERT_TRUE(reader.extract(i, out));
    EXPECT_EQ(readFile(out), readFile(sample.inputs[i].source));
    struct stat st, original;
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    ASSERT_EQ(::stat(sample.inputs[i].source.c_str(), &original), 0);
    // Zip keeps times to two seconds.
    EXPECT_LE(original.st_mtime - st.st_mtime, 1);
    // The stored time is rounded down: an odd second such as 13 comes back as 12, a difference of
    // 1. A restored time later than the source fails here.
    EXPECT_GE(original.st_mtime - st.st_mtime, 0);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so a stray one of
    // those fails too.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
  }
  EXPECT_GT(reader.members()[0].ratio(), 0.0);
}

TEST(ZipArchive, OtherToolsReadOurArchives) {
  Sample sample;
  fs::path archive = sample.dir / "SL.ZIP2";
  ASSERT_TRUE(ziparc::writeArchive(archive, sample.inputs));
  EXPECT_TRUE(runs("unzip -tq '" + archive.string() + "' >/dev/null"));
  // testzip() reads every member and checks its CRC. Method 12 is bzip2 in Python's zipfile, and
  // the 4 is the number of inputs in Sample, the empty one included, so both this list and the
  // names below change with Sample.
  std::string script =
      "import sys,zipfile\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "assert [i.compress_type for i in z.infolist()]==[12]*4\n"
      "print('\\n'.join(z.namelist()))\n";
  writeFile(sample.dir / "check.py", script);
  fs::path names = sample.dir / "names.txt";
  ASSERT_TRUE(runs("python3 '" + (sample.dir / "check.py").string() + "' '" + archive.string() +
                   "' > '" + names.string() + "'"));
  EXPECT_EQ(readFile(names),
            "DRM.DBF\nDRM.SMT\nDATA/고객명단2024.DBF\nMONTH/xCIDLOG20240515.DAT\n");
}

TEST(ZipArchive, FailedWriteLeavesTheOldArchiveOfThatName) {
  Sample sample;
  fs::path archive = sample.dir / "SL.ZIP2";
  writeFile(archive, "the archive of last week");
  // The missing source comes last, behind four good ones, so the failure must discard the whole
  // archive and not just skip a member.
  sample.inputs.push_back({sample.dir / "src/NOSUCH.DBF", "NOSUCH.DBF"});
  xb::Status s = ziparc::writeArchive(archive, sample.inputs);
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.message().contains(QStringLiteral("NOSUCH.DBF")));
  EXPECT_EQ(readFile(archive), "the archive of last week");
  EXPECT_FALSE(fs::exists(sample.dir / "SL.ZIP2.part"));
}

TEST(ZipArchive, FullDiskInAChildLeavesTheOldArchive) {
  Sample sample;
  sample.add("BIG.DBF", noise(4 << 20, 9));
  fs::path archive = sample.dir / "SL.ZIP2";
  writeFile(archive, "old");
  // The size limit and the ignored signal apply to a whole process, and an unprivileged process
  // cannot raise a hard limit again. A child keeps both away from the other tests.
  pid_t child = fork();
  if (child == 0) {
    // SIGXFSZ would by default kill the child at the limit. Ignored, it turns the write beyond the
    // limit into an ordinary error that writeArchive() can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // BIG.DBF is 4 MiB of noise carrying more than two bits of information a byte, so it cannot
    // pack below about 1 MiB. That is well over the 200000 bytes allowed.
    rlimit limit{200000, 200000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit() skips destructors, so the child does not remove the folder the parent still checks.
    // Status 3 marks a reported failure, distinct from success and from death by a signal.
    _exit(ziparc::writeArchive(archive, sample.inputs) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(readFile(archive), "old");
  EXPECT_FALSE(fs::exists(sample.dir / "SL.ZIP2.part"));
}

// Names written without the UTF-8 flag by older programs, in the office's
// code page; A2 E8 (a Windows code page 949 character glibc's CP949 lacks)
// at the end of a name reads whole, and a byte of no character is refused.
TEST(ZipArchive, UnflaggedNamesAreReadAsTheOfficeCodePage) {
  // The bytes as stored in the archive, then the UTF-8 name expected from the reader. In the last
  // case B0 opens a two-byte character that never ends, so it reads as U+FFFD and the name is
  // marked invalid.
  struct Case {
    std::string stored;
    const char* name;
    bool valid;
  } cases[] = {
      {"DATA/\xB0\xC5\xB7\xA1\xC3\xB3.DBF", "DATA/거래처.DBF", true},
      {"DATA/\xC8\xAB\xA2\xE8", "DATA/홍\u327E", true},
      {"DATA/\xA2\xE8.DBF", "DATA/\u327E.DBF", true},
      {"DATA/A\xB0", "DATA/A\uFFFD", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::path archive = dir / "old.zip";
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE, &code);
    ASSERT_NE(zip, nullptr);
    // The final 0 leaves the buffer with the caller. It must last until zip_close(), which is
    // where libzip reads the source and writes the archive.
    zip_source_t* source = zip_source_buffer(zip, "x", 1, 0);
    // The CP437 flag makes libzip take the name as raw bytes and not as UTF-8, which leaves the
    // member without the UTF-8 flag.
    ASSERT_GE(zip_file_add(zip, c.stored.c_str(), source, ZIP_FL_ENC_CP437), 0);
    ASSERT_EQ(zip_close(zip), 0);

    ziparc::ZipReader reader;
    ASSERT_TRUE(reader.open(archive));
    ASSERT_EQ(reader.members().size(), 1u);
    EXPECT_EQ(reader.members()[0].name, c.name);
    EXPECT_EQ(reader.members()[0].nameValid, c.valid) << c.name;
  }
}

TEST(ZipArchive, DamagedArchivesAreRefusedAndLeaveNoFile) {
  Sample sample;
  fs::path archive = sample.dir / "SL.ZIP2";
  ASSERT_TRUE(ziparc::writeArchive(archive, sample.inputs));
  std::string good = readFile(archive);

  struct Case {
    const char* what;
    std::string bytes;
    bool opens;  // damage found only when the member is read
  };
  std::string flipped = good;
  // XOR with a nonzero value always changes the byte, whatever the packed data holds there. The
  // directory at the end of the archive stays intact, so the archive still opens.
  flipped[200] = static_cast<char>(flipped[200] ^ 0x10);  // inside DRM.DBF's data
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), false},
      {"not a zip", "this is a DBF, not an archive", false},
      {"flipped byte", flipped, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path damaged = sample.dir / "damaged.zip";
    writeFile(damaged, c.bytes);
    ziparc::ZipReader reader;
    xb::Status opened = reader.open(damaged);
    ASSERT_EQ(bool(opened), c.opens);
    if (!opened) {
      EXPECT_EQ(opened.code(), xb::StatusCode::Corrupt);
      continue;
    }
    fs::path out = sample.dir / "out";
    // Member 0 is DRM.DBF, the one with the flipped byte.
    xb::Status s = reader.extract(0, out);
    EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
    EXPECT_FALSE(fs::exists(out));
  }
}

// A member whose headers understate its size is read no further than the
// size they declare: the rest is never written, and the member is refused.
TEST(ZipArchive, AMemberLargerThanDeclaredStopsAtItsDeclaredSize) {
  TempDir dir;
  const std::string tenMegabytes(10u << 20, 'x');
  // The third value of a member is the size its headers declare, with nullopt for the true one,
  // and the fourth selects zip64 fields.
  struct Case {
    const char* what;
    HandMadeMember member;
    bool accepted;
  };
  const Case cases[] = {
      {"zip64 sizes that lie", {"DRM.DBF", tenMegabytes, 1000, true}, false},
      {"32-bit sizes that lie", {"DRM.DBF", tenMegabytes, 1000, false}, false},
      {"honest zip64 sizes", {"DRM.DBF", std::string(5000, 'y'), std::nullopt, true}, true},
      {"size declared exactly", {"DRM.DBF", std::string(1000, 'z'), 1000, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path archive = dir / "hostile.zip";
    writeFile(archive, handMadeZip({c.member}));
    ziparc::ZipReader reader;
    ASSERT_TRUE(reader.open(archive));
    fs::path out = dir / "out";
    // Keeps the highest percentage reported. Measured against a declared 1000 bytes, reading on to
    // 2000 would show as 200.
    int largestPercent = 0;
    xb::Status s = reader.extract(0, out, [&](const std::string&, int percent, int) {
      largestPercent = std::max(largestPercent, percent);
    });
    EXPECT_LE(largestPercent, 100);
    if (c.accepted) {
      ASSERT_TRUE(s) << s.message().toStdString();
      EXPECT_EQ(readFile(out), c.member.bytes);
      // Removed so that a file from an accepted case cannot be taken for the leftover of a refused
      // one.
      fs::remove(out);
    } else {
      EXPECT_EQ(s.code(), xb::StatusCode::Corrupt);
      // The text is checked as well as the code, because a checksum failure is Corrupt too and
      // would hide a missing size check.
      EXPECT_TRUE(s.message().contains(QStringLiteral("크기가 맞지 않습니다")))
          << s.message().toStdString();
      EXPECT_FALSE(fs::exists(out));
      // Verifying must reach the same verdict as extracting, here on the same open reader after an
      // extract has failed.
      EXPECT_EQ(reader.verify(0).code(), xb::StatusCode::Corrupt);
    }
  }
}
