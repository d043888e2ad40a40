// The customer card's per-PC settings: its browse order, DRTYPE.INI [SORT]
// INDEX, and the "leave out the postcode directory" box, SLSTRING.INI
// [DRGUEST] EXPOST.
#pragma once

#include <filesystem>

// The stored DRM order number (0 when missing or not above 0). Creates the
// LOG folder `programLog` when missing.
int loadCardOrder(const std::filesystem::path& programLog);
void saveCardOrder(const std::filesystem::path& programLog, int order);

// True when EXPOST is "Y" (the default).
bool loadSkipPostcodes();
void saveSkipPostcodes(bool skip);
