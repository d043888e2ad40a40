// The refusals the customer and the shop renumbering share: a blank number
// before anything opens, and the card and new number checked again under
// the locks (another PC may have deleted or renumbered the card, or taken
// the new number, since the dialog).
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "customers/RenumberRequest.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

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
