// Opening the sender windows.
#include "sms/OpenSmsSender.h"

#include "common/AppContext.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "sms/surem/HttpSureMService.h"
#include "sms/SenderFields.h"
#include "sms/SmsSettings.h"
#include "sms/asian/uSMSSend.h"
#include "sms/surem/uSMSSureM.h"

namespace sms {

// Decides which of two sender windows serves a request, fills it and runs it modally.
// OpenSmsSender() is the common path: smsSenderLink() wraps it for other windows, and
// runDirectMessage() calls it with a request of its own. applyRequest() carries over the fields
// both windows share.
SenderWindow chooseSender(const SmsSendRequest& request, const std::filesystem::path& programLog) {
  if (request.window == SmsSendRequest::Window::SecondService) return SenderWindow::SecondService;
  const std::string type =
      request.smsType ? *request.smsType
                      : IniFile(programLog / "DRTYPE.INI").readString("SET", "DRS_SMSTYPE", "1");
  return type == "1" ? SenderWindow::SecondService : SenderWindow::Tcp;
}

void applyRequest(const SmsSendRequest& request, SenderFields& fields) {
  fields.DataSet = request.dataSet;
  fields.DirectMode = request.directMode;
  fields.CallbackNumber = request.callbackNumber;
  fields.InitialMessage = request.initialMessage;
  fields.RecipientName = request.recipientName;
  fields.RecipientPhone = request.recipientPhone;
  fields.NameField = request.nameField;
  fields.PhoneField = request.phoneField;
}

bool OpenSmsSender(QWidget* owner, AppContext& context, const SmsSendRequest& request) {
  if (chooseSender(request, context.programLogFolder()) == SenderWindow::Tcp) {
    TFormSMSSend window(context, owner);
    applyRequest(request, window);
    window.exec();
    return window.Sent;
  }
  const SureMSettings settings = SmsSettings(context.programLogFolder()).sureM();
  // Declared before the window that uses it, so it is destroyed after it.
  HttpSureMService service(settings.url, settings.timeoutMs);
  TFormSMSSureM window(context, service, owner);
  applyRequest(request, window);
  // These two belong to the second service's window alone and are therefore not part of
  // applyRequest().
  window.AutoSend = request.autoSend;
  window.MMSSubject = request.mmsSubject;
  window.exec();
  return window.Sent;
}

SmsSenderLink smsSenderLink(AppContext& context) {
  // The context is held by reference, while owner and request arrive anew with each call.
  return [&context](QWidget* owner, const SmsSendRequest& request) {
    return OpenSmsSender(owner, context, request);
  };
}

bool runDirectMessage(QWidget* owner, AppContext& context) {
  SmsSendRequest request;
  // Naming the window outright keeps chooseSender() from consulting DRTYPE.INI.
  request.window = SmsSendRequest::Window::SecondService;
  request.directMode = true;
  request.initialMessage = cp949::fromUtf8Lossy("메세지");
  return OpenSmsSender(owner, context, request);
}

}  // namespace sms
