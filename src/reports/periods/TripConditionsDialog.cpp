// The driver, shop and customer conditions of reports 81 and 90.
#include "reports/periods/TripConditionsDialog.h"

#include <QLineEdit>

#include "customers/card/uDRGuestSeek.h"
#include "platform/CodePage.h"

// Keeps three optional conditions, each as a value for the filter beside a trimmed text for
// display. The rows made by addTripConditions() set them through the choose methods, which write
// to the edits and so need those rows to exist. An empty or blank value means no condition:
// appendConditions() then adds no clause, and allowed() asks for the password when all three are
// unset.
TripConditionsDialog::TripConditionsDialog(AppContext& context, const QString& caption,
                                           const QString& objectName, PasswordCheck adminPassword,
                                           DriverPicker pickDriver, QWidget* parent)
    : PeriodReportDialog(context, caption, objectName, parent),
      adminPassword_(std::move(adminPassword)),
      pickDriver_(std::move(pickDriver)) {}

void TripConditionsDialog::addTripConditions() {
  std::function<void()> pick;
  if (pickDriver_) {
    pick = [this] {
      // The old driver is cleared before the picker opens, so leaving it without a choice means no
      // driver condition.
      chooseDriver({});
      if (auto name = pickDriver_(this)) chooseDriver(*name);
    };
  }
  xEditName = addChoice(QStringLiteral("드라이버"), QStringLiteral("xEditName"), std::move(pick),
                        [this] { chooseDriver({}); });
  xEditCorp = addShopChoice(
      [this](const std::string& number, const std::string& name) { chooseShop(number, name); });
  xEditGuest = addChoice(
      QStringLiteral("고  객"), QStringLiteral("xEditGuest"),
      [this] {
        // Cleared first for the same reason: a cancelled search leaves every customer selected.
        chooseCustomer({});
        TFormDRGuestSeek search(context_, this);
        if (search.exec() == QDialog::Accepted) chooseCustomer(search.SelectedNumber);
      },
      [this] { chooseCustomer({}); });
}

void TripConditionsDialog::chooseDriver(const std::string& name) {
  // Trimming here lets the other methods test driver_ with empty(), as a name of blanks becomes
  // empty.
  driver_ = reports::trimRight(name);
  xEditName->setText(cp949::toQString(driver_));
}

void TripConditionsDialog::chooseShop(const std::string& number, const std::string& name) {
  // The number is kept as given, blanks included, because the filter compares it with the stored
  // text; only the shown name is trimmed.
  shopNumber_ = number;
  xEditCorp->setText(cp949::toQString(reports::trimRight(name)));
}

void TripConditionsDialog::chooseCustomer(const std::string& number) {
  customer_ = number;
  std::string shown = reports::trimRight(number);
  // Leading blanks go from the display only: "     12345" shows as "12345". For an empty text the
  // search returns npos, which min() brings down to the size.
  shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
  xEditGuest->setText(cp949::toQString(shown));
}

void TripConditionsDialog::appendConditions(reports::ConditionText& filter,
                                            const std::string& prefix) const {
  // Driver "KIM" with the prefix "DRD" compares DRD10 with "KIM" and seven blanks.
  if (!driver_.empty()) filter.whole(prefix + "10", driver_, 10);
  if (!reports::isBlank(shopNumber_)) filter.whole(prefix + "13C", shopNumber_, 10);
  if (!reports::isBlank(customer_)) filter.whole(prefix + "01", customer_, 10);
}

bool TripConditionsDialog::allowed() const {
  const bool everyone =
      driver_.empty() && reports::isBlank(shopNumber_) && reports::isBlank(customer_);
  // The password is asked only when no condition is set; without a password check the answer is
  // then no.
  return !everyone || askPassword();
}

bool TripConditionsDialog::subtotalsAtEnd() const {
  return driver_.empty() && reports::isBlank(shopNumber_);
}
