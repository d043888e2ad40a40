// CP949 bytes of a UTF-8 literal, for the table values and expected texts of tests.
#pragma once

#include <string>

#include "platform/CodePage.h"

inline std::string cp(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }
