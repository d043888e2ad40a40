// The seal picture turned red on white.
#include <gtest/gtest.h>

#include "print/SealPicture.h"

namespace {

// Gives RedSeal a one-row picture with one pixel per case and checks that the size is kept and
// that each pixel turns plain white or plain red. A null picture must come back null.
TEST(RedSealTest, LightPixelsWhiteOthersRed) {
  struct Case {
    QRgb in;
    QRgb out;
  };
  // Green and blue decide: with red at 255, both at 129 give white, but either one at 128 gives
  // red.
  const Case cases[] = {{qRgb(0, 200, 200), qRgb(255, 255, 255)},
                        {qRgb(255, 129, 129), qRgb(255, 255, 255)},
                        {qRgb(255, 128, 255), qRgb(255, 0, 0)},
                        {qRgb(255, 255, 128), qRgb(255, 0, 0)},
                        {qRgb(0, 0, 0), qRgb(255, 0, 0)}};
  QImage picture(static_cast<int>(std::size(cases)), 1, QImage::Format_ARGB32);
  for (int i = 0; i < picture.width(); ++i) picture.setPixel(i, 0, cases[i].in);
  QImage seal = RedSeal(picture);
  ASSERT_EQ(seal.size(), picture.size());
  for (int i = 0; i < seal.width(); ++i) EXPECT_EQ(seal.pixel(i, 0), cases[i].out) << i;
  EXPECT_TRUE(RedSeal(QImage()).isNull());
}

}  // namespace
