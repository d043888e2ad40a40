// The partner-shop card's per-PC settings: CORPMAIN.INI [SET] in the
// program's LOG folder (the duplicate-name check, the input mode and
// caption of the four extra lines, the browse order), and the defaults a
// save leaves for the next new shop (SLFOUND.INI [SET] SLC, the D.M choice;
// SLSTRING.INI [SLC] SLCDDD, the area code).
#pragma once

#include <array>
#include <filesystem>
#include <string>

// The four extra lines in their screen order: SLC41, SLC43, SLC42, SLC44.
inline constexpr std::array<const char*, 4> kExtraLineKeys = {"41", "43", "42", "44"};

struct CorpMainSettings {
  bool dupCheck = true;                                // DUP01
  std::array<bool, 4> hangul{true, true, true, true};  // HAN41 ...
  std::array<bool, 4> ownCaption{};                    // CHK41 ...
  std::array<std::string, 4> captions;                 // FLD41 ... (CP949)

  // " 1" .. " 4", or the office's caption when ownCaption is set.
  std::string lineCaption(int line) const;
};

// Every key with its default ("Y" for DUP01 and HAN4x, "N" for CHK4x,
// "기타사항-n" for FLD4x); a value other than "Y" counts as "N".
CorpMainSettings loadCorpMainSettings(const std::filesystem::path& programLog);
// Writes all thirteen keys; creates the LOG folder. False when the file
// could not be written.
bool saveCorpMainSettings(const std::filesystem::path& programLog, const CorpMainSettings& s);

// INDEX: the stored order, 0 when missing or not above 0.
int loadShopOrder(const std::filesystem::path& programLog);
void saveShopOrder(const std::filesystem::path& programLog, int order);

// The D.M choice of the last saved shop (0 none, 1 branch, 2 head office,
// 3 both), in SLFOUND.INI of the program's LOG folder `programLog`, and
// the remembered area code (upper-cased, may be empty).
int loadShopMailChoice(const std::filesystem::path& programLog);
void saveShopMailChoice(const std::filesystem::path& programLog, int choice);
std::string loadShopAreaCode();
void saveShopAreaCode(const std::string& code);
