// The deposit book's settings, shared by every PC: SLBANK.INI [SET] in the
// data folder's LOG folder. BANKSTAT "1" (the default) chains a balance per
// bank, anything else one balance across banks; BANKAUTO "Y" (the default)
// rebuilds the balances after every save and delete.
#pragma once

#include <filesystem>

#include "books/books/BookEntry.h"

namespace books {

struct DepositSettings {
  bool perBank = true;
  bool autoRecompute = true;
};

DepositSettings readDepositSettings(const std::filesystem::path& dataFolder);
// Writes "1"/"2" and "Y"/"N", creating the LOG folder; false when the file
// cannot be written.
bool writeDepositSettings(const std::filesystem::path& dataFolder, const DepositSettings& s);

// The balances a save or delete rebuilds (None with BANKAUTO "N").
BalanceRule saveRule(const DepositSettings& s);
// The balances the recompute button rebuilds, whatever BANKAUTO says.
BalanceRule recomputeRule(const DepositSettings& s);

}  // namespace books
