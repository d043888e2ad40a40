// The sender windows' shared parts.
#include "sms/SenderParts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/edit/PasswordEcho.h"
#include "platform/CodePage.h"
#include "sms/SmsMemoFile.h"
#include "sms/ByteLimit.h"

namespace sms {

// Builds the widgets of a sender window and carries text between them and CP949 bytes.
// layOutSender creates the message box, and the palette, the text helpers and the file commands
// then work on that same box through its pointer. Text leaves through memoLines, either to a file
// or through memoText with CR LF, and comes back through setMemo. Parent widgets own what is
// created here. The lambdas keep plain pointers, and progressOn also a reference to its caller's
// flag.
const char* const kSymbols[44] = {"♤", "♠", "♡", "♥", "♧", "♣",  "☏", "☎",  "☆",  "★",  "○",
                                  "●", "◇", "◆", "□", "■", "△",  "▲", "▽",  "▼",  "◁",  "◀",
                                  "▷", "▶", "♬", "♪", "↔", "※",  "→", "←",  "↑",  "↓",  "∴",
                                  "∵", "☞", "☜", "◎", "♨", "￦", "†", "《", "》", "『", "』"};

QPushButton* commandButton(const QString& caption, const QString& hint, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  // Inside a QDialog push buttons are auto-default unless told otherwise, and Enter would press
  // one.
  button->setAutoDefault(false);
  button->setToolTip(hint);
  return button;
}

QWidget* makeSymbolPalette(QPlainTextEdit* memo, QWidget* parent) {
  auto* palette = new QWidget(parent);
  auto* grid = new QGridLayout(palette);
  grid->setSpacing(1);
  grid->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 44; ++i) {
    auto* button = new QToolButton(palette);
    const QString symbol = QString::fromUtf8(kSymbols[i]);
    button->setText(symbol);
    button->setAutoRaise(true);
    // Without focus of its own a button leaves the keyboard in the message box, so typing goes on
    // after a click.
    button->setFocusPolicy(Qt::NoFocus);
    // The message box is the connection's context object, so the connection ends when the box is
    // destroyed.
    QObject::connect(button, &QToolButton::clicked, memo, [memo, symbol] {
      // The cursor goes to the end first because insertPlainText would otherwise replace a
      // selection or insert in mid-text.
      memo->moveCursor(QTextCursor::End);
      memo->insertPlainText(symbol);
    });
    // Four rows of eleven: symbol 25 lands in row 2, column 3, both counted from 0.
    grid->addWidget(button, i / 11, i % 11);
  }
  return palette;
}

// The window must not have a layout yet, as the one made here installs itself. The returned
// pointers stay owned by the window and are valid only as long as it lives.
MessageArea layOutSender(QWidget* window, std::initializer_list<QPushButton*> commands,
                         QWidget* accountPanel, QLayout* data, const QString& length,
                         const QString& counter) {
  auto* bar = new QHBoxLayout;
  for (QPushButton* b : commands) bar->addWidget(b);
  MessageArea area;
  area.memo = new QPlainTextEdit(window);
  area.length = new QLabel(length, window);
  area.counter = new QLabel(counter, window);
  area.progress = new QProgressBar(window);
  area.progress->setTextVisible(false);
  auto* layout = new QVBoxLayout(window);
  layout->addLayout(bar);
  layout->addWidget(accountPanel);
  layout->addLayout(data);
  layout->addWidget(area.memo);
  layout->addWidget(area.length);
  layout->addWidget(makeSymbolPalette(area.memo, window));
  layout->addWidget(area.counter);
  layout->addWidget(area.progress);
  return area;
}

AccountPanel makeAccountPanel(QWidget* window, QWidget* firstRow) {
  AccountPanel a;
  a.panel = new QWidget(window);
  auto* form = new QFormLayout(a.panel);
  if (firstRow) form->addRow(firstRow);
  a.id = new QLineEdit(a.panel);
  a.password = new QLineEdit(a.panel);
  makeAccountBox(a.id, false);
  makeAccountBox(a.password, true);
  form->addRow(QStringLiteral("회원 I D :"), a.id);
  form->addRow(QStringLiteral("비밀번호   :"), a.password);
  return a;
}

std::string memoLines(const QPlainTextEdit* memo) {
  return cp949::fromQStringLossy(memo->toPlainText());
}

// CP949 is scanned bytewise because no second byte of a character can equal LF. Three bytes "a",
// LF, "b" come out as four.
std::string memoText(const QPlainTextEdit* memo) {
  std::string out;
  for (char c : memoLines(memo)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void setMemo(QPlainTextEdit* memo, const std::string& bytes) {
  memo->setPlainText(cp949::toQString(bytes));
}

void loadMessageCommand(QPlainTextEdit* memo, const std::filesystem::path& folder) {
  const QString name = QFileDialog::getOpenFileName(
      memo->window(), QStringLiteral("메세지불러오기"), QString::fromStdString(folder.string()),
      QStringLiteral("Text  (*.txt)"));
  // An empty name means the dialog was cancelled; the message box then keeps its text, as it does
  // after a failed read.
  if (name.isEmpty()) return;
  if (auto text = loadMessageFileTold(name.toStdString())) setMemo(memo, *text);
}

void saveMessageCommand(const QPlainTextEdit* memo, const std::filesystem::path& folder) {
  QFileDialog dialog(memo->window(), QStringLiteral("메세지저장하기"),
                     QString::fromStdString(folder.string()), QStringLiteral("TEXT (*.txt)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // The overwrite question is ours (with its beep), after the extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  saveMessageFileAsked(dialog.selectedFiles().first().toStdString(), memoLines(memo));
}

void colourAccountBoxes(QLineEdit* id, QLineEdit* password, bool loggedIn) {
  for (QLineEdit* box : {id, password}) {
    // Starting from the style's standard palette, not the box's current one, is what removes the
    // blue again after logging out.
    QPalette palette = box->style() ? box->style()->standardPalette() : box->palette();
    // 16765348 as the office knows it: light blue (0xFFD1A4 read as BGR).
    if (loggedIn) palette.setColor(QPalette::Base, QColor(0xA4, 0xD1, 0xFF));
    box->setPalette(palette);
  }
}

// Two limits apply: setMaxLength counts characters, while limitBytes counts bytes, and a Hangul
// syllable takes two bytes in CP949.
void makeAccountBox(QLineEdit* box, bool password) {
  box->setMaxLength(15);
  limitBytes(box, 15);
  if (password) maskWithAsterisks(box);
  // textEdited fires only for the user's edits, so the setText below does not call this handler
  // again.
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    const QString lower = text.toLower();
    if (lower == text) return;
    // setText moves the cursor to the end, so its place is kept and put back; otherwise a capital
    // typed in mid-word would throw the cursor out of it.
    const int at = box->cursorPosition();
    box->setText(lower);
    box->setCursorPosition(at);
  });
}

// Both the bar and the flag must outlive the returned function, which holds them by pointer and by
// reference.
BuildProgress progressOn(QProgressBar* bar, const bool& stop) {
  return [bar, &stop](uint32_t n, uint32_t total) {
    // The maximum is set before the value because QProgressBar ignores a value outside its range.
    bar->setMaximum(int(total));
    bar->setValue(int(n));
    // Events handled here can run other slots, including the one that sets the flag, so the flag
    // is read only afterwards.
    QCoreApplication::processEvents();
    return !stop;
  };
}

bool swallowedMessageKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  // Qt reports the main key as Key_Return and the keypad's as Key_Enter. The separators are
  // compared by the text typed, so the keyboard layout does not matter.
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
         key->text() == QStringLiteral(";") || key->text() == QStringLiteral("=");
}

std::string editBytes(const QLineEdit* edit) {
  std::string bytes = cp949::fromQStringLossy(edit->text());
  // An edit without a ByteLimit validator gives its bytes uncut.
  if (const auto* limit = dynamic_cast<const ByteLimit*>(edit->validator()))
    return cp949::leftBytes(bytes, size_t(limit->bytes()));
  return bytes;
}

}  // namespace sms
