// Label texts and page filling.
#include "customers/labels/LabelFill.h"

#include <algorithm>

#include "platform/table/Table.h"

namespace {

// Turns table rows into label texts and packs them into pages. addRowLabels() walks the table,
// addressesOfRow() decides which addresses a row gives, rowLabel() reads their fields and
// postData() builds the text, which LabelSheet then places in the next free cell. After the walk
// the caller must call finish(), or the last page is not printed.
std::string trimLabelText(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Blanks alone give an empty text; substr() would throw on npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "123-456" -> "1 2 3 - 4 5 6": the digits stand spaced out on the envelope.
std::string spacedPostcode(const std::string& zip) {
  // Cut or padded to seven characters, so the result is always 13 long: "12345" becomes the five
  // spaced digits and four blanks.
  std::string seven = zip.substr(0, 7);
  seven.resize(7, ' ');
  std::string spaced;
  for (size_t i = 0; i < seven.size(); ++i) {
    spaced += seven[i];
    if (i + 1 < seven.size()) spaced += ' ';
  }
  return spaced;
}

}  // namespace

LabelText postData(const PaperData& paper, const std::string& zip, const std::string& addressA,
                   const std::string& addressB, const std::string& name,
                   const std::string& number) {
  LabelText label;
  label.address1 = addressA;
  label.address2 = addressB;
  // Name "Kim", number "12" and TOIS "X" give "Kim ( 12 ) X" with SEQOK "Y" and "Kim X" without.
  const std::string nameLine =
      paper.SEQOK == "Y" ? trimLabelText(name) + " ( " + trimLabelText(number) + " ) " + paper.TOIS
                         : trimLabelText(name) + " " + paper.TOIS;
  label.name = trimLabelText(nameLine);
  label.postcode = spacedPostcode(zip);
  return label;
}

LabelText rowLabel(const PaperData& paper, const LabelFields& f, const xb::Table& table,
                   bool second) {
  auto field = [&table](const std::string& name) { return table.getString(name); };
  const std::string number = f.numberField.empty() ? std::string() : field(f.numberField);
  if (second)
    return postData(paper, field(f.zip2), field(f.address2A), field(f.address2B), field(f.name2),
                    number);
  return postData(paper, field(f.zip1), field(f.address1A), field(f.address1B), field(f.name1),
                  number);
}

std::vector<Address> addressesOfRow(bool useAddressChoice, const std::string& choice) {
  if (!useAddressChoice) return {Address::First};
  // An empty choice counts as a blank and gives no address.
  switch (choice.empty() ? ' ' : choice[0]) {
    case '1':
      return {Address::First};
    case '2':
      return {Address::Second};
    case '3':
      return {Address::First, Address::Second};
    default:
      return {};
  }
}

LabelCells emptyCells(const PaperData& paper) {
  // A negative count would turn into a huge unsigned size, so it is raised to 0.
  return LabelCells(std::max(paper.rows(), 0), std::vector<LabelText>(std::max(paper.cols(), 0)));
}

LabelCells currentRowPage(const PaperData& paper, bool useAddressChoice, const std::string& choice,
                          const LabelText& first, const LabelText& second) {
  LabelCells cells = emptyCells(paper);
  const std::vector<Address> addresses = addressesOfRow(useAddressChoice, choice);
  for (std::vector<LabelText>& row : cells) {
    if (addresses.size() == 2) {
      // Both addresses side by side; further columns stay empty.
      for (size_t j = 0; j < row.size() && j < 2; ++j) row[j] = j == 0 ? first : second;
    } else if (addresses.size() == 1) {
      for (LabelText& cell : row) cell = addresses[0] == Address::First ? first : second;
    }
  }
  return cells;
}

LabelSheet::LabelSheet(const PaperData& paper, PagePrinter print)
    : cols_(std::max(paper.cols(), 1)),
      rows_(std::max(paper.rows(), 1)),
      print_(std::move(print)),
      cells_(emptyCells(paper)) {
  cells_.resize(rows_, std::vector<LabelText>(cols_));
}

void LabelSheet::add(const LabelText& label) {
  // A full page waits until another label needs room. The last page, even a full one, is thus left
  // to finish(), and no blank page follows it.
  if (used_ == cols_ * rows_) {
    print_(cells_, true);
    // Emptied, or a part-filled next page would repeat labels of this one.
    for (std::vector<LabelText>& row : cells_) row.assign(cols_, LabelText());
    used_ = 0;
  }
  // With 3 columns, the eighth label (used_ is 7) goes to row 2, column 1.
  cells_[used_ / cols_][used_ % cols_] = label;
  ++used_;
}

void LabelSheet::finish() {
  if (used_ > 0) print_(cells_, false);
}

xb::Status addRowLabels(xb::Table& table, const PaperData& paper, const LabelFields& fields,
                        LabelSheet& sheet, const std::function<bool()>& cancelled) {
  while (!table.eof()) {
    const std::string choice =
        fields.useAddressChoice ? table.getString(fields.addressChoiceField) : std::string();
    for (Address a : addressesOfRow(fields.useAddressChoice, choice)) {
      // A cancelled walk also returns ok, so the status does not tell it from a finished one.
      if (cancelled()) return xb::Status::ok();
      sheet.add(rowLabel(paper, fields, table, a == Address::Second));
    }
    if (xb::Status s = table.skip(1); !s) return s;
  }
  return xb::Status::ok();
}
