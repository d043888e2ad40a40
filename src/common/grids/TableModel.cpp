// The cursor-backed grid model and its common cell formats.
#include "common/grids/TableModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "common/TypicalWidth.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Rows read together: a screenful and some, so scrolling reads seldom.
constexpr int kBlockRows = 64;
// Blocks kept: about a thousand rows, whatever the table's size.
constexpr size_t kCachedBlocks = 16;

// Cuts blanks and NULs at the end but only blanks at the front. The result points into `s`, so it
// must not outlive the text passed in.
std::string_view trimmedView(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// An empty text fails, which is how formatNumber turns down "-", ".5" and "12.".
bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

QString formatTrimmed(std::string_view raw, const xb::Table&) {
  return cp949::toQString(TrimStr(raw));
}

QString formatRaw(std::string_view raw, const xb::Table&) { return cp949::toQString(raw); }

TableColumn amountColumn(std::string field, QString caption, int width) {
  return TableColumn{std::move(field),
                     std::move(caption),
                     width,
                     WidthUnit::Characters,
                     Qt::AlignRight | Qt::AlignVCenter,
                     formatNumber};
}

TableColumn textColumn(const char* field, const char* utf8Caption, int width) {
  return {field, QString::fromUtf8(utf8Caption), width};
}

TableColumn shownByItsStart(TableColumn column) {
  column.byItsStart = true;
  return column;
}

QString formatNumber(std::string_view raw, const xb::Table& row) {
  std::string_view t = trimmedView(raw);
  bool negative = t.starts_with('-');
  std::string_view unsignedPart = negative ? t.substr(1) : t;
  size_t point = unsignedPart.find('.');
  std::string_view whole = unsignedPart.substr(0, point);
  std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : unsignedPart.substr(point + 1);
  if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(decimals)))
    return formatTrimmed(raw, row);
  std::string text = (negative ? "-" : "") + GroupThousands(whole);
  if (point != std::string_view::npos) text += "." + std::string(decimals);
  return QString::fromLatin1(text);
}

QString formatDate(std::string_view raw, const xb::Table& row) {
  std::string digits = DigitsOnly(raw);
  if (IsBlankDate(raw)) return {};
  if (digits.size() != 8) return formatTrimmed(raw, row);
  return QString::fromLatin1(digits.substr(0, 4) + "." + digits.substr(4, 2) + "." +
                             digits.substr(6, 2));
}

QString formatPhone(std::string_view raw, const xb::Table&) {
  return cp949::toQString(trimmedView(PhoneFormat(raw)));
}

TableModel::TableModel(xb::Table& table, std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {}

TableModel::~TableModel() = default;

void TableModel::refresh() {
  beginResetModel();
  blocks_.clear();
  anchors_.clear();
  // Qt numbers rows with int, so the unsigned key count is capped before the cast.
  count_ = table_.isOpen() ? int(std::min<uint32_t>(table_.keyCount(), INT32_MAX)) : 0;
  endResetModel();
  if (table_.isOpen() && !unsizedViews_.empty()) {
    // The list is moved out before the loop because applyColumnWidths can append to unsizedViews_.
    // A view destroyed in the meantime has left a null QPointer and is passed over.
    const std::vector<QPointer<QTableView>> views = std::move(unsizedViews_);
    unsizedViews_.clear();
    for (const QPointer<QTableView>& view : views)
      if (view) applyColumnWidths(*view);
  }
}

uint32_t TableModel::recNo(int row) const {
  if (row < 0 || row >= count_) return 0;
  return rowAt(row).recNo;
}

// Searches the cached blocks first, which leaves the cursor alone: index 5 of block 2 is row 2 *
// 64 + 5 = 133. Otherwise the table is moved to the record, and its key position, counted from 1,
// gives the row.
int TableModel::rowOf(uint32_t recNo) const {
  if (recNo == 0 || count_ == 0) return -1;
  for (const auto& [number, block] : blocks_) {
    for (size_t i = 0; i < block.rows.size(); ++i)
      if (block.rows[i].recNo == recNo) return number * kBlockRows + int(i);
  }
  if (!table_.goTo(recNo).isOk() || table_.eof() || table_.deleted()) return -1;
  // keyPosition() of a row the filter or scope hides is its place among the
  // visible rows; the row found there then differs.
  int row = int(table_.keyPosition()) - 1;
  // Reading the row back through the cache confirms the position; `this->` is needed because the
  // parameter hides the method.
  if (row < 0 || row >= count_ || this->recNo(row) != recNo) return -1;
  return row;
}

// The width the caption of column `c` needs, each of its lines whole: a
// Hangul syllable is twice the average character the widths count in.
int TableModel::captionWidth(const QTableView& view, int c) const {
  const QHeaderView* header = view.horizontalHeader();
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  int widest = 0;
  for (const QString& line : headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n')))
    widest = std::max(widest, header->fontMetrics().horizontalAdvance(line.trimmed()));
  return widest > 0 ? widest + margins + 2 : 0;
}

// A closed table or a column without a field passes no field layout on. The `::` reaches the free
// function this member hides.
int TableModel::shownCharacters(int c) const {
  const TableColumn& column = columns_[size_t(c)];
  const int field = table_.isOpen() && !column.field.empty() ? table_.fieldIndex(column.field) : -1;
  return ::shownCharacters(column, field >= 0 ? &table_.layout()[size_t(field)] : nullptr);
}

void TableModel::applyColumnWidths(QTableView& view) const {
  // A table opened after the grid was made sizes it again at its first
  // refresh, when its fields are known.
  if (!table_.isOpen() && std::find(unsizedViews_.begin(), unsizedViews_.end(), &view) == unsizedViews_.end())
    unsizedViews_.emplace_back(&view);
  const QFontMetrics metrics(view.font());
  // The cell's margins on both sides of its text.
  const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 2);
  for (size_t c = 0; c < columns_.size(); ++c) {
    const TableColumn& column = columns_[c];
    int pixels = column.width;
    if (column.unit == WidthUnit::Characters) {
      // A column left at the view's default width still shows its field whole.
      const int shown = shownCharacters(int(c));
      // A negative count marks a text shown by its start, which takes the column's own width
      // instead.
      const int chars = shown < 0 ? column.width : shown;
      if (chars <= 0) continue;
      pixels = metrics.horizontalAdvance(widestTypicalText(valueKindOf(column), chars, metrics)) + margins;
    } else if (pixels <= 0) {
      continue;
    }
    // The caption sets the lower bound for pixel columns as well: 40 pixels under a caption
    // needing 55 become 55.
    view.horizontalHeader()->resizeSection(int(c), std::max(pixels, captionWidth(view, int(c))));
  }
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count_ || index.column() >= int(columns_.size()))
    return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(columns_[size_t(index.column())].alignment);
  if (role != Qt::DisplayRole) return {};
  const Row& row = rowAt(index.row());
  // A row that could not be read has no cells, so its record number is tested before `cells` is
  // indexed.
  return row.recNo == 0 ? QString() : row.cells[size_t(index.column())];
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < int(columns_.size()))
    return columns_[size_t(section)].caption;
  if (orientation == Qt::Horizontal && role == kShownCharactersRole && section >= 0 &&
      section < int(columns_.size()))
    return shownCharacters(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Row 130 is entry 2 of block 2 (130 / 64 = 2, remainder 2). `row` must lie in 0 to count_ - 1,
// which recNo() and data() check first. The reference holds until the block is evicted or
// refresh() clears the cache, so use it before asking for another row.
const TableModel::Row& TableModel::rowAt(int row) const {
  const int number = row / kBlockRows;
  auto it = blocks_.find(number);
  if (it == blocks_.end()) {
    loadBlock(number);
    it = blocks_.find(number);
  }
  // The rising counter stamps each access; loadBlock drops the block with the smallest stamp.
  it->second.lastUse = ++uses_;
  return it->second.rows[size_t(row % kBlockRows)];
}

void TableModel::loadBlock(int number) const {
  if (blocks_.size() >= kCachedBlocks) {
    auto oldest = std::min_element(
        blocks_.begin(), blocks_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    blocks_.erase(oldest);
  }
  const int first = number * kBlockRows;
  // The last block may be short: with 150 rows, block 2 starts at 128 and holds 22.
  const int size = std::min(kBlockRows, count_ - first);
  Block block;
  // All rows exist from the start with record number 0; those the loop does not reach stay that
  // way and show blank.
  block.rows.resize(size_t(size));
  bool on = positionAt(first);
  for (int i = 0; i < size && on; ++i) {
    block.rows[size_t(i)] = readCurrent();
    on = i + 1 < size && table_.skip(1).isOk() && !table_.eof();
  }
  // The block's ends are where later reads of rows nearby start from.
  for (int i : {0, size - 1}) {
    // Anchors outlive the eviction of their block, so a return to it still starts nearby.
    if (uint32_t r = block.rows[size_t(i)].recNo; r != 0) anchors_[first + i] = r;
  }
  blocks_[number] = std::move(block);
}

// Picks the start with the fewest rows to skip. With 10000 rows and row 640 wanted, the top is 640
// away and the bottom 9359; an anchor at row 639 wins with distance 1, so the cursor goes to its
// record and skips 1.
bool TableModel::positionAt(int row) const {
  // The nearest known place: the top, the bottom or a row read before.
  int from = 0;
  uint32_t fromRecNo = 0;  // 0: the top or the bottom
  int distance = row;
  if (count_ - 1 - row < distance) {
    from = count_ - 1;
    distance = count_ - 1 - row;
  }
  auto after = anchors_.lower_bound(row);
  // lower_bound gives the nearest anchor at or after the row, its predecessor the nearest one
  // before. At begin() there is no predecessor, and end() stands in for it.
  for (auto it : {after, after == anchors_.begin() ? anchors_.end() : std::prev(after)}) {
    if (it != anchors_.end() && std::abs(it->first - row) < distance) {
      from = it->first;
      fromRecNo = it->second;
      distance = std::abs(it->first - row);
    }
  }
  xb::Status s;
  if (fromRecNo != 0) {
    s = table_.goTo(fromRecNo);
    if (s && table_.deleted()) {  // deleted since it was read: start elsewhere
      // Each retry has one anchor fewer, so the recursion ends, at the latest with the top or
      // bottom as the start.
      anchors_.erase(from);
      return positionAt(row);
    }
  } else {
    s = from == 0 ? table_.goTop() : table_.goBottom();
  }
  if (s && row != from) s = table_.skip(row - from);
  // Running off either end counts as not found, and loadBlock then leaves the whole block blank.
  return s && !table_.eof() && !table_.bof();
}

TableModel::Row TableModel::readCurrent() const {
  Row row;
  row.recNo = table_.recNo();
  row.cells.reserve(columns_.size());
  for (const TableColumn& column : columns_) {
    std::string raw = column.field.empty() ? std::string() : table_.getString(column.field);
    // An empty `format` falls back to trimmed text. The table goes along, still on this row, for
    // formats that combine several fields.
    row.cells.push_back(column.format ? column.format(raw, table_) : formatTrimmed(raw, table_));
  }
  return row;
}
