// The shared refusals of the renumbering units of work.
#include "customers/RenumberChecks.h"

#include "common/NumberChange.h"
#include "customers/card/CarriedRows.h"
#include "data/units/UnitOfWork.h"
#include "platform/table/Table.h"

// Refuses or carries out the change of a card's number. checkNumbersGiven looks only at the
// request, while renumberRows takes the locks, repeats the checks against the stored rows and
// writes as its last step. The refusals made here go through refuseRenumber as InvalidArgument,
// and the first failing step ends the run.
QString nothingChangedText() { return QStringLiteral(" 아무것도 바뀌지 않았습니다."); }

std::string numberDigits(std::string_view number) {
  // Only outer spaces go: "     12345" gives "12345", and "  12 34" keeps its inner space. A
  // number of spaces alone gives an empty string.
  const size_t first = number.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(number.substr(first, number.find_last_not_of(' ') - first + 1));
}

xb::Status refuseRenumber(const QString& text) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, text);
}

xb::Status checkNumbersGiven(const RenumberRequest& request, const RenumberWords& words) {
  const QString number = QString::fromUtf8(words.number);
  if (numberDigits(request.oldNumber).empty())
    return refuseRenumber(QStringLiteral("%1가 비어 있는 %2 번호를 변경할 수 없습니다.")
                              .arg(number, QString::fromUtf8(words.cardTopic)));
  if (numberDigits(request.newNumber).empty())
    return refuseRenumber(QStringLiteral("새 %1가 비어 있습니다.").arg(number));
  return xb::Status::ok();
}

xb::Status recheckCard(xb::Table& cards, const RenumberRequest& request,
                       const RenumberWords& words) {
  // The order matters: the row must be reached before its deletion mark and number are read. The
  // comparison includes padding, so oldNumber has to be in its stored form.
  if (xb::Status s = cards.goTo(request.recNo);
      !s || cards.deleted() || cards.getString("SLM05") != request.oldNumber)
    return refuseRenumber(QStringLiteral("다른 사용자가 이 %1 삭제했거나 번호를 바꾸었습니다.")
                              .arg(QString::fromUtf8(words.cardObject)) +
                          nothingChangedText());
  if (numberInUse(cards, "SLM05", request.newNumber))
    return refuseRenumber(QStringLiteral("%1 %2은(는) 그사이 다른 곳에서 등록되었습니다.")
                              .arg(QString::fromUtf8(words.number),
                                   QString::fromStdString(numberDigits(request.newNumber))) +
                          nothingChangedText());
  return xb::Status::ok();
}

xb::Status renumberRows(const std::filesystem::path& folder, xb::Table& cards, xb::Table& log,
                        const std::vector<CarriedRows*>& carried, const RenumberRequest& request,
                        const RenumberWords& words, std::string_view tableName,
                        const QDateTime& now, const std::function<xb::Status()>& alsoCheck) {
  data::UnitOfWork unit(folder);
  if (xb::Status s = beginRenumbering(unit, cards, log, carried, request.oldNumber); !s) return s;
  // Has to run after beginRenumbering: before the locks, another PC could still change the card
  // between check and write.
  if (xb::Status s = recheckCard(cards, request, words); !s) return s;
  if (alsoCheck)
    if (xb::Status s = alsoCheck(); !s) return s;
  // The pointers are dereferenced unchecked, so none may be null. All rows are checked before the
  // write begins, so a late mismatch cannot leave some of them renumbered.
  for (CarriedRows* c : carried)
    if (xb::Status s = checkRowsUnchanged(*c, request.oldNumber); !s) return s;
  return writeRenumbering(unit, cards, request.recNo, carried, log, tableName, request.oldNumber,
                          request.newNumber, now);
}
