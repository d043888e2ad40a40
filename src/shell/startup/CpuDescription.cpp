// Processor identification for the caption; see CpuDescription.h.
#include "shell/startup/CpuDescription.h"

#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// Reads the processor's CPUID leaves into flags and turns them into caption text. The features
// pass from detection to description, where the vendor string is looked up and the set flags
// become a list. GetCpuDescription joins the two steps and keeps the result.
CpuFeatures detectCpuFeatures() {
  CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(0, &a, &b, &c, &d)) return f;
  char vendor[13] = {};
  // The vendor string is spread over EBX, EDX and ECX in that order, so d is copied before c:
  // "Genu", "ineI", "ntel". The thirteenth byte stays zero and ends the string.
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  f.vendorId = vendor;
  if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
    f.mmx = d & (1u << 23);
    f.sse = d & (1u << 25);
    f.sse2 = d & (1u << 26);
    f.sse3 = c & 1u;
  }
  // The first call returns the highest extended leaf in a, which must reach 0x80000001 before the
  // feature bits are read.
  if (__get_cpuid(0x80000000, &a, &b, &c, &d) && a >= 0x80000001 &&
      __get_cpuid(0x80000001, &a, &b, &c, &d)) {
    f.mmxExtended = d & (1u << 22);
    f.x64 = d & (1u << 29);
    f.now3dExtended = d & (1u << 30);
    f.now3d = d & (1u << 31);
  }
#endif
  return f;
}

namespace {

const char* vendorName(const std::string& id) {
  static const std::array<std::pair<const char*, const char*>, 11> kVendors = {{
      {"AuthenticAMD", "AMD"},
      {"CentaurHauls", "Centaur"},
      {"CyrixInstead", "Cyrix"},
      {"GenuineIntel", "Intel"},
      {"GenuineTMx86", "Transmeta"},
      {"TransmetaCPU", "Transmeta"},
      {"NexGenDriven", "NexGen"},
      {"RiseRiseRise", "Rise"},
      {"UMC UMC UMC ", "UMC"},
      {"Geode by NSC", "NSC"},
      {"SiS SiS SiS ", "SiS"},
  }};
  for (const auto& [key, name] : kVendors)
    if (id == key) return name;
  return nullptr;
}

}  // namespace

std::string cpuDescription(const CpuFeatures& f) {
  std::string list;
  if (f.mmx) list += f.mmxExtended ? ", MMX+" : ", MMX";
  if (f.sse) list += ", SSE";
  if (f.sse2) list += ", SSE2";
  if (f.sse3) list += ", SSE3";
  if (f.now3d) list += f.now3dExtended ? ", 3DNow+" : ", 3DNow";
  if (f.x64) list += ", x64";
  if (const char* vendor = vendorName(f.vendorId)) return vendor + list;
  // Drops the leading separator, so ", MMX, SSE" becomes "MMX, SSE". An empty list is returned as
  // it is, since substr(2) would throw on it.
  return list.empty() ? list : list.substr(2);
}

std::string GetCpuDescription() {
  static const std::string text = cpuDescription(detectCpuFeatures());
  return text;
}
