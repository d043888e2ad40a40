// The older picture window: the picture inside a compound object file
// (BMP in the object's native stream, JPEG, a bare DIB in a sub-storage,
// behind a container header or not) shown read-only, the file never
// rewritten, and a damaged or picture-less file told in Korean.
#include <gtest/gtest.h>

// glib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "customers/pictures/OlePicture.h"
#include "customers/pictures/PictureFile.h"
#include "customers/pictures/uSLImage.h"

namespace {

// Builds compound object files in several layouts, opens the older picture window on them and
// checks what it shows, tells and leaves on disk. encoded() and le32() make the payload bytes,
// writeCompound() wraps them in a real compound file at the path object() gives, and open() shows
// the window for that number. The file has to be written before open(), since the tests look at
// hasPicture() and the message boxes straight afterwards.
QByteArray encoded(QColor colour, const char* format) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// Gives v as four bytes, lowest first, whatever the byte order of the machine: 310, which is
// 0x136, becomes 36 01 00 00.
QByteArray le32(quint32 v) {
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = char((v >> (8 * i)) & 0xFF);
  return bytes;
}

// A compound file holding `payload` in stream `name` (inside storage
// `storage` when given), as an object container writes it.
void writeCompound(const std::filesystem::path& file, const char* storage, const char* name,
                   const QByteArray& payload, const QByteArray& header = {}) {
  // The library writes to a scratch file beside the target, because the optional header has to
  // stand in front of the compound file's own bytes. The scratch file is removed once it has been
  // read.
  const std::filesystem::path bare = file.string() + ".cfb";
  std::filesystem::create_directories(file.parent_path());
  GError* error = nullptr;
  GsfOutput* out = gsf_output_stdio_new(bare.c_str(), &error);
  ASSERT_NE(out, nullptr);
  GsfOutfile* root = gsf_outfile_msole_new(out);
  GsfOutfile* parent = root;
  GsfOutput* dir = nullptr;
  if (storage) {
    // TRUE makes the child a storage, which then holds the stream; without a storage the stream
    // lies directly in the root.
    dir = gsf_outfile_new_child(root, storage, TRUE);
    parent = GSF_OUTFILE(dir);
  }
  GsfOutput* stream = gsf_outfile_new_child(parent, name, FALSE);
  ASSERT_TRUE(gsf_output_write(stream, size_t(payload.size()),
                               reinterpret_cast<const guint8*>(payload.constData())));
  // Closing goes from the inside out: stream, storage, root. The root writes the compound file's
  // directory and allocation tables when it closes, so bytes read earlier would be an incomplete
  // file.
  gsf_output_close(stream);
  g_object_unref(stream);
  if (dir) {
    gsf_output_close(dir);
    g_object_unref(dir);
  }
  gsf_output_close(GSF_OUTPUT(root));
  g_object_unref(root);
  g_object_unref(out);
  const std::string bytes = readFile(bare);
  std::filesystem::remove(bare);
  writeFile(file, header.toStdString() + bytes);
}

struct OlderPictureWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};

  std::filesystem::path object(const char* number) {
    // The window is given the bare number while the path is built from the number with an M in
    // front, so open("12") has to find the picture of M12.
    return picturePath(dir.path(), std::string("M") + number, ".OLE");
  }
  std::unique_ptr<TFormSLImage> open(const char* number) {
    auto form = std::make_unique<TFormSLImage>(context);
    form->PictureKey = number;
    form->OwnerName = "Hong ";
    form->show();
    return form;
  }
};

TEST_F(OlderPictureWindow, ShowsThePictureInsideTheObjectFileAndLeavesTheFileAsItWas) {
  const QByteArray bmp = encoded(Qt::red, "BMP");
  const QByteArray jpeg = encoded(Qt::blue, "JPEG");
  const QByteArray dib = bmp.mid(14);  // a bitmap without its file header
  struct Case {
    const char* what;
    const char* storage;
    const char* stream;
    QByteArray payload;
    QByteArray header;
    bool red;
  };
  // The native stream begins with the length of its data, hence le32() before the bitmap. The
  // container header is built with an explicit length of 11, as its zero bytes would otherwise end
  // it early. In the last case 20 filler bytes precede the DIB, so it has to be found at an
  // offset.
  const Case cases[] = {
      {"bitmap in the native stream", nullptr, "\001Ole10Native", le32(bmp.size()) + bmp, {}, true},
      {"behind a container header", nullptr, "\001Ole10Native", le32(bmp.size()) + bmp,
       QByteArray("OLECNTR\x01\x00\x00\x00", 11), true},
      {"JPEG stream", nullptr, "CONTENTS", jpeg, {}, false},
      {"bare DIB in a sub-storage",
       "ObjInfo",
       "\002OlePres000",
       QByteArray(20, '\x01') + dib,
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeCompound(object("12"), c.storage, c.stream, c.payload, c.header);
    const std::string before = readFile(object("12"));
    auto form = open("12");
    ASSERT_TRUE(form->hasPicture());
    QImage image;
    // The window only tells that it has a picture, so the colour is checked by reading the same
    // file directly.
    ASSERT_EQ(readOlePicture(object("12"), &image), OlePictureRead::Read);
    const QRgb pixel = image.pixel(1, 1);
    EXPECT_GT(c.red ? qRed(pixel) : qBlue(pixel), 200);
    EXPECT_LT(c.red ? qBlue(pixel) : qRed(pixel), 60);
    form->accept();
    EXPECT_EQ(readFile(object("12")), before);
  }
  EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(OlderPictureWindow, ADamagedOrPicturelessFileIsToldInKorean) {
  writeFile(object("3"), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 broken");
  auto damaged = open("3");
  EXPECT_FALSE(damaged->hasPicture());
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("그림 파일이 손상되어 읽을 수 없습니다")));

  // This is a complete compound file whose stream holds plain text, so it gets another message
  // than the broken one above. The list of boxes runs on over both windows, which puts the new
  // message at index 1.
  writeCompound(object("4"), nullptr, "CONTENTS", QByteArray("no picture here"));
  auto empty = open("4");
  EXPECT_FALSE(empty->hasPicture());
  ASSERT_EQ(boxes.texts().size(), 2);
  EXPECT_TRUE(boxes.texts()[1].startsWith(QStringLiteral("그림 파일에 이 프로그램에서 볼 수")));
}

TEST_F(OlderPictureWindow, StretchIsKeptPerPictureAndTheLabelNamesTheOwner) {
  writeCompound(object("5"), nullptr, "CONTENTS", encoded(Qt::red, "BMP"));
  auto form = open("5");
  EXPECT_TRUE(form->stretched());  // "S" unless told otherwise
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelImage"))->text(),
            QStringLiteral("Hong ( 5 )"));
  // The change outlives a window left through reject(): the next one opened on the same key starts
  // unstretched.
  form->findChild<QCheckBox*>()->setChecked(false);
  form->reject();
  EXPECT_FALSE(open("5")->stretched());
}

}  // namespace
