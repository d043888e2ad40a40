// How a window asks for a text message: the sender windows' public fields as
// one request, and the link the shell wires to the text-message module. A
// window whose link is unset keeps its message command disabled. Texts are
// CP949 bytes.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace xb {
class Table;
}

struct SmsSendRequest {
  // Which sender window opens. BySetting chooses by DRS_SMSTYPE ("1" the
  // second service, anything else the TCP service); SecondService always
  // opens the second service's window (report 81, the main menu).
  enum class Window { BySetting, SecondService };
  Window window = Window::BySetting;
  // The DRS_SMSTYPE the opener read with its own settings (the desk); unset:
  // read [SET] DRS_SMSTYPE of the program's DRTYPE.INI when the window opens
  // (a missing key reads "1").
  std::optional<std::string> smsType;

  // The recipients' table with its filter, order and record; not owned.
  xb::Table* dataSet = nullptr;
  // One recipient: the current row of dataSet (phoneField given) or
  // recipientName/recipientPhone; false: every row of dataSet.
  bool directMode = false;
  std::string callbackNumber;
  std::string initialMessage;
  std::string recipientName;
  std::string recipientPhone;
  std::string nameField;
  std::string phoneField;
  // Second service only: press send once logged in and listed.
  bool autoSend = false;
  std::string mmsSubject;
};

// Shows the chosen sender window modally over `owner` and answers its Sent
// flag: true only when a send run completed.
using SmsSenderLink = std::function<bool(QWidget* owner, const SmsSendRequest& request)>;
