// The 22 label-sheet, band-paper and envelope layouts and the operator's
// adjustments of them in SLDM.INI of the program's LOG folder: margins in
// whole millimetres, honorifics, options and the fonts of the eight lines.
#pragma once

#include <array>
#include <filesystem>
#include <string>

inline constexpr int kPaperCount = 22;

// One layout. Every field is text (CP949), as the settings file keeps it;
// numbers are read with StrToIntLoose, so "12.5" counts as 0.
struct PaperData {
  // Fixed by the layout, never read from or written to the file.
  std::string Code;          // the layout's section name
  std::string Cols;          // labels across
  std::string Rows;          // labels down
  std::string DirectPrint;   // "Y": printed on the sheet itself; may carry a sender block
  std::string SheetsAcross;  // "Y": sheets side by side, PCOLMARGIN is the column gap
  // The operator's adjustments.
  std::string TOPMARGIN, LEFTMARGIN, ROWMARGIN, COLMARGIN, CROWMARGIN, PCOLMARGIN;
  std::string FROMIS, TOIS;
  std::string SEQOK, SENDOK, COMPOK;
  std::string NAMECOLMARGIN, POSTCOLMARGIN;
  // Recipient lines T1 (first address), T2 (second address), T3 (company and
  // name), T4 (postcode); sender lines F1..F4.
  std::string FONTNAMET1, FONTSIZET1, FONTNAMET2, FONTSIZET2, FONTNAMET3, FONTSIZET3, FONTNAMET4,
      FONTSIZET4;
  std::string FONTNAMEF1, FONTSIZEF1, FONTNAMEF2, FONTSIZEF2, FONTNAMEF3, FONTSIZEF3, FONTNAMEF4,
      FONTSIZEF4;

  int cols() const;
  int rows() const;
  bool directPrint() const { return DirectPrint == "Y"; }
  bool sheetsAcross() const { return SheetsAcross == "Y"; }
};

// Layout n (1..22) stands at index n - 1.
using PaperTable = std::array<PaperData, kPaperCount>;

// The 22 layouts with their built-in values, and layout n (1..22; any
// other number gives layout 1).
PaperTable builtInPaperTable();
PaperData builtInPaper(int paperNo);
// The layout list's entry and the kind of paper of layout n (1..22), CP949.
std::string paperListText(int paperNo);
std::string paperKindText(int paperNo);

// The adjustable keys of a layout in the order the file is written, each
// with its member.
struct PaperKey {
  const char* name;
  std::string PaperData::*member;
};
inline constexpr int kPaperKeyCount = 29;
const std::array<PaperKey, kPaperKeyCount>& paperKeys();

// The file in `programLog`.
std::filesystem::path paperSettingsPath(const std::filesystem::path& programLog);

// The built-in table, overlaid with each layout's keys as the file holds
// them: a missing key keeps its built-in value, a present empty key reads
// empty; sections of other codes are ignored.
PaperTable LoadPaperTable(const std::filesystem::path& programLog);
// Writes the 29 keys of all 22 sections in paperKeys() order; creates the
// LOG folder. False when the file cannot be written.
bool SavePaperTable(const std::filesystem::path& programLog, const PaperTable& table);
// [SET] PAPERNO; 1 when missing or outside 1..22 (only a hand-edited file
// holds such a number, and it must never index past the table).
int ReadPaperNo(const std::filesystem::path& programLog);
bool WritePaperNo(const std::filesystem::path& programLog, int paperNo);
