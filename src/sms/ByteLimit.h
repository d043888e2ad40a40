// Edits whose text a service takes in a fixed number of CP949 bytes (a
// Hangul syllable takes two): typing stops at the limit, and the text sent
// never exceeds it, also when the window filled the edit itself.
#pragma once

#include <QValidator>

class QLineEdit;

namespace sms {

class ByteLimit : public QValidator {
 public:
  ByteLimit(int bytes, QObject* parent) : QValidator(parent), bytes_(bytes) {}
  int bytes() const { return bytes_; }
  // Invalid once the text's CP949 form is longer than the limit.
  State validate(QString& text, int& position) const override;

 private:
  int bytes_;
};

// Limits `edit` to `bytes` CP949 bytes (replacing its validator); editBytes()
// cuts its text there on a character boundary.
void limitBytes(QLineEdit* edit, int bytes);

}  // namespace sms
