// Answers the operator's message boxes from a script during a test and
// records what was shown. Installed for the object's life.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "platform/MessageBoxes.h"

struct ShownMessage {
  MessageKind kind;
  QString caption;
  QString text;
};

class ScriptedMessageBoxes {
 public:
  ScriptedMessageBoxes();
  ~ScriptedMessageBoxes();

  // Answers for the next questions (yes/no, confirm), in order; when the
  // script runs out, questions are answered No.
  void answer(bool yes) { answers_->push_back(yes); }
  const std::vector<ShownMessage>& shown() const { return *shown_; }
  // Texts of all boxes shown, in order.
  QStringList texts() const;

 private:
  std::shared_ptr<std::deque<bool>> answers_;
  std::shared_ptr<std::vector<ShownMessage>> shown_;
  std::unique_ptr<MessagePresenter> previous_;
};
