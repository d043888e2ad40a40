// Overwrite editing of a masked field: the edit text and the caret that always
// selects the one position (or double-byte character) the next keystroke
// replaces. The edit control drives it from its key, mouse and clipboard events;
// tests drive it directly.
//
// Positions and selections count CP949 bytes of the edit text and always fall on
// character boundaries. The edit text always has the mask's edit length.
#pragma once

#include <string>
#include <string_view>

#include "common/edit/xEditLib.h"

class MaskEditor {
 public:
  explicit MaskEditor(EditMask mask = EditMask());

  const EditMask& mask() const { return mask_; }
  const std::string& editText() const { return text_; }
  int selStart() const { return selStart_; }
  int selEnd() const { return selEnd_; }

  // Replaces the edit text (cut or padded with blanks to the edit length) and
  // fits the caret again at its position.
  void setEditText(std::string text);
  // Selects the one position at or after `pos` that can be edited; at the end
  // of the mask nothing is selected.
  void fitCaret(int pos);
  // A selection made outside the keys (mouse drag, platform keys). An empty one
  // selects the one position under it; a wider one stays, and later keys start
  // from its end when `towardEnd`, else from its start.
  void select(int start, int end, bool towardEnd);

  enum class Typed { Accepted, Skipped, Refused };
  // One typed character (one or two bytes). Refused means beep, nothing changed.
  Typed type(std::string_view ch);

  void moveLeft(bool extend);
  void moveRight(bool extend);
  void home(bool extend);
  void end(bool extend);
  // Delete key: blanks the selection (or the caret's position).
  void deleteForward();
  // Backspace: blanks the previous editable position (or a wider selection).
  void deleteBackward();
  // The selected part of the edit text, as copied to the clipboard.
  std::string selectedText() const;
  // Blanks the selection and lays `text` in from it; literals missing in `text`
  // are kept, refused characters become blanks, input stops at the mask's end.
  void paste(std::string_view text);

 private:
  int length() const { return mask_.editLength(); }
  int unitEnd(int pos) const;  // end of the character starting at pos
  bool isUnitStart(int pos) const;
  int nextEditable(int pos) const;      // first editable position >= pos, or length
  int previousEditable(int pos) const;  // last editable position < pos, or -1
  bool wideSelection() const;
  // Replaces bytes at pos, blanking the orphaned half of a character it cut into.
  void write(int pos, std::string_view bytes);
  void blankRange(int start, int end);
  int anchor() const { return towardEnd_ ? selEnd_ : selStart_; }

  EditMask mask_;
  std::string text_;
  int selStart_ = 0;
  int selEnd_ = 0;
  bool towardEnd_ = false;
  // The last accepted keystroke moved the caret over literals: typing that
  // literal next ("2024" then ".") only confirms the jump.
  bool skippedLiteral_ = false;
};
