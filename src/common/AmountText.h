// Amounts and counters as the operator reads them in messages: digits grouped
// by thousands with the sign, so every number in one sentence looks alike.
#pragma once

#include <QString>
#include <cstdint>

// "1,200,000,000", "-99,999", "0".
QString AmountText(int64_t value);
