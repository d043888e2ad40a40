// The built-in label layouts and SLDM.INI.
#include "customers/labels/LabelLayouts.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

// Holds the constant layouts and carries the operator's adjustments between PaperData and
// SLDM.INI. paperFrom turns one constant row into a full PaperData with default fonts, margins and
// options; LoadPaperTable lays the file's values over these, and SavePaperTable writes them back.
// Both walk kPaperKeyOrder, so a key listed there is read and written alike. The chosen layout
// number is kept in the same file under its own section. No settings are cached: each load or save
// opens the file anew.
struct BuiltInPaper {
  // Names the layout's section in the file, so it must be unique: two layouts with one code would
  // share their adjustments.
  const char* code;
  const char* cols;
  const char* rows;
  // "Y" or "N"; PaperData compares with exactly "Y", so any other text counts as no.
  const char* direct;
  const char* across;
  // Stays UTF-8 here and is converted to CP949 when paperListText is asked for it.
  const char* list;  // UTF-8
  const char* kind;  // UTF-8
};

// Layout 9 (P42) has 6 rows, unlike layout 4 (L42): the sheets differ.
constexpr BuiltInPaper kPaperLayouts[kPaperCount] = {
    {"L25", "2", "5", "N", "N", " 1. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )", "라벨용지"},
    {"L35", "2", "7", "N", "N", " 2. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )", "라벨용지"},
    {"L36", "2", "6", "N", "N", " 3. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", "라벨용지"},
    {"L42", "2", "9", "N", "N", " 4. 가로 2 x 세로 9    라벨용지 ( 2 x 9 )", "라벨용지"},
    {"L38", "3", "7", "N", "N", " 5. 가로 3 x 세로 7    라벨용지 ( 3 x 7 )", "라벨용지"},
    {"P25", "2", "5", "N", "N", " 6. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )", "라벨용지"},
    {"P35", "2", "7", "N", "N", " 7. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )", "라벨용지"},
    {"P36", "2", "6", "N", "N", " 8. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", "라벨용지"},
    {"P42", "2", "6", "N", "N", " 9. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", "라벨용지"},
    {"P32", "2", "8", "N", "N", "10. 가로 2 x 세로 8    라벨용지 ( 2 x 8 )", "라벨용지"},
    {"A4S", "2", "6", "N", "N", "11. A4용지(오려붙이기) 라벨용지 ( 2 x 6 )", "낱장용지"},
    {"080", "2", "6", "N", "N", "12. 80 Col(오려붙이기) 라벨용지 ( 2 x 6 )", "연속용지"},
    {"136", "3", "6", "N", "N", "13. 136Col(오려붙이기) 라벨용지 ( 3 x 6 )", "연속용지"},
    {"B14", "1", "4", "N", "N", "14. 대봉투(오려붙이기) 라벨용지 ( 1 x 4 )", "연속용지"},
    {"B16", "1", "6", "N", "N", "15. 대봉투(오려붙이기) 라벨용지 ( 1 x 6 )", "연속용지"},
    {"B23", "2", "3", "N", "N", "16. 중봉투(오려붙이기) 라벨용지 ( 2 x 3 )", "연속용지"},
    {"D21", "2", "1", "Y", "Y", "17. 띠  지(직접인쇄)   라벨용지 ( 2 x 1 )", "연속용지"},
    {"D31", "3", "1", "Y", "Y", "18. 띠  지(직접인쇄)   라벨용지 ( 3 x 1 )", "연속용지"},
    {"FRE", "1", "1", "Y", "N", "19. 대봉투(직접인쇄)   라벨용지 ( 1 x 1 )", "연속용지"},
    {"MID", "1", "1", "Y", "N", "20. 중봉투(직접인쇄)   라벨용지 ( 1 x 1 )", "연속용지"},
    {"LET", "1", "1", "Y", "N", "21. 소봉투(직접인쇄)   라벨용지 ( 1 x 1 )", "연속용지"},
    {"TIN", "1", "1", "Y", "N", "22. 엽서/소봉투(직접)  라벨용지 ( 1 x 1 )", "낱장용지"},
};

using PD = PaperData;
// The member pointers let one loop serve all keys. The count must match kPaperKeyCount: with fewer
// entries the rest would hold null names and null members, with more the code does not compile.
// Code, Cols, Rows, DirectPrint and SheetsAcross are left out, which keeps the file from changing
// them.
constexpr std::array<PaperKey, kPaperKeyCount> kPaperKeyOrder = {{
    {"FONTNAMET1", &PD::FONTNAMET1},
    {"FONTSIZET1", &PD::FONTSIZET1},
    {"FONTNAMET2", &PD::FONTNAMET2},
    {"FONTSIZET2", &PD::FONTSIZET2},
    {"FONTNAMET3", &PD::FONTNAMET3},
    {"FONTSIZET3", &PD::FONTSIZET3},
    {"FONTNAMET4", &PD::FONTNAMET4},
    {"FONTSIZET4", &PD::FONTSIZET4},
    {"FONTNAMEF1", &PD::FONTNAMEF1},
    {"FONTSIZEF1", &PD::FONTSIZEF1},
    {"FONTNAMEF2", &PD::FONTNAMEF2},
    {"FONTSIZEF2", &PD::FONTSIZEF2},
    {"FONTNAMEF3", &PD::FONTNAMEF3},
    {"FONTSIZEF3", &PD::FONTSIZEF3},
    {"FONTNAMEF4", &PD::FONTNAMEF4},
    {"FONTSIZEF4", &PD::FONTSIZEF4},
    {"TOPMARGIN", &PD::TOPMARGIN},
    {"LEFTMARGIN", &PD::LEFTMARGIN},
    {"ROWMARGIN", &PD::ROWMARGIN},
    {"COLMARGIN", &PD::COLMARGIN},
    {"CROWMARGIN", &PD::CROWMARGIN},
    {"FROMIS", &PD::FROMIS},
    {"TOIS", &PD::TOIS},
    {"SEQOK", &PD::SEQOK},
    {"SENDOK", &PD::SENDOK},
    {"COMPOK", &PD::COMPOK},
    {"NAMECOLMARGIN", &PD::NAMECOLMARGIN},
    {"POSTCOLMARGIN", &PD::POSTCOLMARGIN},
    {"PCOLMARGIN", &PD::PCOLMARGIN},
}};

PaperData paperFrom(const BuiltInPaper& b) {
  PaperData p;
  p.Code = b.code;
  p.Cols = b.cols;
  p.Rows = b.rows;
  p.DirectPrint = b.direct;
  p.SheetsAcross = b.across;
  // Converted once, since PaperData keeps its text in CP949, and then copied to all eight font
  // names.
  const std::string gulim = cp949::fromUtf8Lossy("굴림체");
  for (std::string* name : {&p.FONTNAMET1, &p.FONTNAMET2, &p.FONTNAMET3, &p.FONTNAMET4,
                            &p.FONTNAMEF1, &p.FONTNAMEF2, &p.FONTNAMEF3, &p.FONTNAMEF4})
    *name = gulim;
  for (std::string* size :
       {&p.FONTSIZET1, &p.FONTSIZET2, &p.FONTSIZET3, &p.FONTSIZEF1, &p.FONTSIZEF2, &p.FONTSIZEF3})
    *size = "10";
  // The postcode and the sender's telephone number are set larger than the other lines.
  p.FONTSIZET4 = p.FONTSIZEF4 = "12";
  for (std::string* mm : {&p.TOPMARGIN, &p.LEFTMARGIN, &p.ROWMARGIN, &p.COLMARGIN, &p.CROWMARGIN,
                          &p.PCOLMARGIN, &p.NAMECOLMARGIN, &p.POSTCOLMARGIN})
    *mm = "0";
  p.FROMIS = cp949::fromUtf8Lossy(" 보냄");
  p.TOIS = cp949::fromUtf8Lossy(" 귀하");
  // Without a saved setting no sender block is drawn, even on a direct-print layout, while the
  // company line is.
  p.SEQOK = p.SENDOK = "N";
  p.COMPOK = "Y";
  return p;
}

// Every reader and writer of the file makes the LOG folder; a failure shows
// as a write that answers false, or as the built-in values.
void ensurePaperFolder(const std::filesystem::path& folder) {
  // Taking an error_code keeps a failure from throwing filesystem_error; a folder that already
  // exists is no error.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

const BuiltInPaper& layoutOf(int paperNo) {
  // The range is checked before 1 is subtracted: 22 gives index 21, while 0, -3 and 23 all give
  // index 0.
  return kPaperLayouts[(paperNo >= 1 && paperNo <= kPaperCount ? paperNo : 1) - 1];
}

}  // namespace

int PaperData::cols() const { return StrToIntLoose(Cols); }
int PaperData::rows() const { return StrToIntLoose(Rows); }

PaperTable builtInPaperTable() {
  PaperTable table;
  // Row i fills entry i, so the table and layoutOf agree on which layout a number means.
  for (int i = 0; i < kPaperCount; ++i) table[i] = paperFrom(kPaperLayouts[i]);
  return table;
}

PaperData builtInPaper(int paperNo) { return paperFrom(layoutOf(paperNo)); }

std::string paperListText(int paperNo) { return cp949::fromUtf8Lossy(layoutOf(paperNo).list); }
std::string paperKindText(int paperNo) { return cp949::fromUtf8Lossy(layoutOf(paperNo).kind); }

// Refers to a constant that lives as long as the program, so callers may keep the reference.
const std::array<PaperKey, kPaperKeyCount>& paperKeys() { return kPaperKeyOrder; }

std::filesystem::path paperSettingsPath(const std::filesystem::path& programLog) {
  return programLog / "SLDM.INI";
}

PaperTable LoadPaperTable(const std::filesystem::path& programLog) {
  ensurePaperFolder(programLog);
  const IniFile ini(paperSettingsPath(programLog));
  PaperTable table = builtInPaperTable();
  // Each member is handed in as its own default, so the table must hold the built-in values before
  // this loop. Values are taken as text without a check; a bad number shows only when
  // StrToIntLoose reads it.
  for (PaperData& p : table)
    for (const PaperKey& k : kPaperKeyOrder)
      p.*k.member = ini.readString(p.Code, k.name, p.*k.member);
  return table;
}

bool SavePaperTable(const std::filesystem::path& programLog, const PaperTable& table) {
  ensurePaperFolder(programLog);
  // All 22 x 29 = 638 entries are gathered first and go to the file in one call, so one answer
  // covers the whole table.
  std::vector<IniEntry> entries;
  for (const PaperData& p : table)
    for (const PaperKey& k : kPaperKeyOrder) entries.push_back({p.Code, k.name, p.*k.member});
  return IniFile(paperSettingsPath(programLog)).writeStrings(entries);
}

int ReadPaperNo(const std::filesystem::path& programLog) {
  ensurePaperFolder(programLog);
  // The default 1 covers a missing key, the check below a number out of range.
  const int no = IniFile(paperSettingsPath(programLog)).readInteger("SET", "PAPERNO", 1);
  return no >= 1 && no <= kPaperCount ? no : 1;
}

bool WritePaperNo(const std::filesystem::path& programLog, int paperNo) {
  ensurePaperFolder(programLog);
  // The number is stored as given; ReadPaperNo brings it into range when it is read back.
  return IniFile(paperSettingsPath(programLog)).writeInteger("SET", "PAPERNO", paperNo);
}
