// The one way a window opens a text-message sender: the link of
// common/SmsSenderLink.h, bound here to the sender windows. The shell gives
// smsSenderLink(context) to every window that sends (desk, driver register,
// report 81, the recipient selections) and runs the main menu's direct
// message through runDirectMessage.
#pragma once

#include <filesystem>
#include <string>

#include "common/SmsSenderLink.h"

class AppContext;

namespace sms {

struct SenderFields;

enum class SenderWindow { Tcp, SecondService };

// The window a request opens: SecondService for Window::SecondService;
// otherwise by request.smsType or, when unset, [SET] DRS_SMSTYPE of
// DRTYPE.INI in `programLog` (missing reads "1"): "1" the second service,
// anything else (blank included) the TCP sender.
SenderWindow chooseSender(const SmsSendRequest& request, const std::filesystem::path& programLog);

// Copies the request's fields into a window's public fields.
void applyRequest(const SmsSendRequest& request, SenderFields& fields);

// Shows the chosen window modally over `owner`, frees it and answers Sent.
// The second service is reached through the HTTP adapter of [SMS2].
bool OpenSmsSender(QWidget* owner, AppContext& context, const SmsSendRequest& request);

// The link bound to `context`, which must outlive it.
SmsSenderLink smsSenderLink(AppContext& context);

// The main menu's "&2. 문자메세지 (바로전송)": the second service in direct
// mode, no callback number, the message "메세지"; the operator types the
// number. Answers Sent.
bool runDirectMessage(QWidget* owner, AppContext& context);

}  // namespace sms
