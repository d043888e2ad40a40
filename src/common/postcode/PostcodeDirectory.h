// The national postcode directory POSTCODE.DBF as the look-up and its
// maintenance window read and write it: the address texts, the area code
// of a province, and a row's fields. Texts are CP949.
#pragma once

#include <string>
#include <string_view>

namespace xb {
class Table;
}

// The directory's tags: 1 by postcode, 2 by address text.
inline constexpr int kPostcodeZipOrder = 1;
inline constexpr int kPostcodeAddressOrder = 2;

// One directory row as the edits of the maintenance window hold it.
struct PostcodeRow {
  std::string zip;  // ZIPCODE, "123-456"
  std::string sido;
  std::string gugun;
  std::string dong;
  std::string bunji;
  std::string ddd;  // area code, "02 "
};

// The current row: ZIPCODE and DDD as stored (blank-padded to their
// widths), the address parts trimmed.
PostcodeRow readPostcodeRow(const xb::Table& directory);

// The address a card takes over: the trimmed province, a blank, then the
// district and the town each followed by a blank when not blank. The land
// parcel is not part of it; the text ends with a blank.
std::string postcodeAddress(const xb::Table& directory);

// The address text the look-up searches (ETC): the four parts trimmed and
// joined with single blanks, a blank part leaving its blanks.
std::string postcodeSearchText(const PostcodeRow& row);

// The area code of a province as the rebuild gives it; `own` (the row's
// own code) for a province the office's table does not know.
std::string areaCodeFor(std::string_view sido, std::string_view gugun, std::string_view own);

// The filter of the rows whose address text contains `text`; the text is
// quoted safely whatever quotes it holds.
std::string addressFilter(std::string_view text);
