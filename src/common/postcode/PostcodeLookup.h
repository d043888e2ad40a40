// The postcode look-up without its window: which rows a postcode or an
// address text finds, when the picker is shown, and what is answered. The
// picker is handed in, so a test answers it without a window.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/TableOpener.h"

namespace xb {
class Table;
}

// What a card takes over from the accepted row (CP949).
struct PostcodeAnswer {
  std::string zip;      // ZIPCODE as stored, 7 characters
  std::string address;  // postcodeAddress(), ending with a blank
  std::string ddd;      // DDD as stored, 3 characters ("02 ")
};

// Shows the picker over `directory` on its current row (or on no row at
// eof); true when the operator accepted a row, the table then standing on it.
using PostcodePicker = std::function<bool(xb::Table& directory)>;

class PostcodeLookup {
 public:
  // `open` opens POSTCODE.DBF in `dataFolder` (POSTCODETableOpen: it builds
  // the tags ZIPCODE and ETC when the index is missing).
  PostcodeLookup(TableOpener open, std::filesystem::path dataFolder, PostcodePicker pick);

  // For a card whose address field is still empty (otherwise nothing at
  // all): a blank postcode or "-" shows the picker at the first postcode; a
  // complete one (7 characters) is looked up silently; a partial one shows
  // the picker on the first postcode equal or greater.
  std::optional<PostcodeAnswer> findByZip(std::string_view zip, std::string_view address);
  // The rows whose address text contains `text`: none is told and answers
  // nothing; one is accepted without a window; more show the picker over
  // them. An empty text shows the picker over the whole directory in
  // address order.
  std::optional<PostcodeAnswer> findByAddress(std::string_view text);

 private:
  // The directory open on `order`; a directory that cannot be opened is
  // told once and answers false.
  bool open(xb::Table& directory, int order);
  bool pick(xb::Table& directory);

  TableOpener open_;
  std::filesystem::path folder_;
  PostcodePicker pick_;
};
