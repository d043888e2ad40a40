// The parts both sender windows share: the symbol palette, the message
// box's texts, the message file commands and the account boxes' look.
#pragma once

#include <QString>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "sms/RecipientList.h"

class QEvent;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace sms {

// A command button that Enter in an edit never presses.
QPushButton* commandButton(const QString& caption, const QString& hint, QWidget* parent);

// The lower half both windows share: the message box, its length, the
// symbol palette, the recipient counter and the progress bar.
struct MessageArea {
  QPlainTextEdit* memo;
  QLabel* length;
  QLabel* counter;
  QProgressBar* progress;
};
// Lays out the command bar of `commands`, the account panel, the data rows
// and the message area in `window`.
MessageArea layOutSender(QWidget* window, std::initializer_list<QPushButton*> commands,
                         QWidget* accountPanel, QLayout* data, const QString& length,
                         const QString& counter);

// The account panel: the member id and password boxes, below `firstRow`
// when one is given (the panel takes it).
struct AccountPanel {
  QWidget* panel;
  QLineEdit* id;
  QLineEdit* password;
};
AccountPanel makeAccountPanel(QWidget* window, QWidget* firstRow = nullptr);

// The 44 symbols, in the palette's order.
extern const char* const kSymbols[44];

// A grid of the 44 symbol buttons; each appends its character to `memo`.
QWidget* makeSymbolPalette(QPlainTextEdit* memo, QWidget* parent);

// The message box's lines, LF-separated, as CP949 bytes.
std::string memoLines(const QPlainTextEdit* memo);
// The message box's text as the services take it: lines joined by CR LF.
std::string memoText(const QPlainTextEdit* memo);
// Fills the message box from CP949 bytes.
void setMemo(QPlainTextEdit* memo, const std::string& bytes);

// "메세지불러오기" and "메세지저장하기": the file dialogs in `folder`, then
// the file commands of SmsMemoFile.h.
void loadMessageCommand(QPlainTextEdit* memo, const std::filesystem::path& folder);
void saveMessageCommand(const QPlainTextEdit* memo, const std::filesystem::path& folder);

// The account boxes while logged in (light blue) or out (normal).
void colourAccountBoxes(QLineEdit* id, QLineEdit* password, bool loggedIn);
// An account box: lower-case, at most 15 bytes.
void makeAccountBox(QLineEdit* box, bool password);

// A list build's progress on `bar`, keeping the window responsive; the
// build stops once `stop` is true (the window is closing).
BuildProgress progressOn(QProgressBar* bar, const bool& stop);

// True for a key press the message boxes of the TCP sender and the
// messenger window swallow: Enter, ";" and "=" (the services' separators).
bool swallowedMessageKey(const QEvent* event);

// The CP949 bytes of an edit's text, cut to its byte limit (ByteLimit.h).
std::string editBytes(const QLineEdit* edit);

}  // namespace sms
