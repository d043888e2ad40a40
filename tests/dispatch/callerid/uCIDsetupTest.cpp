// The caller-ID setup window: reading, the port clash check, saving, keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "dispatch/callerid/uCIDsetup.h"
#include "platform/IniFile.h"

namespace {

// Works the caller-ID setup window on a temporary DRTYPE.INI, with message boxes that are recorded
// instead of waiting for an operator. The tests load the stored keys, change the controls, press
// OK through its click handler, and then look at the dialog result, the boxes and the file. The
// ini member reads and writes the same file as the window.
struct Setup : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  IniFile ini{dir / "LOG" / "DRTYPE.INI"};
};

// The index of a device box is the device type, with 0 for off. Port 3 shows 0 although type 4 is
// stored, because its flag is "N"; port 2's type 9 is out of range and shows as 1.
TEST_F(Setup, ReadsTheStoredPorts) {
  ini.writeString("SET", "DRS_CIDOK", "Y");
  ini.writeString("SET", "DRS_CIDPORT", "/dev/ttyUSB0");
  ini.writeString("SET", "DRS_CIDTYPE", "5");
  ini.writeString("SET", "DRS_CIDOK2", "Y");
  ini.writeString("SET", "DRS_CIDTYPE2", "9");
  ini.writeString("SET", "DRS_CIDOK3", "N");
  ini.writeString("SET", "DRS_CIDTYPE3", "4");
  ini.writeString("SET", "DRS_CIDTEL16", "SHOP");
  TFormCIDsetup form;
  form.LoadCidSetup(false);
  EXPECT_EQ(form.portBox(1)->currentText(), "/dev/ttyUSB0");
  EXPECT_EQ(form.deviceBox(1)->currentIndex(), 5);
  EXPECT_EQ(form.deviceBox(2)->currentIndex(), 1);  // runs as the oval box
  EXPECT_EQ(form.deviceBox(3)->currentIndex(), 0);  // switched off
  EXPECT_EQ(form.portBox(4)->currentText(), "COM4");
  EXPECT_EQ(form.labelEdit(4, 2)->text(), "SHOP");
  EXPECT_EQ(form.labelEdit(3, 4)->text(), "TEL4");
}

TEST_F(Setup, TwoPortsWithOneNameAreRefusedAndNothingIsSaved) {
  TFormCIDsetup form;
  form.LoadCidSetup(false);
  form.portBox(1)->setEditText("COM3");
  // The trailing blank must not hide the clash with port 1.
  form.portBox(4)->setEditText("COM3 ");
  form.deviceBox(1)->setCurrentIndex(1);
  form.deviceBox(4)->setCurrentIndex(2);
  form.BitBtnOKClick();
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith("설정오류 : 통신포트 두가지가 동일하게 설정되었습니다."));
  EXPECT_EQ(form.result(), 0);
  // A refused dialog has result 0, but so does a fresh one, so the absent file is what proves that
  // nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(dir / "LOG" / "DRTYPE.INI"));
}

// Both ports are named COM1, but port 2 has device 0 and so takes no part in the clash check.
TEST_F(Setup, APortWithoutDeviceNeverClashesAndIsStoredOff) {
  TFormCIDsetup form;
  form.LoadCidSetup(false);
  form.portBox(1)->setEditText("COM1");
  form.portBox(2)->setEditText("COM1");
  form.deviceBox(1)->setCurrentIndex(6);
  form.deviceBox(2)->setCurrentIndex(0);
  form.labelEdit(3, 1)->setText("L31");
  form.BitBtnOKClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // value(0) gives an empty text if no box came up, so the check fails instead of reading past the
  // list.
  EXPECT_TRUE(boxes.texts().value(0).startsWith("발신자 단말기 설정을 변경한 경우,"));
  EXPECT_EQ(ini.readString("SET", "DRS_CIDOK", ""), "Y");
  EXPECT_EQ(ini.readString("SET", "DRS_CIDTYPE", ""), "6");
  EXPECT_EQ(ini.readString("SET", "DRS_CIDOK2", ""), "N");
  EXPECT_EQ(ini.readString("SET", "DRS_CIDTYPE2", ""), "0");
  // Label 1 of port 3 is key 10. Key 18, the last label of port 4, was never touched, yet its
  // default is written out too.
  EXPECT_EQ(ini.readString("SET", "DRS_CIDTEL10", ""), "L31");
  EXPECT_EQ(ini.readString("SET", "DRS_CIDTEL18", ""), "TEL4");
}

TEST_F(Setup, KeysGiveTheResults) {
  TFormCIDsetup form;
  QTest::keyClick(&form, Qt::Key_F2);
  EXPECT_EQ(form.result(), TFormCIDsetup::TestResult);
  TFormCIDsetup other;
  // Rejected is 0, the result a new dialog already has; starting from -1 shows that Escape really
  // set it.
  other.setResult(-1);
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(other.result(), QDialog::Rejected);
}

}  // namespace
