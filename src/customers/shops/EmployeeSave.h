// Saving a partner shop's employee: the SLCMEM.DBF row and, for an employee
// registered as a customer ("등록"), the mirror row in SLM.DBF keyed by the
// employee number. Both tables change in one unit of work.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

// The shop the employees belong to, and the address its mirror rows take
// (the head office's parts when its D.M box is ticked, else the branch's).
struct EmployeeShop {
  std::string number;  // SLM05 of the shop, as stored
  std::string name;
  std::string zip, line1, line2, phone, fax;
};

struct EmployeeEntry {
  std::string number;  // SLCMEM01, as typed (padded on save)
  std::string department, position, name;
  bool registered = true;  // "등록"; else "안함 "
};

// The operator's message boxes of the save's refusals, word for word.
inline constexpr const char* kEmployeeNumberBlank = "관리번호는 공백이서는 안됩니다";
inline constexpr const char* kEmployeeNumberTaken = "관리번호는\r중복되어서는 안됩니다.!";

// The number trimmed and right-aligned in ten places, as stored.
std::string padEmployeeNumber(const std::string& typed);

// True when a live SLM row or a live SLCMEM row of any shop holds `number`
// (blanks ignored). `slcmem` keeps its filter and position.
bool employeeNumberInUse(xb::Table& slm, xb::Table& slcmem, const std::string& number);

// Saves `entry`. `slm` and `slcmem` are open in `dataFolder` (SLM on order
// SLM05). Adding (`changeRecNo` 0) appends an SLCMEM row; changing writes
// SLCMEM row `changeRecNo`, and a mirror that is no longer wanted is found
// by the number stored in that row, never by the emptied field. A blank
// number never reaches a seek or a delete. `today` is "YYYY.MM.DD".
// Fails, with nothing written, with kEmployeeNumberBlank (registered, blank
// number), kEmployeeNumberTaken (adding a number in use), a row deleted by
// another user, or the engine's error.
xb::Status saveEmployee(const std::filesystem::path& dataFolder, xb::Table& slm, xb::Table& slcmem,
                        const EmployeeShop& shop, const EmployeeEntry& entry, uint32_t changeRecNo,
                        const std::string& today);
