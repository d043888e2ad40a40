// What goes on the label pages: the label text of a row's address, which
// addresses a row gives by its mail choice, and the filling of pages cell by
// cell. Plain values; the printer only draws the pages this produces.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "customers/labels/LabelGeometry.h"
#include "customers/labels/LabelLayouts.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

// The fields of the opener's table that the labels come from.
struct LabelFields {
  bool useAddressChoice = false;  // each row names its addresses (shops)
  std::string addressChoiceField;
  std::string zip1, address1A, address1B, name1;
  std::string zip2, address2A, address2B, name2;
  std::string numberField;
};

// The label of one address: both address lines as stored, an empty
// company line, the name line (the trimmed name, " " and TOIS; with SEQOK
// "Y" the trimmed name, " ( ", the trimmed number, " ) " and TOIS) and the
// postcode's seven characters with a blank after each but the last. The
// name and company lines are trimmed, as a cell keeps them.
LabelText postData(const PaperData& paper, const std::string& zip, const std::string& addressA,
                   const std::string& addressB, const std::string& name, const std::string& number);
// postData() of the first (`second` false) or second address of the
// current row of `table`.
LabelText rowLabel(const PaperData& paper, const LabelFields& fields, const xb::Table& table,
                   bool second);

// Which addresses a row gives, in print order.
enum class Address { First, Second };
// Without the address choice: the first. With it, by the choice's first
// character: below "1" (blank, "0") none, "1" the first, "2" the second,
// "3" the first and then the second; anything after "3" (a digit 4-9 or a
// letter, a choice the card never writes) none, so a damaged row is passed
// over rather than mailed to a guessed address.
std::vector<Address> addressesOfRow(bool useAddressChoice, const std::string& choice);

// A page of labels, row by row: cells[row][column].
using LabelCells = std::vector<std::vector<LabelText>>;
LabelCells emptyCells(const PaperData& paper);

// The page of the current row alone (F7): every cell the first address
// ("1", or no address choice), every cell the second ("2"); on "3" column 1
// the first and column 2 the second in every row (a one-column layout shows
// only the first); any other choice leaves the page empty.
LabelCells currentRowPage(const PaperData& paper, bool useAddressChoice, const std::string& choice,
                          const LabelText& first, const LabelText& second);

// Fills pages cell by cell, left to right and row by row.
class LabelSheet {
 public:
  using PagePrinter = std::function<void(const LabelCells&, bool newPage)>;
  // `print` is called with each page: a full one with newPage true when
  // the next label needs a cell, the last one from finish().
  LabelSheet(const PaperData& paper, PagePrinter print);
  void add(const LabelText& label);
  // Prints the page that holds at least one label without a new page.
  void finish();
  bool empty() const { return used_ == 0; }

 private:
  int cols_, rows_;
  PagePrinter print_;
  LabelCells cells_;
  int used_ = 0;
};

// Feeds `sheet` the labels of the rows of `table` from the current one to
// the end, in the table's order and filter: per row the addresses of
// addressesOfRow(), each built by rowLabel(). `cancelled` is asked before
// every label; when it answers true the walk stops there. The cursor moves
// on at every row, also one that gives no label. Fails with the engine's
// error when the cursor cannot move; the labels added so far stay.
xb::Status addRowLabels(xb::Table& table, const PaperData& paper, const LabelFields& fields,
                        LabelSheet& sheet, const std::function<bool()>& cancelled);
