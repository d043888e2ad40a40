// pelmor-mkdata [--templates-only] <folder> [<shipped templates>]: prepares a
// default data folder for a first start and copies the shipped report
// templates into it; with --templates-only it copies the templates a data
// folder lacks and touches nothing else. An office's own templates are kept.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "data/DefaultDataFolder.h"
#include "data/ShippedTemplates.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int first = 1;
  const bool templatesOnly = argc > 1 && std::strcmp(argv[1], "--templates-only") == 0;
  if (templatesOnly) ++first;
  const int rest = argc - first;
  if (rest < 1 || rest > 2) {
    std::fprintf(stderr, "사용법: pelmor-mkdata [--templates-only] <자료 폴더> [<출력양식 폴더>]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[first];
  const std::filesystem::path shipped = rest == 2 ? argv[first + 1] : PELMOR_SHIPPED_TEMPLATES;
  xb::Status s = templatesOnly ? xb::Status::ok() : data::makeDefaultDataFolder(folder);
  if (s) s = data::installShippedTemplates(shipped, folder);
  if (!s) {
    std::fprintf(stderr, "%s\n", s.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
