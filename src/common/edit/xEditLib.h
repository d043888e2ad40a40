// Input masks of the edit control: the mask language, and how a field's value is
// laid into a mask and read back out of it.
//
// Everything works on CP949 bytes. A mask position holds one byte; a double-byte
// character (a Hangul syllable) fills two neighbouring positions of the same
// letter or any-character kind, and is never split.
//
// Mask characters: 0 digit (required), 9 digit, # digit/space/+/-, L/l letter,
// A/a letter or digit, C/c any character (upper case = required); ":" and "/"
// are literals; "!" lays values in from the right; ">" "<" "<>" switch letter
// casing; "\" makes the next character a literal; anything else is a literal.
// Up to two sections may close the mask, recognised only within its last four
// characters: ";0" leaves the literals out of the value, and a further
// ";<char>" sets the blank shown in empty positions (a space by default).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MaskKind { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, Any };

struct MaskPosition {
  MaskKind kind = MaskKind::Literal;
  bool required = false;
  char literal = 0;  // the byte shown, for literal positions
  enum class Casing { Keep, Upper, Lower } casing = Casing::Keep;
};

class EditMask {
 public:
  // A mask with no positions (a plain field).
  EditMask() = default;
  explicit EditMask(std::string_view textFormat);

  int editLength() const { return static_cast<int>(positions_.size()); }
  bool saveLiterals() const { return saveLiterals_; }
  char blank() const { return blank_; }
  bool rightAligned() const { return rightAligned_; }
  const MaskPosition& at(int pos) const { return positions_[pos]; }
  bool isLiteral(int pos) const { return positions_[pos].kind == MaskKind::Literal; }

  // The character `ch` (one CP949 character, one or two bytes) as it would stand
  // at `pos` (casing applied), or nothing when the mask refuses it there. A
  // double-byte character needs `pos` and `pos + 1` to be positions of the same
  // letter or any-character kind.
  std::optional<std::string> accept(int pos, std::string_view ch) const;

  // The edit text of an empty field: literals in place, blanks elsewhere.
  std::string emptyEditText() const;
  // The field's value for an edit text: literal positions dropped, trailing
  // blanks (leading ones for a right-aligned mask) dropped, blanks as spaces,
  // and with saved literals laid into the mask again, so that the value then
  // always has the mask's full length.
  std::string valueOf(std::string_view editText) const;
  // The value as a table stores it: each literal-separated part without its
  // trailing blanks (leading ones for a right-aligned mask), blanks as spaces,
  // the literals in between when they are saved ("02  -555-1234" reads
  // "02-555-1234"); empty when no editable position holds a character.
  std::string storedValueOf(std::string_view editText) const;
  // The edit text for a value. With saved literals each literal of the mask is
  // looked for in the value and the part before it padded with blanks or cut to
  // its width, so "2024.3.5" shows a blank after the 3 and after the 5; without
  // them the value's characters fill the editable positions in order.
  std::string editTextFor(std::string_view value) const;
  // The first required position that holds a blank (or, except at an any-
  // character position, a space); -1 when there is none.
  int firstInvalidPosition(std::string_view editText) const;

 private:
  // Lays characters into the editable positions, from the left (from the right
  // for a right-aligned mask), literals in between and `fill` where none is left.
  std::string layCharacters(std::string_view value, char fill) const;
  // Pads or cuts each literal-separated part of a value to its width.
  std::string padSubFields(std::string_view value) const;
  std::string fitSubField(std::string_view part, size_t width) const;

  std::vector<MaskPosition> positions_;
  bool saveLiterals_ = true;
  bool rightAligned_ = false;
  char blank_ = ' ';
};

// The CP949 characters of a text, one or two bytes each.
std::vector<std::string_view> splitCharacters(std::string_view text);
