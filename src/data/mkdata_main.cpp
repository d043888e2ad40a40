// pelmor-mkdata <folder>: prepares a default data folder for a first start.
#include <QCoreApplication>
#include <cstdio>

#include "data/DefaultDataFolder.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "사용법: pelmor-mkdata <자료 폴더>\n");
    return 2;
  }
  if (xb::Status s = data::makeDefaultDataFolder(argv[1]); !s) {
    std::fprintf(stderr, "%s\n", s.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
