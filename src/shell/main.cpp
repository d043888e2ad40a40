// Program entry: the command line, the single-instance guard, then the main window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/KeyReleaseGuard.h"
#include "platform/SingleInstance.h"
#include "shell/startup/QtTranslations.h"
#include "shell/startup/Startup.h"

namespace {

const char kUsage[] =
    "사용법: pelmor [--help | --version]\n"
    "\n"
    "콜택시/콜밴 고객관리 프로그램을 시작합니다. 옵션이 없으면 프로그램 폴더\n"
    "($PELMOR_HOME, 지정하지 않으면 ~/pelmor)의 자료로 시작하고, 자료가 없는 새\n"
    "폴더에는 빈 자료 파일과 출력양식을 만듭니다. 다른 자료 폴더는 그 폴더의\n"
    "LOG/SLUSER.INI [SERVER] ServerName 으로 지정합니다.\n"
    "\n"
    "  -h, --help     이 도움말을 보여주고 끝냅니다\n"
    "  --version      프로그램 판을 보여주고 끝냅니다\n";

}  // namespace

int main(int argc, char* argv[]) {
  // The options are read before anything starts, so they answer also while
  // the program runs on this PC.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("pelmor %s\n", PELMOR_VERSION);
      return 0;
    }
    std::fprintf(stderr, "pelmor: 알 수 없는 옵션입니다: %s\n\n%s", argv[i], kUsage);
    return 2;
  }
  // The program folder scripts/run.sh and scripts/server.sh use too, never
  // the build folder the program happens to lie in.
  const char* user = std::getenv("HOME");
  if (!std::getenv("PELMOR_HOME") && user && *user == '/')
    setenv("PELMOR_HOME", (std::string(user) + "/pelmor").c_str(), 1);
  SingleInstanceGuard guard("TOLBEK");
  if (guard.anotherHolds()) return 0;  // already running in this session: end silently
  useKoreanSystemDates();
  QApplication app(argc, argv);
  installKeyReleaseGuard();
  return runProgram(app, PELMOR_SHIPPED_TEMPLATES);
}
