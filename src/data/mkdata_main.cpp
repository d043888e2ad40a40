// pelmor-mkdata [--templates-only] <folder> [<shipped templates>]: prepares a
// default data folder for a first start and copies the shipped report
// templates into it; with --templates-only it copies the templates a data
// folder lacks and touches nothing else. An office's own templates are kept.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "data/tables/DefaultDataFolder.h"
#include "data/tables/ShippedTemplates.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  static const char usage[] =
      "사용법: pelmor-mkdata [--templates-only] <자료 폴더> [<출력양식 폴더>]\n";
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  int first = 1;
  const bool templatesOnly = argc > 1 && std::strcmp(argv[1], "--templates-only") == 0;
  if (templatesOnly) ++first;
  const int rest = argc - first;
  // An option is never taken for a folder name.
  if (rest < 1 || rest > 2 || argv[first][0] == '-') {
    std::fputs(usage, stderr);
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
