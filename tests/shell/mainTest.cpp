// The single-instance guard seen from outside: a second pelmor ends at once.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "TempDir.h"
#include "platform/SingleInstance.h"

namespace {

QProcess* startPelmor(const TempDir& runtime, const TempDir& home) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
  env.insert("PELMOR_HOME", QString::fromStdString(home.path().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p->setProcessEnvironment(env);
  p->start(QString::fromLocal8Bit(qgetenv("PELMOR_BIN_DIR")) + "/pelmor", {});
  return p;
}

}  // namespace

TEST(ProgramStart, ASecondStartEndsAtOnceWhileTheFirstRuns) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir runtime, home;
  std::unique_ptr<QProcess> first(startPelmor(runtime, home));
  ASSERT_TRUE(first->waitForStarted());
  // The first one keeps running: it holds the guard and waits for the operator.
  EXPECT_FALSE(first->waitForFinished(2000));

  std::unique_ptr<QProcess> second(startPelmor(runtime, home));
  ASSERT_TRUE(second->waitForStarted());
  ASSERT_TRUE(second->waitForFinished(20000));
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
    maker.setWorkingDirectory(QString::fromStdString(work.path().string()));
    maker.start(QString::fromLocal8Bit(qgetenv("PELMOR_BIN_DIR")) + "/pelmor-mkdata", {option});
    ASSERT_TRUE(maker.waitForFinished(20000)) << option;
    const bool help = std::string(option) != "--bogus";
    EXPECT_EQ(maker.exitCode(), help ? 0 : 2) << option;
    const QByteArray said = help ? maker.readAllStandardOutput() : maker.readAllStandardError();
    EXPECT_TRUE(said.contains("pelmor-mkdata")) << option;
    EXPECT_FALSE(std::filesystem::exists(work / option)) << option;
  }
}
