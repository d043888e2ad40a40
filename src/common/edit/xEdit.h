// TxEdit: the single-line input field of nearly every window, with keyboard
// navigation between fields, input masks and a number display format.
//
// Its mode follows from TextFormat:
//   empty                  plain field;
//   containing ",999"      number mode: typed freely, re-formatted with
//                          NumberMaskFormat when the focus leaves;
//   anything else          mask mode (see EditMask in xEditLib.h): overwrite
//                          editing, the caret always selects one position,
//                          literals are skipped, Esc restores the text the field
//                          had when the focus arrived.
// A masked field entered by Tab or Shift+Tab selects its whole value (or the
// entry selection), so that typing replaces it; a click selects the one
// position under the caret.
// Number mode holds as many digits as its format: a digit beyond is refused
// as it is typed, and the value shown with separators is never cut.
// In every mode Enter (on key release, KeyEnter) moves the focus to the next
// control and Up/Down (KeyArrow) to the previous/next one; window event filters
// see the keys first. Text the Korean code page cannot hold is refused with a
// message and leaves the field unchanged. Lengths count CP949 bytes (a Hangul
// syllable takes two).
#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

#include "common/edit/MaskEditor.h"

class TxEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TxEdit(QWidget* parent = nullptr);

  bool KeyEnter() const { return keyEnter_; }
  void SetKeyEnter(bool on) { keyEnter_ = on; }
  bool KeyArrow() const { return keyArrow_; }
  void SetKeyArrow(bool on) { keyArrow_ = on; }

  const std::string& TextFormat() const { return format_; }
  // Keeps the current value, laid into the new format.
  void SetTextFormat(std::string_view format);

  // The value as CP949 bytes. Plain and number mode: the text as shown. Mask
  // mode: the edit text without literal positions and trailing blanks, laid
  // into the mask again when it saves literals (so an empty "9999.99.99" field
  // reads "    .  .  ").
  std::string Text() const;
  void SetText(std::string_view value);
  // The value to store in a table. Mask mode: empty for a blank field; else
  // the value last assigned, byte for byte, while the operator has not
  // changed what it shows, or what he typed in the stored form
  // (EditMask::storedValueOf). Plain and number mode: Text().
  std::string StoredText() const;
  // Sets the value from Unicode; text without a CP949 form is refused with a
  // message and the field keeps its value.
  void setText(const QString& value);
  void Clear() { SetText({}); }

  // In CP949 bytes; 0 means no limit. In mask mode always the mask's edit
  // length, whatever is assigned; in number mode the format's digits bound
  // the value instead.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int bytes);

  // Mask mode: `length` bytes from `start` are selected whenever the focus
  // arrives other than by a click, instead of the first editable position
  // (typing then replaces that part). A length of 0 restores the default.
  void SetEntrySelection(int start, int length);

  // Never narrower than the widest value its length, mask or number format
  // holds for typical data (TypicalWidth.h).
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  enum class Mode { Plain, Number, Mask };
  Mode mode() const { return mode_; }

  int typicalWidth() const;
  bool handleNavigationKey(QKeyEvent* e);
  void maskKeyPress(QKeyEvent* e);
  void typeText(const QString& typed);
  void maskCut();
  void maskPaste();
  void maskDelete();
  // Shows the edit text of the mask editor; the caret's selection only while the field has
  // the focus or is being entered (`entering`), else the value from its start.
  void render(bool entering = false);
  // Takes the widget's selection (mouse, platform keys) into the mask editor.
  void takeSelection();
  // Validates a modified mask-mode field; on failure keeps the focus here,
  // puts the caret on the bad position and tells the operator.
  bool validateEdit();
  // Plain and number mode: refuses an edit that the code page cannot hold or
  // that exceeds MaxLength.
  void checkEdited(const QString& text);
  bool fits(const QString& text) const;

  Mode mode_ = Mode::Plain;
  std::string format_;
  MaskEditor editor_;
  int maxLength_ = 0;
  int entryStart_ = 0;
  int entryLength_ = 0;
  bool keyEnter_ = true;
  bool keyArrow_ = true;
  bool modified_ = false;   // mask mode: changed since the focus arrived
  bool returning_ = false;  // focus comes back after a failed validation
  bool validating_ = false;
  bool rendering_ = false;
  bool enterPressed_ = false;  // the Enter press reached this field and passed
  std::string entryText_;      // mask-mode edit text when the focus arrived
  std::string assigned_;       // mask mode: the value last assigned
  std::string assignedEdit_;   // and the edit text it showed
  int digits_ = 0;             // number mode: the digits the format holds
  // Plain/number mode: the last shown text that fitted the field; a typed
  // character that does not fit brings it back.
  QString fitting_;
};

// Letters typed into `edit` appear in capitals (the upper-case code and
// number fields).
void SetUpperCaseInput(TxEdit* edit);
