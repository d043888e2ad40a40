// The public fields both sender windows share, as every opener sets them
// between creating the window and showing it, and reads Sent afterwards.
// Texts are CP949 bytes.
#pragma once

#include <string>

namespace xb {
class Table;
}

namespace sms {

struct SenderFields {
  // The recipients' table with its filter, order and record; not owned.
  xb::Table* DataSet = nullptr;
  // One recipient (see recipientsFor in RecipientList.h); false: every row.
  bool DirectMode = false;
  std::string CallbackNumber;
  // Replaces the message box when not blank.
  std::string InitialMessage;
  std::string RecipientName;
  std::string RecipientPhone;
  std::string NameField;
  std::string PhoneField;
  // Out: the run reached the recipient as each window defines it.
  bool Sent = false;
};

}  // namespace sms
