// The processor text of the main window's caption: vendor and instruction
// set extensions, e.g. "Intel, MMX, SSE, SSE2, SSE3".
#pragma once

#include <string>

struct CpuFeatures {
  std::string vendorId;  // the 12-character identification string; empty when unknown
  bool mmx = false, mmxExtended = false, sse = false, sse2 = false, sse3 = false;
  bool now3d = false, now3dExtended = false, x64 = false;
};

// Features of the processor this program runs on (empty on a processor
// without the x86 identification instruction).
CpuFeatures detectCpuFeatures();

// The text for given features: the known vendor's short name followed by
// ", MMX[+]", ", SSE", ", SSE2", ", SSE3", ", 3DNow[+]", ", x64" as present;
// for an unknown vendor the list alone, without its leading ", ".
std::string cpuDescription(const CpuFeatures& features);

// cpuDescription(detectCpuFeatures()), detected once per process.
std::string GetCpuDescription();
