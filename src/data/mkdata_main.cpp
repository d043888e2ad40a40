// pelmor-mkdata <folder>: prepares a default data folder for a first start.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "data/DefaultDataFolder.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  static const char usage[] = "사용법: pelmor-mkdata <자료 폴더>\n";
  // An option is never taken for a folder name.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(usage, stderr);
    return 2;
  }
  if (xb::Status s = data::makeDefaultDataFolder(argv[1]); !s) {
    std::fprintf(stderr, "%s\n", s.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
