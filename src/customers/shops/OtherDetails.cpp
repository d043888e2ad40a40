// The partner shop's other-details row and the captions of its items.
#include "customers/shops/OtherDetails.h"

#include "common/xModuleText.h"
#include "data/tables/LedgerTables.h"
#include "platform/IniFile.h"
#include "platform/table/RowEdit.h"

namespace {

// Reads and writes the captions of the detail items in an INI file, and one owner's item values in
// a table row. One name builder turns an item index into its key for both places, so caption i and
// value i belong together by position. The sheet keeps the owner key given to open() and seeks it
// again in save(). What values() returns changes on a load or a completed save, not on a failed
// one.
constexpr std::array<const char*, kOtherDetailCount> kOtherDetailDefaults = {
    "Computer",  "MainBoard", "HardDisk", "VideoCard", "Monitor", "I/O Card", "Modem/Lan",
    "SoundCard", "CD Drive",  "Printer",  "ETC(1)",    "ETC(2)",  "ETC(3)",   "ETC(4)"};

// SLCOM02 .. SLCOM15, and FLD02 .. FLD15 likewise.
std::string otherDetailField(const char* prefix, int item) {
  // Items count from 0 but the fields from 02, because field 01 holds the owner key: item 0 gives
  // "02", item 7 "09", item 8 "10" and item 13 "15".
  const int number = item + 2;
  return prefix + std::string(number < 10 ? "0" : "") + std::to_string(number);
}

std::string fitOtherDetail(std::string_view value) {
  return LeftBytesMbcs(TrimStr(value), kOtherDetailWidth);
}

}  // namespace

OtherDetailValues loadOtherDetailCaptions(const std::filesystem::path& programLog) {
  IniFile ini(programLog / "SLCOM.INI");
  OtherDetailValues captions;
  for (int i = 0; i < kOtherDetailCount; ++i)
    captions[size_t(i)] =
        ini.readString("FORM", otherDetailField("FLD", i), kOtherDetailDefaults[size_t(i)]);
  return captions;
}

bool saveOtherDetailCaptions(const std::filesystem::path& programLog,
                             const OtherDetailValues& captions) {
  std::error_code ignored;
  std::filesystem::create_directories(programLog, ignored);
  IniFile ini(programLog / "SLCOM.INI");
  bool written = true;
  // The write stands before "&& written", so one failed key does not keep the later ones from
  // being tried, yet the result stays false.
  for (int i = 0; i < kOtherDetailCount; ++i)
    written = ini.writeString("FORM", otherDetailField("FLD", i), captions[size_t(i)]) && written;
  return written;
}

xb::Status OtherDetailSheet::seekOwner() { return table_.seek(ownerKey_, false); }

xb::Status OtherDetailSheet::open(const std::filesystem::path& dataFolder, std::string ownerKey) {
  ownerKey_ = std::move(ownerKey);
  // Cleared before anything can fail, so a failed open never shows the previous owner's values.
  values_ = {};
  if (xb::Status s = SLCOMTableOpen(table_, dataFolder); !s.isOk()) {
    table_.close();
    return s;
  }
  if (xb::Status s = seekOwner(); !s.isOk()) {
    table_.close();
    return s;
  }
  if (table_.found() && !table_.deleted())
    for (int i = 0; i < kOtherDetailCount; ++i)
      values_[size_t(i)] = fitOtherDetail(table_.getString(otherDetailField("SLCOM", i)));
  return xb::Status::ok();
}

xb::Status OtherDetailSheet::save(const OtherDetailValues& values) {
  if (!table_.isOpen())
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("기타내역 파일이 열려 있지 않아 저장하지 못했습니다."));
  OtherDetailValues fitted;
  for (int i = 0; i < kOtherDetailCount; ++i) fitted[size_t(i)] = fitOtherDetail(values[size_t(i)]);
  // Puts the cursor on the owner's row again, since the choice between editing and appending below
  // rests on found() and deleted().
  if (xb::Status s = seekOwner(); !s.isOk()) return s;
  xb::RowEdit edit =
      table_.found() && !table_.deleted() ? xb::RowEdit(table_) : xb::RowEdit::append(table_);
  if (!edit.ok()) return edit.status();
  xb::Status s = table_.setString("SLCOM01", ownerKey_);
  for (int i = 0; s.isOk() && i < kOtherDetailCount; ++i)
    s = table_.setString(otherDetailField("SLCOM", i), fitted[size_t(i)]);
  // Commits once the key and all the items are set; the first refused field ends the loop and
  // skips this step.
  if (s.isOk()) s = edit.commit();
  if (s.isOk()) values_ = fitted;
  return s;
}
