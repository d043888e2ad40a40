// Copying the shipped report templates into a data folder.
#include "data/tables/ShippedTemplates.h"

#include <QString>
#include <set>
#include <string>

#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace data {
namespace {

// Seeds a data folder's sys folder with the shipped text templates and leaves alone those already
// there. The upper-cased names found in sys are gathered first, and each shipped file is checked
// against them before it is copied. Comparing in upper case lets "Bill.txt" hold back "BILL.TXT"
// even where the file system keeps the two apart.
std::string upperName(const fs::path& file) { return cp949::upperAscii(file.filename().string()); }

// The length test keeps out a file named just ".txt", which has an ending but no name.
bool isTemplate(const fs::directory_entry& entry) {
  const std::string name = upperName(entry.path());
  return entry.is_regular_file() && name.size() > 4 && name.compare(name.size() - 4, 4, ".TXT") == 0;
}

xb::Status ioError(const QString& what, const fs::path& file) {
  return xb::Status::error(xb::StatusCode::IoError,
                           what + QString::fromStdString(file.string()));
}

}  // namespace

xb::Status installShippedTemplates(const fs::path& shippedFolder, const fs::path& dataFolder) {
  std::error_code ec;
  if (!fs::is_directory(shippedFolder, ec))
    return ioError(QStringLiteral("출력양식 폴더가 없습니다: "), shippedFolder);
  const fs::path sys = paths::resolve(dataFolder, "sys");
  fs::create_directories(sys, ec);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // error code and the folder itself.
  if (ec || !fs::is_directory(sys)) return ioError(QStringLiteral("폴더를 만들 수 없습니다: "), sys);
  std::set<std::string> present;
  for (const fs::directory_entry& entry : fs::directory_iterator(sys, ec))
    present.insert(upperName(entry.path()));
  for (const fs::directory_entry& entry : fs::directory_iterator(shippedFolder, ec)) {
    if (!isTemplate(entry) || present.count(upperName(entry.path()))) continue;
    const fs::path target = sys / entry.path().filename();
    // With copy_options::none an existing target makes the copy fail instead of being overwritten.
    if (!fs::copy_file(entry.path(), target, fs::copy_options::none, ec) || ec)
      return ioError(QStringLiteral("출력양식을 복사할 수 없습니다: "), target);
    present.insert(upperName(entry.path()));
  }
  if (ec) return ioError(QStringLiteral("출력양식 폴더를 읽을 수 없습니다: "), shippedFolder);
  return xb::Status::ok();
}

}  // namespace data
