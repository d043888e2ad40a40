// Overwrite editing of a masked field.
#include "common/edit/MaskEditor.h"

#include <algorithm>

#include "platform/CodePage.h"

// Edits a masked field by overwriting bytes in place; deleting writes blanks instead of closing
// the gap. The caret is itself a selection, normally the one character under it; select and the
// extending moves widen it, and typing or deleting collapses it again. Positions are byte offsets
// while a CP949 character may take two bytes, so movements step by whole characters.
// skippedLiteral_ carries over from one typed character to the next, and other operations reset
// it.
MaskEditor::MaskEditor(EditMask mask) : mask_(std::move(mask)), text_(mask_.emptyEditText()) {
  fitCaret(0);
}

void MaskEditor::setEditText(std::string text) {
  text.resize(static_cast<size_t>(length()), mask_.blank());
  // leftBytes may return fewer bytes than asked when the cut splits a two-byte character, so the
  // second resize fills up again.
  text_ = cp949::leftBytes(text, text.size());
  text_.resize(static_cast<size_t>(length()), mask_.blank());
  skippedLiteral_ = false;
  fitCaret(selStart_);
}

bool MaskEditor::isUnitStart(int pos) const {
  return cp949::isBoundary(text_, static_cast<size_t>(pos));
}

int MaskEditor::unitEnd(int pos) const {
  if (pos >= length()) return length();
  const bool lead = cp949::isLeadByte(static_cast<unsigned char>(text_[pos]));
  return lead && pos + 1 < length() ? pos + 2 : pos + 1;
}

// Gives length() when nothing editable follows, which fitCaret turns into an empty selection at
// the end.
int MaskEditor::nextEditable(int pos) const {
  for (int p = std::max(pos, 0); p < length(); ++p) {
    if (!mask_.isLiteral(p) && isUnitStart(p)) return p;
  }
  return length();
}

int MaskEditor::previousEditable(int pos) const {
  for (int p = std::min(pos, length()) - 1; p >= 0; --p) {
    if (!mask_.isLiteral(p) && isUnitStart(p)) return p;
  }
  return -1;
}

void MaskEditor::fitCaret(int pos) {
  selStart_ = nextEditable(pos);
  selEnd_ = unitEnd(selStart_);
  towardEnd_ = false;
}

bool MaskEditor::wideSelection() const { return selEnd_ > unitEnd(selStart_); }

void MaskEditor::select(int start, int end, bool towardEnd) {
  start = std::clamp(start, 0, length());
  end = std::clamp(end, start, length());
  while (start > 0 && !isUnitStart(start)) --start;
  while (end < length() && !isUnitStart(end)) ++end;
  skippedLiteral_ = false;
  if (end <= unitEnd(start)) {
    fitCaret(start);
    return;
  }
  selStart_ = start;
  selEnd_ = end;
  towardEnd_ = towardEnd;
}

void MaskEditor::write(int pos, std::string_view bytes) {
  const int end = pos + static_cast<int>(bytes.size());
  // Must run before the replace, while the old text still shows its boundaries. One byte written
  // over a two-byte character at 4 gives end = 5, and the orphaned trail byte there becomes a
  // blank.
  if (end < length() && !isUnitStart(end)) text_[end] = mask_.blank();
  text_.replace(static_cast<size_t>(pos), bytes.size(), bytes);
}

void MaskEditor::blankRange(int start, int end) {
  for (int p = start; p < end && p < length(); ++p) {
    if (!mask_.isLiteral(p)) text_[p] = mask_.blank();
  }
}

MaskEditor::Typed MaskEditor::type(std::string_view ch) {
  if (wideSelection()) {
    // The range is cleared before the character is judged, so a refused one still leaves it blank.
    blankRange(selStart_, selEnd_);
    fitCaret(selStart_);
  }
  const int pos = selStart_;
  if (const auto accepted = mask_.accept(pos, ch)) {
    write(pos, *accepted);
    const int after = pos + static_cast<int>(accepted->size());
    fitCaret(after);
    // Remembers that the caret jumped a literal. With a dot at 2, a digit accepted at 1 gives
    // after = 2 and a caret at 3, so a dot typed next only confirms the jump.
    skippedLiteral_ = selStart_ > after;
    return Typed::Accepted;
  }
  const bool confirmsJump = skippedLiteral_;
  skippedLiteral_ = false;
  if (ch.size() != 1) return Typed::Refused;
  if (confirmsJump && pos > 0 && mask_.isLiteral(pos - 1) && mask_.at(pos - 1).literal == ch[0]) {
    return Typed::Skipped;
  }
  // The typed literal ends the current part: go on after the next literal.
  for (int p = pos + 1; p < length(); ++p) {
    if (!mask_.isLiteral(p)) continue;
    // Only the nearest literal counts; a different one ends the search and the character is
    // refused.
    if (mask_.at(p).literal != ch[0]) break;
    fitCaret(p + 1);
    return Typed::Skipped;
  }
  return Typed::Refused;
}

void MaskEditor::moveLeft(bool extend) {
  skippedLiteral_ = false;
  if (extend) {
    if (wideSelection() && towardEnd_) {
      // Shrinks from the right edge but keeps at least one byte, which the loop below rounds up to
      // a whole character.
      selEnd_ = std::max(previousEditable(selEnd_), selStart_ + 1);
      while (selEnd_ < length() && !isUnitStart(selEnd_)) ++selEnd_;
    } else {
      const int p = previousEditable(selStart_);
      if (p >= 0) selStart_ = p;
      towardEnd_ = false;
    }
    return;
  }
  const int from = wideSelection() ? anchor() : selStart_;
  const int p = previousEditable(from);
  fitCaret(p >= 0 ? p : from);
}

void MaskEditor::moveRight(bool extend) {
  skippedLiteral_ = false;
  if (extend) {
    if (wideSelection() && !towardEnd_) {
      selStart_ = std::min(nextEditable(unitEnd(selStart_)), selEnd_ - 1);
      while (selStart_ > 0 && !isUnitStart(selStart_)) --selStart_;
    } else {
      selEnd_ = unitEnd(selEnd_);
      towardEnd_ = true;
    }
    return;
  }
  if (wideSelection()) {
    fitCaret(anchor());
    return;
  }
  const int p = nextEditable(unitEnd(selStart_));
  // With nothing editable to the right the caret stays put instead of moving to length().
  fitCaret(p < length() ? p : selStart_);
}

void MaskEditor::home(bool extend) {
  skippedLiteral_ = false;
  if (extend) {
    selStart_ = 0;
    towardEnd_ = false;
    return;
  }
  fitCaret(0);
}

void MaskEditor::end(bool extend) {
  skippedLiteral_ = false;
  if (extend) {
    selEnd_ = length();
    towardEnd_ = true;
    return;
  }
  const int last = previousEditable(length());
  fitCaret(last >= 0 ? last : length());
}

void MaskEditor::deleteForward() {
  skippedLiteral_ = false;
  blankRange(selStart_, selEnd_);
  fitCaret(selStart_);
}

void MaskEditor::deleteBackward() {
  skippedLiteral_ = false;
  if (wideSelection()) {
    deleteForward();
    return;
  }
  // Literals in between are stepped over: with one at 2 and the caret at 3, position 1 is blanked
  // and takes the caret.
  const int p = previousEditable(selStart_);
  if (p < 0) return;
  blankRange(p, unitEnd(p));
  fitCaret(p);
}

std::string MaskEditor::selectedText() const {
  return text_.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selEnd_ - selStart_));
}

void MaskEditor::paste(std::string_view text) {
  skippedLiteral_ = false;
  // Even the single character under the caret is blanked, so an empty paste still clears it.
  blankRange(selStart_, selEnd_);
  int pos = selStart_;
  for (std::string_view ch : splitCharacters(text)) {
    if (pos >= length()) break;
    // Literal positions are kept; one the text brings itself is used up.
    bool broughtLiteral = false;
    // With a dot at 2 and digits accepted elsewhere, both "1234" and "12.34" fill positions 0, 1,
    // 3 and 4.
    while (pos < length() && mask_.isLiteral(pos) && !broughtLiteral) {
      broughtLiteral = ch.size() == 1 && ch[0] == mask_.at(pos).literal;
      ++pos;
    }
    if (broughtLiteral) continue;
    if (pos >= length()) break;
    if (const auto accepted = mask_.accept(pos, ch)) {
      write(pos, *accepted);
      pos += static_cast<int>(accepted->size());
    } else {
      // A refused character still uses up one position, so the later ones keep their places.
      write(pos, std::string(1, mask_.blank()));
      ++pos;
    }
  }
  fitCaret(pos);
}
