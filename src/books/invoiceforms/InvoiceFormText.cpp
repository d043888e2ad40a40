// Digit-safe amount texts, cells, spaced numbers and syllable-safe cuts of the forms.
#include "books/invoiceforms/InvoiceFormText.h"

#include <algorithm>

#include "common/xModuleText.h"
#include "platform/CodePage.h"

// Turns amounts, numbers and names into text that fits the pre-printed forms. The functions share
// no state and can be called in any order. AmountInMask and SpreadOverCells align to the right and
// let a long text start before its field. The name and number cuts work on whole CP949 characters.
MaskedAmount AmountInMask(int64_t value, std::string_view mask) {
  const std::string digits = DigitsOnly(std::to_string(value));
  const auto places = static_cast<size_t>(std::count(mask.begin(), mask.end(), '9'));
  std::string text;
  if (digits.size() <= places) {
    text = MaskFormat(std::to_string(value), mask);
  } else {
    // MaskFormat would drop the digits past a left-to-right mask's end;
    // they are all kept, grouped as the mask groups.
    const bool grouped = mask.find(',') != std::string_view::npos;
    text = (value < 0 ? "-" : "") + (grouped ? GroupThousands(digits) : digits);
  }
  // With the mask 999,999,999, the value 1234567890 becomes 1,234,567,890: 13 characters against
  // 11, so it starts 2 columns early.
  const int over = static_cast<int>(text.size()) - static_cast<int>(mask.size());
  return {text, over > 0 ? over : 0};
}

std::vector<CellChar> SpreadOverCells(std::string_view text, int cellCount) {
  std::vector<CellChar> cells;
  const int first = cellCount - static_cast<int>(text.size());
  for (size_t k = 0; k < text.size(); ++k) cells.push_back({first + static_cast<int>(k), text[k]});
  return cells;
}

int CellColumn(const std::vector<int>& columns, int cell) {
  if (cell >= 0) return columns.at(static_cast<size_t>(cell));
  // With columns 10 and 13, cell -2 lands on 10 - 2 * 3 = 4.
  return columns.at(0) + cell * (columns.at(1) - columns.at(0));
}

std::string SpacedRegistration(std::string_view number) {
  const std::string head = LeftBytesMbcs(number, 12);
  std::string spaced;
  for (size_t k = 0; k < head.size(); ++k) {
    spaced += head[k];
    // The length check stops a lead byte in last place from reading past the end.
    if (cp949::isLeadByte(static_cast<unsigned char>(head[k])) && k + 1 < head.size())
      spaced += head[++k];
    spaced += ' ';
  }
  return spaced;
}

NameCut CutName(std::string_view text, int bytes) {
  std::string head = LeftBytesMbcs(text, bytes);
  // The tail starts where the head really ended, not at bytes, so no byte is lost.
  return {head, std::string(text.substr(head.size()))};
}

std::string ReceiptStrikeMark(std::string_view receiptKind) {
  return receiptKind == cp949::fromUtf8Lossy("영수") ? "   ===" : "===";
}
