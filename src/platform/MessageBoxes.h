// Every question or notice a window puts to the operator goes through this
// one layer, so tests can answer from a script and see what was asked.
//
// The default presenter shows Qt message boxes with the office's captions:
//   information: caption "정보", button "확인";
//   yes/no:      caption "확인", buttons "예 (&Y)" and "아니오 (&N)";
//   confirm:     caption "확인", buttons "예" and "아니오" (deletions in cards and books);
//   plain:       caption the application title, button "확인" (text-message windows);
// all staying on top, every button labelled in Korean. Esc on a yes/no question answers No.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

enum class MessageKind { Info, YesNo, Confirm, Plain, Warning };

// What the operator sees and chooses. Implementations answer true for OK/Yes.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual bool present(MessageKind kind, const QString& caption, const QString& text) = 0;
};

// Replaces the presenter (tests install a scripted one); returns the old one.
std::unique_ptr<MessagePresenter> setMessagePresenter(std::unique_ptr<MessagePresenter> presenter);
MessagePresenter& messagePresenter();

// The program's title, the caption of plain boxes. It is kept here, not as
// Qt's application display name, which the desktop would append to every
// window title.
void setApplicationTitle(const QString& text);
const QString& applicationTitle();

// The value as the information box shows it: integers in decimal, floating
// numbers in shortest form, dates as YYYY.MM.DD, truth values as True/False,
// an empty text as "[변수값 미지정]".
QString infoText(const QVariant& value);

// Information box "정보"; answers the modal result (1 = OK).
int ShowInfo(const QVariant& value);
// Yes/no box "확인"; true for Yes.
bool AskYesNo(const QString& question);
// The standard confirmation dialog; true for Yes.
bool ConfirmYesNo(const QString& question);
// A plain message box with a "확인" button under the application title.
void ShowPlain(const QString& text);
// A warning (errors that end a step), caption "정보".
void ShowError(const QString& text);
