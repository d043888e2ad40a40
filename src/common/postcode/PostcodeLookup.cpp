// The postcode look-up's decisions; see PostcodeLookup.h.
#include "common/postcode/PostcodeLookup.h"

#include <QString>

#include "common/postcode/PostcodeDirectory.h"
#include "common/xModuleText.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

// Turns a postcode or a piece of address text into one accepted directory row, with or without
// asking the operator. Both searches open a table of their own for the call, choose an index
// order, position the table and then either take the row directly or hand the table to the picker.
// The answer is read from the row the table stands on at the end, so positioning has to come
// before answerOf(). Without an accepted row the result is nullopt.
constexpr size_t kZipLength = 7;  // "123-456"

bool onLiveRow(const xb::Table& directory) { return !directory.eof() && !directory.deleted(); }

PostcodeAnswer answerOf(const xb::Table& directory) {
  return {directory.getString("ZIPCODE"), postcodeAddress(directory), directory.getString("DDD")};
}

}  // namespace

PostcodeLookup::PostcodeLookup(TableOpener open, std::filesystem::path dataFolder,
                               PostcodePicker pick)
    : open_(std::move(open)), folder_(std::move(dataFolder)), pick_(std::move(pick)) {}

bool PostcodeLookup::open(xb::Table& directory, int order) {
  if (xb::Status s = open_(directory, folder_); !s) {
    ShowError(s.message());
    return false;
  }
  directory.setOrder(order);
  return true;
}

// A yes from the picker is not enough: answerOf() reads the row unchecked, so it must still be
// live here.
bool PostcodeLookup::pick(xb::Table& directory) { return pick_(directory) && onLiveRow(directory); }

std::optional<PostcodeAnswer> PostcodeLookup::findByZip(std::string_view zip,
                                                        std::string_view address) {
  if (!TrimStr(address).empty()) return std::nullopt;
  xb::Table directory;
  if (!open(directory, kPostcodeZipOrder)) return std::nullopt;
  const std::string code = TrimStr(zip);
  bool accepted = false;
  if (code.empty() || code == "-") {
    accepted = directory.goTop().isOk() && pick(directory);
  } else if (code.size() == kZipLength) {
    // An exact seek needs both found() and a live row; a complete postcode that is absent answers
    // nothing and opens no window.
    accepted = directory.seek(code, false).isOk() && directory.found() && onLiveRow(directory);
  } else {
    accepted = directory.seek(code, true).isOk() && pick(directory);
  }
  if (!accepted) return std::nullopt;
  return answerOf(directory);
}

std::optional<PostcodeAnswer> PostcodeLookup::findByAddress(std::string_view text) {
  xb::Table directory;
  if (!open(directory, kPostcodeAddressOrder)) return std::nullopt;
  const std::string wanted = TrimStr(text);
  if (!wanted.empty()) {
    if (xb::Status s = directory.setFilter(addressFilter(wanted)); !s) {
      ShowError(s.message());
      return std::nullopt;
    }
    const uint32_t count = directory.keyCount();
    if (count == 0) {
      ShowPlain(QStringLiteral("해당 자료가 존재하지 않습니다.!"));
      return std::nullopt;
    }
    if (count == 1) {
      // The one row is the same in any order; the natural walk finds it
      // without reading the rows in address order.
      directory.setOrder(0);
      // Nothing here adds a deleted() test to the filter, so the single match still has to be
      // checked.
      const bool found = directory.goTop().isOk() && onLiveRow(directory);
      directory.setOrder(kPostcodeAddressOrder);
      // The row is read after the order is switched back, which relies on setOrder() leaving the
      // current record alone.
      return found ? std::optional(answerOf(directory)) : std::nullopt;
    }
    if (!directory.goTop()) return std::nullopt;
  } else if (!directory.goTop()) {
    return std::nullopt;
  }
  if (!pick(directory)) return std::nullopt;
  return answerOf(directory);
}
