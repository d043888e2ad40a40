// The byte limit of the services' edits.
#include "sms/ByteLimit.h"

#include <QLineEdit>

#include "platform/CodePage.h"

namespace sms {

QValidator::State ByteLimit::validate(QString& text, int&) const {
  return cp949::fromQStringLossy(text).size() > size_t(bytes_) ? Invalid : Acceptable;
}

void limitBytes(QLineEdit* edit, int bytes) {
  edit->setValidator(new ByteLimit(bytes, edit));
}

}  // namespace sms
