// The INI reader over any file bytes, and a write into such a file: the
// key written reads back and every other key keeps its value.
#include "FuzzCheck.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = fuzzFolder() / "FUZZ.INI";
  fuzzWriteFile(path, fuzzBytes(data, size));
  IniFile ini(path);
  // A section the program's own files hold; the seeds have it.
  const std::string section = "SET";
  std::vector<std::string> keys = ini.sectionKeys(section);
  std::vector<std::string> before;
  for (const std::string& key : keys) {
    fuzzCheck(ini.keyExists(section, key), "a listed key exists");
    before.push_back(ini.readString(section, key, "\x01"));
    ini.readInteger(section, key, 0);
  }
  ini.readString("", "", "");
  if (ini.writeString(section, "FUZZKEY", "value 1")) {
    fuzzCheck(ini.readString(section, "FUZZKEY", "") == "value 1", "a written key reads back");
    for (size_t i = 0; i < keys.size(); ++i)
      if (!cp949::equalsIgnoreCase(keys[i], "FUZZKEY"))
        fuzzCheck(ini.readString(section, keys[i], "\x01") == before[i], "other keys keep their values");
  }
  return 0;
}
