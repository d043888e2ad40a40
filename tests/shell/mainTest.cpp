// The program seen from outside: its options, the first start on an empty
// folder, and the single-instance guard (a second pelmor ends at once).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "TempDir.h"
#include "platform/SingleInstance.h"

namespace {

// Runs the built programs as child processes and judges them by exit code, output streams and the
// files they leave. This helper starts pelmor without a screen, pointed at a runtime folder and a
// home folder through its environment. Two starts given the same pair of folders meet the same
// guard, while fresh folders keep starts apart. The caller owns the returned process and has to
// wait for it, since the start itself is not checked here. PELMOR_BIN_DIR must name the folder of
// the programs, which each test asserts first.
QProcess* startPelmor(const TempDir& runtime, const TempDir& home, const QStringList& options = {}) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
  env.insert("PELMOR_HOME", QString::fromStdString(home.path().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p->setProcessEnvironment(env);
  p->start(QString::fromLocal8Bit(qgetenv("PELMOR_BIN_DIR")) + "/pelmor", options);
  return p;
}

}  // namespace

TEST(ProgramStart, ASecondStartEndsAtOnceWhileTheFirstRuns) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  // Declared before the processes, so they outlive them: when an ASSERT leaves early, the QProcess
  // destructor kills a child still running before its folders go.
  TempDir runtime, home;
  std::unique_ptr<QProcess> first(startPelmor(runtime, home));
  ASSERT_TRUE(first->waitForStarted());
  // The first one keeps running: it holds the guard and waits for the operator.
  EXPECT_FALSE(first->waitForFinished(2000));
  // Its empty program folder is made a data folder, as scripts/run.sh makes one.
  for (int waited = 0; waited < 600 && !std::filesystem::exists(home / "DRD.DBF"); ++waited)
    first->waitForFinished(100);
  // The loop above gives the tables up to 600 waits of 100 ms, about a minute, and stops as soon
  // as the file appears.
  EXPECT_TRUE(std::filesystem::exists(home / "DRD.DBF"));

  // Both folders are the first one's, so the second start finds the guard taken.
  std::unique_ptr<QProcess> second(startPelmor(runtime, home));
  ASSERT_TRUE(second->waitForStarted());
  ASSERT_TRUE(second->waitForFinished(20000));
  // Exit code 0 alone would not tell a crash from a normal end, so the status is asked first.
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_TRUE(second->readAllStandardError().isEmpty());

  first->kill();
  first->waitForFinished();
}

TEST(DataFolderMaker, HelpPrintsTheUsageAndMakesNoFolder) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir work;
  for (const char* option : {"--help", "-h", "--bogus"}) {
    QProcess maker;
    // An option mistaken for a folder name would be made relative to this folder, for example
    // work/--help, where the last check looks.
    maker.setWorkingDirectory(QString::fromStdString(work.path().string()));
    maker.start(QString::fromLocal8Bit(qgetenv("PELMOR_BIN_DIR")) + "/pelmor-mkdata", {option});
    ASSERT_TRUE(maker.waitForFinished(20000)) << option;
    // Help goes to standard output with code 0; the unknown option gets its text on standard error
    // with code 2.
    const bool help = std::string(option) != "--bogus";
    EXPECT_EQ(maker.exitCode(), help ? 0 : 2) << option;
    const QByteArray said = help ? maker.readAllStandardOutput() : maker.readAllStandardError();
    EXPECT_TRUE(said.contains("pelmor-mkdata")) << option;
    EXPECT_FALSE(std::filesystem::exists(work / option)) << option;
  }
}

TEST(ProgramStart, OptionsPrintAndEndWithoutStartingTheProgram) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  struct Case {
    const char* option;
    int exitCode;
    bool onStandardOutput;
    const char* says;
  };
  const Case cases[] = {
      {"--help", 0, true, "--version"},
      {"-h", 0, true, "PELMOR_HOME"},
      {"--version", 0, true, "pelmor 1."},
      {"--bogus", 2, false, "--bogus"},
  };
  for (const Case& c : cases) {
    // New folders for each option, so neither a guard nor a data folder of the case before can
    // decide the result.
    TempDir runtime, home;
    std::unique_ptr<QProcess> p(startPelmor(runtime, home, {c.option}));
    // A program that really started would wait for the operator, so running into the 20 seconds
    // means the option was not handled.
    ASSERT_TRUE(p->waitForFinished(20000)) << c.option << " started the program";
    EXPECT_EQ(p->exitCode(), c.exitCode) << c.option;
    const QByteArray said = c.onStandardOutput ? p->readAllStandardOutput() : p->readAllStandardError();
    EXPECT_TRUE(said.contains(c.says)) << c.option << ": " << said.toStdString();
    EXPECT_FALSE(std::filesystem::exists(home / "DRD.DBF")) << c.option << " made a data folder";
  }
}
