// What the customer and the shop renumbering share: the refusal of a blank
// number before anything opens, and the unit of work once the tables are
// open, whose checks under the locks catch a card deleted or renumbered, or
// a new number taken, on another PC since the dialog.
#pragma once

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "customers/RenumberRequest.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}
struct CarriedRows;

// How the messages name the number ("고객번호"/"관리번호") and the card with
// its topic and object particles ("고객은"/"업체는", "고객을"/"업체를"), UTF-8.
struct RenumberWords {
  const char* number;
  const char* cardTopic;
  const char* cardObject;
};

// The number without its padding.
std::string numberDigits(std::string_view number);

// " 아무것도 바뀌지 않았습니다.": the tail of a refusal under the locks.
QString nothingChangedText();

// A refusal that changed nothing, in the caller's words.
xb::Status refuseRenumber(const QString& text);

// Refuses a blank old or new number.
xb::Status checkNumbersGiven(const RenumberRequest& request, const RenumberWords& words);

// Under the card table's lock: refuses when row request.recNo of `cards` is
// deleted or no longer holds the old number (SLM05), or when the new number
// is in use. Each refusal ends with "아무것도 바뀌지 않았습니다."
xb::Status recheckCard(xb::Table& cards, const RenumberRequest& request,
                       const RenumberWords& words);

// The whole change once every table is open, in one unit of work of
// `folder`: beginRenumbering (cards, log and the carried rows locked),
// recheckCard, `alsoCheck` when given, checkRowsUnchanged on every carried
// row, then writeRenumbering with the log row of `tableName`. Fails with
// the first refusal, nothing changed.
xb::Status renumberRows(const std::filesystem::path& folder, xb::Table& cards, xb::Table& log,
                        const std::vector<CarriedRows*>& carried, const RenumberRequest& request,
                        const RenumberWords& words, std::string_view tableName,
                        const QDateTime& now, const std::function<xb::Status()>& alsoCheck = {});
