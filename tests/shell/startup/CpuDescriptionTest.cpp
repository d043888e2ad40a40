// The processor text of the caption.
#include "shell/startup/CpuDescription.h"

#include <gtest/gtest.h>

// Compares caption texts for hand-filled processor features: a known vendor comes first, then the
// extensions in a fixed order. An extended set replaces its base name, so mmx with mmxExtended
// gives "MMX+", and an unknown vendor is left out.
TEST(CpuDescription, VendorAndExtensionsInOrder) {
  CpuFeatures intel;
  intel.vendorId = "GenuineIntel";
  intel.mmx = intel.sse = intel.sse2 = intel.sse3 = true;
  CpuFeatures amd;
  amd.vendorId = "AuthenticAMD";
  amd.mmx = amd.mmxExtended = amd.now3d = amd.now3dExtended = amd.x64 = amd.sse = true;
  CpuFeatures unknown = intel;
  unknown.vendorId = "HygonGenuine";
  CpuFeatures nothing;

  EXPECT_EQ(cpuDescription(intel), "Intel, MMX, SSE, SSE2, SSE3");
  EXPECT_EQ(cpuDescription(amd), "AMD, MMX+, SSE, 3DNow+, x64");
  EXPECT_EQ(cpuDescription(unknown), "MMX, SSE, SSE2, SSE3");
  EXPECT_EQ(cpuDescription(nothing), "");
}
