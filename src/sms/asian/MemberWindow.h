// What the three membership windows of the TCP service share: one
// connection of their own, the waiting window while they connect, the
// request sent once connected, and the connection's errors told.
#pragma once

#include <QDialog>
#include <string>

#include "sms/asian/AsianProtocol.h"
#include "sms/SmsSettings.h"

class AppContext;
class QFormLayout;
class QLineEdit;
class QTimer;

namespace sms {

class AsianConnection;

// The member's details as edits of the sign-up and change windows.
struct MemberEdits {
  QLineEdit* name = nullptr;
  QLineEdit* resident = nullptr;  // masked "000000-0000000"
  QLineEdit* telephone = nullptr;
  QLineEdit* company = nullptr;
  QLineEdit* address = nullptr;
  QLineEdit* email = nullptr;
};

class MemberWindow : public QDialog {
  Q_OBJECT
 public:
  MemberWindow(AppContext& context, QWidget* parent);
  ~MemberWindow() override;

  // The account and member edits; null where the window has none.
  QLineEdit* idBox() const { return id_; }
  QLineEdit* passwordBox() const { return password_; }
  QLineEdit* againBox() const { return again_; }
  QLineEdit* nameBox() const { return member_.name; }
  QLineEdit* residentBox() const { return member_.resident; }
  QLineEdit* telephoneBox() const { return member_.telephone; }
  QLineEdit* companyBox() const { return member_.company; }
  QLineEdit* addressBox() const { return member_.address; }
  QLineEdit* emailBox() const { return member_.email; }

 protected:
  // Shows the waiting window and sends `request` once connected (at once
  // when the connection is up).
  void exchange(std::string request);
  // Stops the waiting window: a reply, an error or the close.
  void endWait();
  AsianConnection& connection() { return *connection_; }

  // One reply line of the service.
  virtual void handleLine(const std::string& line) = 0;
  // After the common report of a connect failure or socket error.
  virtual void connectionFailed() = 0;

  void done(int result) override;

  QLineEdit* id_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* again_ = nullptr;  // the password typed again
  MemberEdits member_;

 private:
  AsianService service_;
  AsianConnection* connection_;
  QTimer* progress_;
  std::string pending_;
};

// An edit of at most `max` CP949 bytes as a row of `form`, with a help line
// below it when one is given.
QLineEdit* addField(QFormLayout* form, const QString& label, int max, QWidget* parent,
                    const QString& help = {});

MemberEdits addMemberEdits(QFormLayout* form, QWidget* parent, const QString& emailHelp = {});
// Their texts as the service takes them.
asian::MemberDetails memberDetails(const MemberEdits& edits);

// The message boxes' common form: a beep, then the plain box.
void beepAndShow(const QString& text);

}  // namespace sms
