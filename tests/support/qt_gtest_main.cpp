// Test entry for every test program: a QApplication (offscreen unless a
// platform is given) so widget tests can run, the disk that never loses its
// power (SteadyDisk.h), then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "SteadyDisk.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  xb::setFileLayerWatch(&steadyDisk());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
