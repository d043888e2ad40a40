// The desk's assignment, text-message order and priority dispatch.
#include "dispatch/reception/DispatchCommands.h"

#include <QDialog>
#include <filesystem>

#include "common/AppContext.h"
#include "common/xModuleText.h"
#include "data/tables/DriverTables.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/DispatchOrders.h"
#include "dispatch/reception/DriverAssignment.h"
#include "dispatch/reception/DriverMessages.h"
#include "dispatch/reception/ReceptionMarks.h"
#include "dispatch/drivers/uDRDriverMenu.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace {

// Runs the desk's three ways of giving a trip to a driver. Each command copies what it needs from
// the current row, asks its questions, then writes through the assignment or order functions and
// sends messages through one shared helper. The assignment writes first and sends afterwards,
// while the other two send first because the outcome decides what is stored. Table cursors are
// shared with the desk and can move during lookups and dialogs, so the copied facts are used from
// then on.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// The caller-ID popup stays off while a command's windows are open and
// comes back on afterwards, whatever the outcome.
class PopupOff {
 public:
  explicit PopupOff(AppContext& context) : context_(context) { context_.setPopupEnabled(false); }
  // Runs on every early return too. It switches the popup on instead of restoring an earlier
  // state, so two of these must not be nested.
  ~PopupOff() { context_.setPopupEnabled(true); }

 private:
  AppContext& context_;
};

// Besides the sending route, this choice decides the order's wording, whether points are quoted
// and whether a message may go without asking.
bool usesComSender(const ReceptionSettings& s) { return TrimStr(s.smsType) == "1"; }

// One text message to one recipient through the desk's link.
bool sendDispatchMessage(QWidget* owner, const DispatchDesk& desk, const std::string& callback,
                         const std::string& message, const std::string& name,
                         const std::string& phone, bool autoSend, xb::Table* dataSet) {
  // Without a link the message counts as not sent, so callers leave the instruction mark alone.
  if (!desk.sender) return false;
  SmsSendRequest r;
  r.smsType = desk.settings.smsType;
  r.dataSet = dataSet;
  r.directMode = true;
  r.callbackNumber = callback;
  r.initialMessage = message;
  r.recipientName = name;
  r.recipientPhone = phone;
  // Sending without asking needs both the caller's wish and SMS type "1"; with another type the
  // flag stays false.
  r.autoSend = usesComSender(desk.settings) && autoSend;
  return desk.sender(owner, r);
}

std::string hhmmNow(const AppContext& context) {
  return context.now().toString(QStringLiteral("HH:mm")).toStdString();
}

// The picker as the desk opens it: with the day totals under DRS_AUTODRN.
void prepareDeskPicker(TFormDRDriverMenu& picker, const DispatchDesk& desk) {
  if (desk.settings.driverDayTotals) {
    picker.ReceptionTable = desk.dayTotals;
    picker.WorkDate = desk.context.operatingDate();
  }
}

// Says nothing on success, so callers can pass a status without testing it first.
void showFailure(const xb::Status& s) {
  if (!s) ShowError(s.message());
}

}  // namespace

bool SpeedButtonManClick(QWidget* owner, DispatchDesk& desk) {
  ReceptionTables& t = desk.tables;
  if (t.drd.eof() || t.drd.deleted() || TrimStr(t.drd.getString("DRD04")).empty()) {
    ShowInfo(q(kNoReceptionToAssignMessage));
    return false;
  }
  PopupOff popup(desk.context);
  // Taken before the picker opens. assignDriver compares it with the locked row later, which
  // reveals a change made on another PC while the window was open.
  const AssignmentStart start = assignmentStartOf(t.drd);
  const TripFacts trip = tripFactsOf(t.drd);
  // One is added for the trip being assigned: a drivingCount of 4 puts 5 in the message. When the
  // setting is off no count is passed.
  const std::optional<int64_t> count =
      desk.settings.driverTripCount ? std::optional<int64_t>(desk.drivingCount + 1) : std::nullopt;
  std::string message = driverMessage(trip, trip.fare + trip.extra, count);
  std::string callback = TrimStr(trip.contact);
  // Shop details apply only to a reception without a customer number whose shop is found;
  // otherwise the contact number and the plain message stay.
  if (TrimStr(trip.customerNo).empty() && !TrimStr(trip.shopNo).empty() &&
      seekNumberRow(t.slc, trip.shopNo)) {
    const ShopFacts shop = shopFactsOf(t.slc);
    callback = shopCallback(trip, shop);
    message = withShop(shop, true, message);
  }

  TFormDRDriverMenu picker(desk.context, owner);
  prepareDeskPicker(picker, desk);
  picker.MinutesText = TrimStr(t.drd.getString("DRD44"));
  picker.SearchText = start.driver;
  if (picker.exec() != QDialog::Accepted) return false;
  const PickedDriver picked = picker.Result;
  if (TrimStr(picked.name).empty()) return false;  // no driver chosen: nothing follows
  message = withPhrase(picked.smsPrefix, message);

  const std::string& date = desk.context.operatingDate();
  std::error_code ec;
  // Must come before assignDriver, which can create this month's file and would make the check
  // pass. The assignment goes on after the notice. The error code keeps exists from throwing, and
  // a failed check counts as a missing file.
  if (!std::filesystem::exists(monthTableOf(t.folder, date), ec)) {
    ShowInfo(q("금일 근태 현황을 먼저 확인해 주시기 바랍니다."));
    if (desk.showAttendance) desk.showAttendance(owner);
  }
  xb::Table drn;
  if (xb::Status s = DRNTableOpen(drn, t.folder); !s) {
    showFailure(s);
    return false;
  }
  AssignmentOutcome out;
  if (xb::Status s =
          assignDriver(t, drn, desk.settings, start, picked, date, hhmmNow(desk.context), &out);
      !s || !out.written) {
    showFailure(s);
    return false;
  }

  // Messages go out only after the assignment is committed, so a driver is not told of a trip that
  // was refused. A message that fails does not undo the assignment, and the command still answers
  // true.
  if (picked.sendSms) {
    const bool sent = sendDispatchMessage(owner, desk, callback, message, out.driver, out.mobile,
                                          picked.sendWithoutAsking, nullptr);
    // The mark is a separate write after the send. It is skipped for a trip already instructed,
    // and its failure is told without changing the result.
    if (sent && !trip.instructed) showFailure(setReceptionMark(t.drd, start.loaded, "DRD32", true));
    // With the COM sender the number must also pass noticeGoesByCom; with other types the setting
    // alone decides.
    if (desk.settings.messageCustomer &&
        (!usesComSender(desk.settings) || noticeGoesByCom(callback))) {
      std::string notice = customerNotice(desk.officeName, trip.receptionTime,
                                          placeText(trip.to, trip.toDetail), out.driver);
      if (usesComSender(desk.settings))
        notice = withPoints(desk.settings.quotePoints, trip.points, notice);
      // The roles are swapped for the notice: the driver's mobile becomes the callback number and
      // the customer's number the recipient.
      sendDispatchMessage(owner, desk, out.mobile, notice, cp949::fromUtf8Lossy("고객발송"),
                          callback, false, nullptr);
    }
  }
  (void)t.drd.goTo(start.loaded.recNo);
  return true;
}

bool SpeedButtonSMSClick(QWidget* owner, DispatchDesk& desk) {
  ReceptionTables& t = desk.tables;
  if (t.drd.eof() || t.drd.deleted() || TrimStr(t.drd.getString("DRD10")).empty()) {
    ShowInfo(q("드라이버가 지정되지 않았습니다. 확인요망"));
    return false;
  }
  const TripFacts trip = tripFactsOf(t.drd);
  // Row number, date and reception number together identify the reception, so the later write can
  // tell whether the row still holds the same one.
  const LoadedReception loaded{t.drd.recNo(), t.drd.getString("DRD04"), t.drd.getString("DRD30")};
  if (trip.instructed &&
      !AskYesNo(q("본 접수건은 드라이버에게 운행 통보되었습니다.\r\r운행지시를 문자메세지로 다시 "
                  "보내시겠습니까?")))
    return false;
  PopupOff popup(desk.context);

  xb::Table drn;
  if (xb::Status s = DRNTableOpen(drn, t.folder); !s) {
    showFailure(s);
    return false;
  }
  drn.setOrder("DRN03");
  // Searched by name, since the trip facts used here carry the driver's name; it is fitted to ten
  // places for the DRN03 order. Both the status and found() must agree before the row is read.
  if (!drn.seek(FitRight(TrimStr(trip.driver), 10, ' '), false).isOk() || !drn.found()) {
    ShowInfo(q("등록된 드라이버가 존재하지 않습니다. 확인요망"));
    return false;
  }
  const std::string mobile = TrimStr(drn.getString("DRN06"));
  // Four characters or fewer cannot be a full number, so "010" alone is refused here, before
  // anything is sent or written.
  if (mobile.size() <= 4) {
    ShowInfo(cp949::toQString(cp949::fromUtf8Lossy("드라이버 : ") + TrimStr(trip.driver) + "\r" +
                              cp949::fromUtf8Lossy("핸드폰번호 : ") + mobile + "\r\r" +
                              cp949::fromUtf8Lossy("핸드폰 번호가 정확하지 않습니다. 확인요망")));
    return false;
  }

  const bool com = usesComSender(desk.settings);
  std::string callback = trip.contact;
  // The driving count goes in unchanged, without the assignment's extra one, because this trip
  // already has its driver. Types other than "1" get the short form.
  std::string message =
      com ? driverMessage(trip, trip.fare,
                          desk.settings.driverTripCount ? std::optional<int64_t>(desk.drivingCount)
                                                        : std::nullopt)
          : shortDriverMessage(trip);
  if (TrimStr(trip.customerNo).empty() && !TrimStr(trip.shopNo).empty() &&
      seekNumberRow(t.slc, trip.shopNo)) {
    // A contact under seven characters is replaced by the caller's number: six characters are
    // replaced, seven are kept.
    if (TrimStr(callback).size() < 7) callback = trip.caller;
    message = withShop(shopFactsOf(t.slc), com, message);
  }
  (void)t.drd.goTo(loaded.recNo);
  // Unlike the assignment, this hands the reception cursor itself to the sender, so the cursor has
  // to be back on the loaded row first.
  const bool sent =
      sendDispatchMessage(owner, desk, callback, message, trip.driver, mobile, false, &t.drd);
  bool written = false;
  // An order repeated for an instructed trip writes nothing, so the command then answers false
  // even when the message went out.
  if (sent && !trip.instructed) {
    bool restored = false;
    const xb::Status s = markOrderSent(t, loaded, &restored);
    showFailure(s);
    written = s.isOk();
  }
  if (desk.settings.messageCustomer) {
    const std::string destination = com ? placeText(trip.to, trip.toDetail) : TrimStr(trip.to);
    std::string notice =
        customerNotice(desk.officeName, trip.receptionTime, destination, trip.driver);
    if (com) notice = withPoints(desk.settings.quotePoints, trip.points, notice);
    (void)t.drd.goTo(loaded.recNo);
    sendDispatchMessage(owner, desk, mobile, notice, cp949::fromUtf8Lossy("고객발송"), trip.contact,
                        false, &t.drd);
  }
  (void)t.drd.goTo(loaded.recNo);
  return written;
}

bool PriorityDispatch(QWidget* owner, DispatchDesk& desk, const std::string& source,
                      const std::string& code, const std::string& telephone) {
  ReceptionTables& t = desk.tables;
  PopupOff popup(desk.context);
  TFormDRDriverMenu picker(desk.context, owner);
  prepareDeskPicker(picker, desk);
  if (picker.exec() != QDialog::Accepted) return false;
  const PickedDriver picked = picker.Result;
  if (TrimStr(picked.name).empty()) return false;  // no driver in the table
  // Read once, so the messages and the stored reception carry the same time.
  const std::string now = hhmmNow(desk.context);

  CallerFacts caller;
  caller.source = source;
  caller.code = code;
  PriorityReception r;
  r.driver = TrimStr(picked.name);
  r.driverNumber = picked.number;
  r.source = source;
  r.code = code;
  r.operatorName = desk.settings.operatorName;
  // A blank code skips the lookups, and the caller goes on without customer or shop facts.
  if (!TrimStr(code).empty()) {
    if (source == "DRM") {
      caller.found = seekNumberRow(t.drm, code);
      if (caller.found) {
        r.member = t.drm.getString("DRM05");
        caller.name = r.name = TrimStr(t.drm.getString("SLM01"));
        caller.vehicle = r.vehicle = TrimStr(t.drm.getString("SLM02"));
        caller.destination = r.destination = TrimStr(t.drm.getString("DRD08"));
        caller.destinationDetail = r.destinationDetail = TrimStr(t.drm.getString("DRM02"));
      }
      // Points are looked up by code on their own, whether or not the customer row was found.
      if (desk.settings.quotePoints && seekNumberRow(t.drs, code)) r.points = t.drs.getInt("DRS03");
    } else {
      // Sources other than "DRM" are looked up as a shop, an empty one included.
      caller.found = seekNumberRow(t.slc, code);
      if (caller.found) {
        caller.shop = shopFactsOf(t.slc);
        r.shopName = TrimStr(caller.shop.name);
        r.shopPay = caller.shop.fixedPay;
      }
    }
  }
  const std::optional<int64_t> count =
      desk.settings.driverTripCount ? std::optional<int64_t>(desk.drivingCount + 1) : std::nullopt;
  const std::string message = withPhrase(picked.smsPrefix, priorityMessage(caller, now, count));

  xb::Table drn;
  if (xb::Status s = DRNTableOpen(drn, t.folder); !s) {
    showFailure(s);
    return false;
  }
  std::string mobile;
  drn.setOrder("DRN01");
  // The number is padded on the left to ten places, so "12" is searched as eight spaces and "12".
  // Without a match mobile stays empty.
  if (!TrimStr(picked.number).empty() &&
      drn.seek(PadLeft(TrimStr(picked.number), 10, ' '), false).isOk() && drn.found())
    mobile = TrimStr(drn.getString("DRN06"));

  // Sending comes before the append because r.sent is stored with the new row, which spares a
  // second write for the mark.
  if (picked.sendSms) {
    r.sent = sendDispatchMessage(owner, desk, telephone, message, r.driver, mobile,
                                 picked.sendWithoutAsking, nullptr);
    // A shop caller gets no customer notice.
    if (desk.settings.messageCustomer && source != "SLC") {
      std::string notice = priorityNotice(caller, now, desk.officeName, r.driver);
      if (usesComSender(desk.settings))
        notice = withPoints(desk.settings.quotePoints, r.points, notice);
      sendDispatchMessage(owner, desk, mobile, notice, cp949::fromUtf8Lossy("고객발송"), telephone,
                          false, nullptr);
    }
  }
  // Only the stored number is formatted; the messages above use the number as it was logged.
  r.telephone = PhoneFormat(telephone);
  std::string number;
  const xb::Status s =
      appendPriorityReception(t, drn, r, desk.context.operatingDate(), now, &number);
  showFailure(s);
  return s.isOk();
}

bool PriorityDispatchFromLog(QWidget* owner, AppContext& context, SmsSenderLink sender,
                             const std::string& source, const std::string& code,
                             const std::string& telephone) {
  ReceptionTables tables;
  if (xb::Status s = tables.open(context.dataFolder()); !s) {
    showFailure(s);
    return false;
  }
  const ReceptionSettings settings =
      LoadReceptionSettings(IniFile(paths::resolve(context.programLogFolder(), "DRTYPE.INI")));
  // The result is dropped on purpose: the count only feeds the driver's message, so a failed read
  // need not stop the dispatch.
  DayCounts counts;
  (void)readDayCounters(tables.drl, tables.drd, tables.drh, context.operatingDate(), &counts);
  // The desk refers to tables and settings, both locals here, so it must not be kept after this
  // call. The office name and the attendance link stay unset.
  DispatchDesk desk{context, tables, settings};
  // The picker can use the reception cursor itself, because PriorityDispatch does not depend on
  // its current row.
  desk.dayTotals = &tables.drd;
  desk.drivingCount = counts.driving;
  desk.sender = std::move(sender);
  return PriorityDispatch(owner, desk, source, code, telephone);
}
