// TxEdit: navigation keys, mask-mode overwrite editing and number formatting.
#include "common/edit/xEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "common/edit/FieldLeave.h"
#include "common/TypicalWidth.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Runs a line edit in three modes chosen from the format string: plain, number and mask. In mask
// mode the MaskEditor owns the text and the caret in CP949 bytes, while the widget is a display:
// keys, clipboard, input method and menu change the editor, then render() shows it and
// takeSelection() carries widget selections back. In the other modes the platform edit does the
// typing, and checkEdited() puts back the last fitting text when a change is too long or cannot be
// encoded. Focus events frame an edit: arrival records the text Esc restores, and leaving
// validates a mask or reformats a number.
const char* const kInvalidInput = "Invalid input value.  Use escape key to abandon changes";

// The pattern may stand anywhere: "999,999,999" selects number mode, while "9999.99" has no ",999"
// and becomes a mask.
bool isNumberFormat(std::string_view format) {
  return format.find(",999") != std::string_view::npos;
}

}  // namespace

TxEdit::TxEdit(QWidget* parent) : QLineEdit(parent) {
  installLeaveBeforeSave();
  QFont f(QStringLiteral("굴림체"), 10);
  f.setStyleHint(QFont::TypeWriter);
  setFont(f);
  QPalette pal = palette();
  pal.setColor(QPalette::Text, pal.color(QPalette::WindowText));
  setPalette(pal);
  resize(62, sizeHint().height());
  // textEdited reports user edits and not setText(), so values assigned by the program do not pass
  // through checkEdited().
  connect(this, &QLineEdit::textEdited, this, &TxEdit::checkEdited);
  // A selection made through the platform edit (selectAll() after entering
  // a field, Tab) is what the next keystroke replaces, as shown; a mouse
  // drag is taken when the button is released.
  connect(this, &QLineEdit::selectionChanged, this, [this] {
    if (mode_ == Mode::Mask && !rendering_ && hasSelectedText() &&
        QApplication::mouseButtons() == Qt::NoButton)
      takeSelection();
  });
  connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) {
    if (mode_ == Mode::Mask && !rendering_ && shown != cp949::toQString(editor_.editText())) {
      render();  // a platform path changed the text behind the mask's back
    } else if (mode_ != Mode::Mask && fits(shown)) {
      // The platform tells of a refused change once more after it was
      // undone (with the refused text): only a fitting text is kept.
      fitting_ = shown;
    }
  });
}

// The old value must be read first, because Text() depends on the mode and the editor that are
// replaced below. For example, "20240131" from a plain field shows as "2024.01.31" under the
// format "9999.99.99;0;_".
void TxEdit::SetTextFormat(std::string_view format) {
  const std::string old = Text();
  const int caret = editor_.selStart();
  format_ = std::string(format);
  if (format_.empty()) {
    mode_ = Mode::Plain;
  } else if (isNumberFormat(format_)) {
    mode_ = Mode::Number;
  } else {
    mode_ = Mode::Mask;
  }
  editor_ = MaskEditor(mode_ == Mode::Mask ? EditMask(format_) : EditMask());
  // A format change drops an earlier length limit, so a plain field needs SetMaxLength() after
  // SetTextFormat(), not before.
  maxLength_ = mode_ == Mode::Mask ? editor_.mask().editLength() : 0;
  // Both digit symbols count and separators do not: "999,999,999" gives 9.
  digits_ = mode_ == Mode::Number ? int(std::count_if(format_.begin(), format_.end(),
                                                      [](char c) { return c == '9' || c == '0'; }))
                                  : 0;
  // The platform limit is lifted before the value is laid in again; a small limit left from plain
  // mode would cut the formatted text.
  QLineEdit::setMaxLength(32767);
  // A drop would insert text straight into the widget, past the mask's overwrite rules.
  setAcceptDrops(mode_ != Mode::Mask);
  updateGeometry();
  SetText(old);
  if (mode_ == Mode::Mask && hasFocus()) {
    editor_.fitCaret(caret);
    render();
  }
}

int TxEdit::typicalWidth() const {
  switch (mode_) {
    case Mode::Mask:
      return typicalEditWidth(ValueKind::Text, int(format_.size()), fontMetrics());
    case Mode::Number:
      return typicalEditWidth(ValueKind::Amount, digits_, fontMetrics());
    case Mode::Plain:
      break;
  }
  // Zero means no wish of its own: the size hints take the larger of this and the platform's
  // width.
  if (maxLength_ <= 0 || maxLength_ > kWholeTextBytes) return 0;
  return typicalEditWidth(ValueKind::Text, maxLength_, fontMetrics());
}

QSize TxEdit::minimumSizeHint() const {
  QSize size = QLineEdit::minimumSizeHint();
  size.setWidth(std::max(size.width(), typicalWidth()));
  return size;
}

QSize TxEdit::sizeHint() const {
  QSize size = QLineEdit::sizeHint();
  size.setWidth(std::max(size.width(), typicalWidth()));
  return size;
}

void TxEdit::SetMaxLength(int bytes) {
  if (mode_ != Mode::Plain) {
    // A number field keeps its format's digits; only a plain one takes a length.
    if (mode_ == Mode::Number) maxLength_ = std::max(bytes, 0);
    return;
  }
  maxLength_ = std::max(bytes, 0);
  // The platform counts UTF-16 units, not bytes, so this is a coarse limit. With a limit of 4,
  // three Hangul syllables pass here but take 6 bytes, and fits() refuses them.
  QLineEdit::setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
  updateGeometry();
}

std::string TxEdit::Text() const {
  if (mode_ == Mode::Mask) return editor_.mask().valueOf(editor_.editText());
  return cp949::fromQStringLossy(QLineEdit::text());
}

std::string TxEdit::StoredText() const {
  if (mode_ != Mode::Mask) return Text();
  std::string stored = editor_.mask().storedValueOf(editor_.editText());
  // Laying a value into the mask can pad or cut it, so reading it back could differ from what was
  // assigned. While the display equals the one that value produced, the original bytes are
  // returned, also when the operator has typed the same text again.
  if (!stored.empty() && editor_.editText() == assignedEdit_) return assigned_;
  return stored;
}

void TxEdit::SetText(std::string_view value) {
  switch (mode_) {
    case Mode::Plain:
      QLineEdit::setText(cp949::toQString(value));
      break;
    case Mode::Number:
      QLineEdit::setText(cp949::toQString(NumberMaskFormat(value, format_)));
      break;
    case Mode::Mask: {
      const std::string edit = editor_.mask().editTextFor(value);
      // Both are recorded even when the display does not change, because two different values can
      // show the same edit text and StoredText() must return the latest one.
      assigned_ = std::string(value);
      assignedEdit_ = edit;
      if (edit != editor_.editText()) {
        editor_.setEditText(edit);
        // Neither modified_ nor entryText_ is touched, so assigning a value during an edit does
        // not count as the operator's change and does not alter what Esc restores.
        render();
      } else if (QLineEdit::text().isEmpty() && !edit.empty()) {
        // The editor may already hold the text while the widget is still empty, as when a blank
        // value meets a new mask; without this the literals would not appear.
        render();
      }
      break;
    }
  }
}

void TxEdit::setText(const QString& value) {
  std::string bytes;
  // The conversion is checked before anything is assigned, which is what keeps the old value on
  // failure.
  if (!cp949::fromQString(value, &bytes)) {
    ShowError(cp949::unencodableMessage());
    return;
  }
  SetText(bytes);
}

void TxEdit::render(bool entering) {
  // Setting text and selection emits signals whose handlers call render() and takeSelection(); the
  // flag stops them from re-entering.
  rendering_ = true;
  const std::string& edit = editor_.editText();
  const QString shown = cp949::toQString(edit);
  // Setting equal text again would still move the cursor and clear the undo history, so it is
  // skipped.
  if (QLineEdit::text() != shown) QLineEdit::setText(shown);
  // Turns a byte offset into a widget index by measuring the converted prefix. In "가1" byte offset
  // 2 is index 1, since the syllable takes two bytes but one UTF-16 unit.
  auto index = [&edit](int bytes) {
    return static_cast<int>(cp949::toQString(std::string_view(edit).substr(0, bytes)).size());
  };
  const int start = index(editor_.selStart());
  const int end = index(editor_.selEnd());
  if (!hasFocus() && !entering) {
    deselect();
    setCursorPosition(0);
  } else if (end > start) {
    setSelection(start, end - start);
  } else {
    setCursorPosition(start);
  }
  rendering_ = false;
}

void TxEdit::takeSelection() {
  const QString shown = QLineEdit::text();
  // The reverse of the conversion in render(): index 1 in "가1" becomes byte offset 2.
  auto bytes = [&shown](int index) {
    return static_cast<int>(cp949::fromQStringLossy(shown.left(index)).size());
  };
  if (hasSelectedText()) {
    const int start = selectionStart();
    const int end = selectionEnd();
    // A cursor at the right end of the selection means it was made rightwards, so later keys
    // continue from that end.
    editor_.select(bytes(start), bytes(end), cursorPosition() >= end);
  } else {
    const int at = bytes(cursorPosition());
    editor_.select(at, at, false);
  }
  // The editor may widen an empty selection to one position, so the result has to be shown again.
  render();
}

bool TxEdit::handleNavigationKey(QKeyEvent* e) {
  const bool plainKey = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Shift is not excluded, so Shift+Up and Shift+Down move between fields too.
  if (keyArrow_ && plainKey && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    focusNextPrevChild(e->key() == Qt::Key_Down);
    e->accept();
    return true;
  }
  return false;
}

bool TxEdit::event(QEvent* e) {
  // Accepting the override makes Qt send Esc here as an ordinary key press, which maskKeyPress()
  // handles. That clears modified_, so a second Esc goes to the window's shortcut.
  if (e->type() == QEvent::ShortcutOverride && mode_ == Mode::Mask && modified_) {
    if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      e->accept();  // Esc resets the field instead of closing the window
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TxEdit::keyPressEvent(QKeyEvent* e) {
  if (handleNavigationKey(e)) return;
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter) {
    // Validation runs on the press and the move waits for the release. The flag links the two: a
    // release whose press went to another window, such as a message box closed with Enter, finds
    // it false and does not move the focus.
    enterPressed_ = mode_ != Mode::Mask || validateEdit();
    QLineEdit::keyPressEvent(e);  // returnPressed / editingFinished for listeners
    if (keyEnter_) e->accept();   // not the window's default button
    return;
  }
  if (mode_ == Mode::Mask) {
    maskKeyPress(e);
  } else {
    QLineEdit::keyPressEvent(e);
  }
}

void TxEdit::keyReleaseEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  QLineEdit::keyReleaseEvent(e);
  if (enter && keyEnter_ && !e->isAutoRepeat()) {
    const bool move = enterPressed_;
    enterPressed_ = false;
    e->accept();
    if (move) focusNextPrevChild(true);
  }
}

void TxEdit::maskKeyPress(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (e->matches(QKeySequence::Copy)) {
    // Copied from the editor, not the widget, and allowed in a read-only field as well.
    QApplication::clipboard()->setText(cp949::toQString(editor_.selectedText()));
    return;
  }
  if (e->matches(QKeySequence::Cut)) return maskCut();
  if (e->matches(QKeySequence::Paste)) return maskPaste();
  switch (e->key()) {
    case Qt::Key_Escape:
      if (modified_) {
        editor_.setEditText(entryText_);
        editor_.fitCaret(0);
        modified_ = false;
        render();
        e->accept();
      } else {
        // Left unaccepted so that the parent can act on Esc when there is nothing to restore.
        e->ignore();
      }
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!ctrl) {
        if (e->key() == Qt::Key_Left) {
          editor_.moveLeft(shift);
        } else {
          editor_.moveRight(shift);
        }
        render();
        return;
      }
      break;
    case Qt::Key_Home:
      editor_.home(shift);
      render();
      return;
    case Qt::Key_End:
      editor_.end(shift);
      render();
      return;
    case Qt::Key_Delete:
      maskDelete();
      return;
    case Qt::Key_Backspace:
      if (!isReadOnly()) {
        editor_.deleteBackward();
        modified_ = true;
        render();
      }
      return;
    default:
      break;
  }
  const QString typed = e->text();
  if (!ctrl && !typed.isEmpty() && typed.at(0).isPrint()) {
    typeText(typed);
    return;
  }
  // Keys the platform edit knows (Ctrl+arrows, select all ...): its caret
  // movement, never its text changes; then the caret fits one position again.
  QLineEdit::keyPressEvent(e);
  // The editor's text is put back before the selection is read, since takeSelection() counts bytes
  // in the text the widget shows.
  if (QLineEdit::text() != cp949::toQString(editor_.editText())) render();
  takeSelection();
}

void TxEdit::typeText(const QString& typed) {
  if (isReadOnly()) return;
  std::string bytes;
  // The input is converted as a whole, so one character without a CP949 form refuses all of it.
  // After that the characters stand alone: a refused one beeps and the following ones are still
  // tried.
  if (!cp949::fromQString(typed, &bytes)) {
    ShowError(cp949::unencodableMessage());
    return;
  }
  for (std::string_view ch : splitCharacters(bytes)) {
    switch (editor_.type(ch)) {
      case MaskEditor::Typed::Accepted:
        modified_ = true;
        break;
      case MaskEditor::Typed::Skipped:
        break;
      case MaskEditor::Typed::Refused:
        QApplication::beep();
        break;
    }
  }
  render();
}

void TxEdit::maskCut() {
  if (isReadOnly()) return;
  // The copy must come before the delete, which blanks the selected bytes.
  QApplication::clipboard()->setText(cp949::toQString(editor_.selectedText()));
  maskDelete();
}

void TxEdit::maskDelete() {
  if (isReadOnly()) return;
  editor_.deleteForward();
  modified_ = true;
  render();
}

void TxEdit::maskPaste() {
  if (isReadOnly()) return;
  std::string bytes;
  if (!cp949::fromQString(QApplication::clipboard()->text(), &bytes)) {
    ShowError(cp949::unencodableMessage());
    return;
  }
  editor_.paste(bytes);
  modified_ = true;
  render();
}

void TxEdit::inputMethodEvent(QInputMethodEvent* e) {
  if (mode_ != Mode::Mask) {
    QLineEdit::inputMethodEvent(e);
    return;
  }
  // Overwrite editing takes only finished characters; compositions are not shown.
  if (!e->commitString().isEmpty()) typeText(e->commitString());
  e->accept();
}

void TxEdit::contextMenuEvent(QContextMenuEvent* e) {
  if (mode_ != Mode::Mask) {
    QLineEdit::contextMenuEvent(e);
    return;
  }
  QMenu* menu = createStandardContextMenu();
  // The menu's edits go through the mask like the keys do.
  for (QAction* action : menu->actions()) {
    // Qt gives its standard actions these object names; unlike the captions, they do not change
    // with the language.
    const QString name = action->objectName();
    if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste") ||
        name == QLatin1String("edit-delete")) {
      // The platform's own slots must go first, or the action would also change the widget's text
      // directly.
      action->disconnect();
      if (name == QLatin1String("edit-cut"))
        connect(action, &QAction::triggered, this, &TxEdit::maskCut);
      if (name == QLatin1String("edit-paste"))
        connect(action, &QAction::triggered, this, &TxEdit::maskPaste);
      if (name == QLatin1String("edit-delete"))
        connect(action, &QAction::triggered, this, &TxEdit::maskDelete);
    } else if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
      // The platform's undo history holds widget texts that the mask editor does not know.
      action->setEnabled(false);
    }
  }
  menu->exec(e->globalPos());
  delete menu;
}

void TxEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (mode_ != Mode::Mask) return;
  // After a failed validation the focus returns to the same edit, so the entry text and modified_
  // stay: Esc still restores the text from before it, and the field is checked again on leaving.
  if (!returning_) {
    entryText_ = editor_.editText();
    modified_ = false;
  }
  returning_ = false;
  // On a click, the mouse release sets the caret through takeSelection().
  if (e->reason() != Qt::MouseFocusReason) {
    const int length = static_cast<int>(editor_.editText().size());
    const bool tabbed = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    if (entryLength_ > 0 && entryStart_ < length) {
      // The end is cut to the text: start 8 and length 5 in a text of 10 bytes select 8 to 10. A
      // start beyond the text falls through to the default selection.
      editor_.select(entryStart_, std::min(entryStart_ + entryLength_, length), false);
    } else if (tabbed) {
      editor_.select(0, length, false);  // typing replaces the whole value
    } else {
      editor_.fitCaret(0);
    }
    render(true);
  }
}

void TxEdit::SetEntrySelection(int start, int length) {
  entryStart_ = std::max(start, 0);
  entryLength_ = std::max(length, 0);
}

void TxEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Leaving for a menu or another application is not leaving the field.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  // The message box of validateEdit() takes the focus away itself; without this test that would
  // start a second validation.
  if (validating_) return;
  if (mode_ == Mode::Mask) {
    validateEdit();
  } else if (mode_ == Mode::Number) {
    // Reading the text and assigning it again passes it through NumberMaskFormat, which sets the
    // separators.
    SetText(Text());
  }
}

void TxEdit::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (mode_ == Mode::Mask) takeSelection();
}

bool TxEdit::validateEdit() {
  // An untouched field passes even if required positions are blank, so the operator can walk
  // through an empty form.
  if (!modified_) return true;
  const int bad = editor_.mask().firstInvalidPosition(editor_.editText());
  if (bad < 0) return true;
  // Both flags are set before setFocus() and ShowError(), because those calls cause the focus
  // events that read them.
  validating_ = true;
  returning_ = true;
  setFocus(Qt::OtherFocusReason);
  editor_.fitCaret(bad);
  render();
  QApplication::beep();
  ShowError(QString::fromLatin1(kInvalidInput));
  validating_ = false;
  return false;
}

// Number mode counts digits alone, so "1,234,567" uses 7 of them whatever its separators. Plain
// mode counts bytes: "가나" needs a limit of at least 4, or 0 for none.
bool TxEdit::fits(const QString& text) const {
  std::string bytes;
  if (!cp949::fromQString(text, &bytes)) return false;
  if (mode_ == Mode::Number)
    return int(std::count_if(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; })) <=
           digits_;
  return maxLength_ == 0 || static_cast<int>(bytes.size()) <= maxLength_;
}

void TxEdit::checkEdited(const QString& text) {
  if (mode_ == Mode::Mask || fits(text)) return;
  std::string bytes;
  const bool encodable = cp949::fromQString(text, &bytes);
  // A copy is needed, as setText() below emits textChanged, whose handler assigns fitting_.
  const QString before = fitting_;
  // Moves the caret back by the length the edit added. If "123" became "12a3" with the caret at 3,
  // it returns to 2, where the typing began.
  const int caret = std::max(0, cursorPosition() - int(text.size() - before.size()));
  QLineEdit::setText(before);
  setCursorPosition(std::min(caret, int(before.size())));
  if (encodable) {
    QApplication::beep();
  } else {
    ShowError(cp949::unencodableMessage());
  }
}

void SetUpperCaseInput(TxEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    // Assigning the capitals does not emit textEdited again, so the handler does not call itself.
    if (text != text.toUpper()) edit->setText(text.toUpper());
  });
}
