// The about box's product name follows the executable's name.
#include "shell/startup/uLogoZOR.h"

#include <gtest/gtest.h>

TEST(AboutBox, ProductNameByExecutable) {
  EXPECT_EQ(aboutProductName("/opt/pelmor/pelmor"), "PELMOR");
  EXPECT_EQ(aboutProductName("C:/ZOR/PELMOR.EXE"), "PELMOR");
  EXPECT_EQ(aboutProductName("/opt/pelmor/Pelmor.exe"), "PELMOR");
  EXPECT_EQ(aboutProductName("/opt/pelmor/pelmor2"), "Pentavo");
  EXPECT_EQ(aboutProductName("/tmp/tests_shell"), "Pentavo");
}
