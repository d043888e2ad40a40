// Scripted message presenter for tests.
#include "ScriptedMessageBoxes.h"

#include <QStringList>

namespace {

// Records every box and answers questions through containers it shares with ScriptedMessageBoxes,
// so the test can add answers and read the record after ownership of the presenter has passed on.
class ScriptedPresenter : public MessagePresenter {
 public:
  ScriptedPresenter(std::shared_ptr<std::deque<bool>> answers,
                    std::shared_ptr<std::vector<ShownMessage>> shown)
      : answers_(std::move(answers)), shown_(std::move(shown)) {}

  bool present(MessageKind kind, const QString& caption, const QString& text) override {
    shown_->push_back({kind, caption, text});
    // Other kinds of box return true without using up an answer, so a notice between two questions
    // does not shift the script.
    if (kind != MessageKind::YesNo && kind != MessageKind::Confirm) return true;
    if (answers_->empty()) return false;
    bool yes = answers_->front();
    answers_->pop_front();
    return yes;
  }

 private:
  std::shared_ptr<std::deque<bool>> answers_;
  std::shared_ptr<std::vector<ShownMessage>> shown_;
};

}  // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes()
    : answers_(std::make_shared<std::deque<bool>>()),
      shown_(std::make_shared<std::vector<ShownMessage>>()) {
  previous_ = setMessagePresenter(std::make_unique<ScriptedPresenter>(answers_, shown_));
}

// Puts the earlier presenter back, so nested instances must end in reverse order.
ScriptedMessageBoxes::~ScriptedMessageBoxes() { setMessagePresenter(std::move(previous_)); }

QStringList ScriptedMessageBoxes::texts() const {
  QStringList out;
  for (const auto& m : *shown_) out << m.text;
  return out;
}
