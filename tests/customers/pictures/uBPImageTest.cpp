// The picture window: OK without a picked file, a BMP saved as the
// customer's JPEG, replacing a picture only after the question, an
// unreadable file, and the fit setting kept per picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "customers/pictures/PictureFile.h"
#include "customers/pictures/uBPImage.h"

namespace {

// Drives the picture window against a temporary program folder. The fixture makes BMP files to
// pick, opens a window for a picture key and gives the path where that key's JPEG belongs. The
// tests pick, save and reopen, then read the saved file back to see which picture was kept.
// Message boxes are scripted, so the answer to a question is queued before the save that asks it.
struct PictureWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};

  std::filesystem::path bmp(const char* name, QColor colour) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    const std::filesystem::path file = dir / name;
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
    return file;
  }
  std::unique_ptr<TFormBPImage> open(const char* key) {
    auto form = std::make_unique<TFormBPImage>(context);
    form->PictureKey = key;
    form->OwnerName = "Hong";
    form->show();
    return form;
  }
  std::filesystem::path jpeg(const char* key) { return picturePath(dir.path(), key, ".JPG"); }
};

TEST_F(PictureWindow, OkWithoutAPickedFileSavesNothing) {
  auto form = open("M1");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("그림정보 - Hong ( M1.JPG )"));
  EXPECT_FALSE(form->hasPicture());
  form->SaveAndClose();
  EXPECT_EQ(boxes.texts(),
            QStringList{QStringLiteral("그림 파일이 선택(변경)되지 않았습니다. 확인 요망")});
  EXPECT_FALSE(std::filesystem::exists(jpeg("M1")));
}

TEST_F(PictureWindow, AKeyTypedWithFoldersIsSavedInsideTheImageFolder) {
  for (const char* key : {"M/../../../x", "M\\..\\..\\..\\x"}) {
    SCOPED_TRACE(key);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(writePicture(dir.path(), key, image));
    // The expected path comes from picturePath() itself, so the test fixes the folder the file
    // lies in and not how the key is turned into a name.
    EXPECT_EQ(jpeg(key).parent_path(), dir / "IMAGE");
    EXPECT_TRUE(std::filesystem::exists(jpeg(key)));
  }
  // Taken literally, IMAGE/M/../../../x climbs out of M, IMAGE and the program folder, which would
  // put x.JPG beside that folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.JPG"));
}

TEST_F(PictureWindow, APickedBmpBecomesTheCustomersJpegAndAReplacementIsAsked) {
  auto form = open("M7");
  form->PickFile(bmp("red.bmp", Qt::red));
  form->SaveAndClose();
  ASSERT_TRUE(std::filesystem::exists(jpeg("M7")));
  EXPECT_EQ(QImageReader(QString::fromStdString(jpeg("M7").string())).format(), "jpeg");

  auto again = open("M7");
  EXPECT_TRUE(again->hasPicture());
  again->PickFile(bmp("blue.bmp", Qt::blue));
  boxes.answer(false);
  again->SaveAndClose();
  QImage kept;
  ASSERT_TRUE(readPicture(jpeg("M7"), &kept));
  // JPEG is lossy, so a pure red of 255 may come back slightly changed; the limit of 200 allows
  // for that and still tells red from blue, whose red part is 0.
  EXPECT_GT(qRed(kept.pixel(1, 1)), 200);  // still the red one

  auto third = open("M7");
  third->PickFile(bmp("blue.bmp", Qt::blue));
  third->PickFile(dir / "nothing.jpg");  // unreadable: the blue one stays shown
  boxes.answer(true);
  third->SaveAndClose();
  ASSERT_TRUE(readPicture(jpeg("M7"), &kept));
  EXPECT_GT(qBlue(kept.pixel(1, 1)), 200);
}

TEST_F(PictureWindow, FitToTheWindowIsKeptPerPicture) {
  // Only M1 is stored, and before its window opens. M2 has nothing stored and opens unfitted, so
  // the setting does not spill over to another key.
  saveFitToWindow(context.dataLogFolder(), "M1", true);
  auto fitted = open("M1");
  EXPECT_TRUE(fitted->fitToWindow());
  auto actual = open("M2");
  EXPECT_FALSE(actual->fitToWindow());
}

}  // namespace
