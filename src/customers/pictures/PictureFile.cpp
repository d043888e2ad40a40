// Picture files and the picture window's settings.
#include "customers/pictures/PictureFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

// Keeps a record's picture as a file under IMAGE named after its key, and remembers the window's
// fit choice and the last picture folder in INI files. Reading and writing report failure by
// returning false. The settings are read with a default, and a failure to store them is ignored.
std::filesystem::path picturePath(const std::filesystem::path& dataFolder, std::string_view key,
                                  std::string_view extension) {
  // A number is typed text: no folder of it may lead out of IMAGE.
  std::string name(key);
  // Key 12/3 becomes 12_3, so with .JPG the file is IMAGE/12_3.JPG.
  std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
  return paths::resolve(dataFolder, "IMAGE/" + name + std::string(extension));
}

bool readPicture(const std::filesystem::path& file, QImage* image) {
  QImageReader reader(QString::fromStdString(file.string()));
  // Goes by the bytes, so a picture with the wrong extension still opens.
  reader.setDecideFormatFromContent(true);
  QImage read = reader.read();
  // The caller's image is left as it was on failure.
  if (read.isNull()) return false;
  *image = std::move(read);
  return true;
}

bool writePicture(const std::filesystem::path& dataFolder, std::string_view key,
                  const QImage& image) {
  // Encodes in memory first, so a failed encoding never reaches the existing file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !QImageWriter(&buffer, "JPEG").write(image)) return false;
  const std::filesystem::path target = picturePath(dataFolder, key, ".JPG");
  std::error_code ec;
  // The error is not examined: without the folder the write below fails and returns false.
  std::filesystem::create_directories(target.parent_path(), ec);
  return writeFileAtomically(target, std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool loadFitToWindow(const std::filesystem::path& dataLog, std::string_view key) {
  // Anything but "T", a missing entry included, means the picture's own size.
  return IniFile(paths::resolve(dataLog, "BPIMAGE.INI")).readString("SCRMODE", key, "F") == "T";
}

void saveFitToWindow(const std::filesystem::path& dataLog, std::string_view key, bool fit) {
  (void)IniFile(paths::resolve(dataLog, "BPIMAGE.INI"))
      .writeString("SCRMODE", key, fit ? "T" : "F");
}

std::string loadPictureFolder(const std::filesystem::path& programLog, std::string_view fallback) {
  return IniFile(paths::resolve(programLog, "SLSTRING.INI"))
      .readString("Directory", "GetPicDir", fallback);
}

void savePictureFolder(const std::filesystem::path& programLog, std::string_view folder) {
  (void)IniFile(paths::resolve(programLog, "SLSTRING.INI"))
      .writeString("Directory", "GetPicDir", folder);
}
