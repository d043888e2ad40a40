// Texts the invoice and statement forms put on paper: amounts laid into a
// form's mask without losing a digit, digits spread over the cells of a
// pre-printed box, spaced registration numbers and name cuts that never
// split a Hangul syllable. Texts are CP949 bytes; lengths count bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An amount as a form prints it in a field of the mask's width.
struct MaskedAmount {
  std::string text;       // printed from `columnsBefore` columns before the field's column
  int columnsBefore = 0;  // > 0 only when the amount is wider than its field
};

// `value` through MaskFormat with `mask`, except that no digit is dropped:
// a masked text wider than the mask (an amount with more digits than the
// mask has places, a negative amount) is printed whole and starts earlier,
// so that it ends where the field ends. Within the mask's width the text and
// its column are those of MaskFormat.
MaskedAmount AmountInMask(int64_t value, std::string_view mask);

// One character of a text spread over the cells of a box.
struct CellChar {
  int cell;  // 0 = the box's first cell; negative = before the box
  char c;
};

// The characters of `text`, one per cell, the last in the box's last cell
// (cellCount - 1). A text longer than the box keeps its leading characters
// in front of the first cell (cells -1, -2, ...); a shorter one starts late.
std::vector<CellChar> SpreadOverCells(std::string_view text, int cellCount);

// The column of `cell` in a box whose cells sit at `columns` (at least two);
// a cell before the box continues the spacing of the first two cells.
int CellColumn(const std::vector<int>& columns, int cell);

// The first 12 bytes of a registration number, every character followed by
// one blank ("123-45-67890" -> "1 2 3 - 4 5 - 6 7 8 9 0 "). A Hangul syllable
// counts as one character and is never cut.
std::string SpacedRegistration(std::string_view number);

// A name cut for two rows: at most `bytes` bytes in front (moved back to a
// syllable's start rather than splitting it) and the rest behind.
struct NameCut {
  std::string head;
  std::string tail;
};
NameCut CutName(std::string_view text, int bytes);

// The strike mark of the continuous forms' pre-printed pair "영수 청구": it
// strikes out the word that does not apply, the claim word three columns on
// for a receipt ("영수"), the receipt word for anything else.
std::string ReceiptStrikeMark(std::string_view receiptKind);
