// The statistics lists' quick search dialog.
#include "customers/stats/uDRSSeek.h"

#include <QTableView>

#include "common/grids/TableModel.h"
#include "common/xModuleText.h"
#include "customers/stats/StatsSearch.h"
#include "data/tables/CustomerTables.h"

namespace {

// Gives the shared quick search dialog its four choices, its grid columns and its search over the
// statistics table. find() searches the dialog's own cursor under the opener's filter and reports
// through Found: a record number, a label, or a list. For a list it refreshes the model over that
// cursor and hands it to the grid, and listedRecNo() later turns a grid row back into a record
// number through the same model.
const char* const kStatsSeekItems[] = {"1.고객성명", "2.고객정보", "3.고객분류", "4.고객번호"};

const QuickSeekDialog::Kind kStatsSeek{
    "FormDRSSeek", kStatsSeekItems, 5, 140, "DRSSeek", "DRSSeek", 390, 2, DRSTableOpen};

std::vector<TableColumn> statsSeekColumns() {
  std::vector<TableColumn> columns;
  const char* const fields[][2] = {
      {"SLM01", "고객성명"},   {"SLM02", "고객정보"},       {"SLM04", "고객분류"},
      {"SLM05", "고객번호"},   {"SLM07", "등록일자"},       {"SLM12", "휴대폰"},
      {"SLM21", "우편번호"},   {"SLM22", "주소(시,구,동)"}, {"SLM23", "주소(번지,호)"},
      {"SLM27", "전화번호"},   {"SLM99", "SLM99"},          {"DRS01", "추천인번호"},
      {"DRS02", "추천인성명"}, {"DRS03", "이용실적"},       {"DRS04", "추천실적"},
      {"DRS05", "전체실적"},   {"DRS06", "최근거래일"},     {"DRS07", "#거래"},
      {"DRS08", "누적금액"},   {"DRS09", "횟수"},           {"DRS10", "실적금액"}};
  for (const auto& f : fields) columns.push_back({f[0], QString::fromUtf8(f[1]), 10});
  return columns;
}

}  // namespace

TFormDRSSeek::TFormDRSSeek(AppContext& context, QWidget* parent)
    : CustomerQuickSeek(context, kStatsSeek, parent),
      model_(new TableModel(cursor(), statsSeekColumns(), this)) {}

// A ScopeCount of 0 means no filter, so ScopeFilter is then ignored even if it holds text.
std::string TFormDRSSeek::restingFilter() const {
  return ScopeCount != 0 ? ScopeFilter : std::string();
}

xb::Status TFormDRSSeek::find(int item, const std::string& text, Found* found) {
  StatsSearchResult r;
  if (xb::Status s = searchStatistics(cursor(), restingFilter(), StatsSearchItem(item), text, &r);
      !s) {
    (void)cursor().setFilter(restingFilter());
    // The first error is returned; the status of putting the filter back is dropped.
    return s;
  }
  found->recNo = r.recNo;
  found->label = r.message;
  // Zero recNo with 3 hits makes a list; with 0 or 1 hits only the label is reported.
  found->listed = r.recNo == 0 && r.hits > 1;
  if (found->listed) {
    model_->refresh();
    grid()->setModel(model_);
  }
  return {};
}

uint32_t TFormDRSSeek::listedRecNo(int row) const { return model_->recNo(row); }
