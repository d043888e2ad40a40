// A grid model over an engine cursor: rows read on demand, columns described
// as data.
//
// The caller owns the xb::Table, opens it and chooses its order, filter and
// scope; the model shows the rows those leave visible, in that order. It
// never copies the table: a row is read when a view asks for it, a block of
// neighbours with it, and a few blocks stay cached. Rows are found again by
// going to a record already read (or the top or bottom) and skipping from
// there, so rows far apart never walk from the top each time.
//
// What the model shows is a picture taken at refresh(): the row count, and
// each row as first read. After a write, or a new order, filter or scope,
// call refresh(). The model moves the table's cursor when it reads, and a
// view reads whenever it paints, also inside a question's event loop: a
// window positions the cursor itself (recNo(), goTo()) right before it reads
// or writes the row, and keeps no row in edit across a question.
//
// CP949 becomes QString here and nowhere deeper. Single thread, like the
// Table it reads.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QTableView;

namespace xb {
class Table;
}

// Turns one cell into its displayed text. `raw` is the column's field as
// stored (CP949, blank-padded; empty for a column without a field); `row`
// is the table positioned on the row, for cells built from several fields.
using CellFormat = std::function<QString(std::string_view raw, const xb::Table& row)>;

// The common formats.
QString formatTrimmed(std::string_view raw, const xb::Table& row);  // trailing blanks cut
QString formatRaw(std::string_view raw, const xb::Table& row);      // as stored
// "-1234567.50" -> "-1,234,567.50"; text that is not a number is shown trimmed.
QString formatNumber(std::string_view raw, const xb::Table& row);
// "20240506" or "2024.05.06" -> "2024.05.06"; a blank date is empty.
QString formatDate(std::string_view raw, const xb::Table& row);
// "0212345678" -> "02-1234-5678" (PhoneFormat, outer blanks cut).
QString formatPhone(std::string_view raw, const xb::Table& row);

enum class WidthUnit { Characters, Pixels };

struct TableColumn {
  std::string field;  // read for `raw`; may be empty when `format` reads the row
  QString caption;
  int width = 0;  // 0: the view's default width
  WidthUnit unit = WidthUnit::Characters;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  CellFormat format = formatTrimmed;
  bool byItsStart = false;  // a note shown by its start at `width`, however wide its field
};

// A right-aligned column of amounts grouped by thousands, `width` characters.
TableColumn amountColumn(std::string field, QString caption, int width);
// A left-aligned column of the field's text, trailing blanks cut, `width`
// characters; the caption is UTF-8.
TableColumn textColumn(const char* field, const char* utf8Caption, int width);
// `column` shown by its start at its own width: a note that would push the
// columns after it out of sight.
TableColumn shownByItsStart(TableColumn column);

// headerData(column, Qt::Horizontal, kShownCharactersRole): the characters
// of its field the column shows whole, the width it is sized for; -1 for a
// long text shown by its start (TypicalWidth.h).
constexpr int kShownCharactersRole = Qt::UserRole + 1;

class TableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // `table` must outlive the model. The model shows no rows until the
  // first refresh() (the table may be opened later).
  TableModel(xb::Table& table, std::vector<TableColumn> columns, QObject* parent = nullptr);
  ~TableModel() override;

  // Forgets every row read, counts the visible rows anew and resets the
  // views. A closed table, or one the engine cannot count, shows no rows.
  void refresh();

  // The record number of model row `row`; 0 when out of range or when the
  // row has gone since refresh() (deleted or moved by another writer).
  uint32_t recNo(int row) const;
  // The model row showing record `recNo`; -1 when the record is not among
  // the visible rows (deleted, filtered out, outside the scope).
  int rowOf(uint32_t recNo) const;

  // Sets each column's width on `view`: wide enough for the widest typical
  // value of its field in the view's font (TypicalWidth.h), never narrower
  // than its caption; pixel widths are kept as given.
  void applyColumnWidths(QTableView& view) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int captionWidth(const QTableView& view, int c) const;
  int shownCharacters(int c) const;
  struct Row {
    uint32_t recNo = 0;  // 0: the row was not found (gone since refresh)
    std::vector<QString> cells;
  };
  struct Block {
    std::vector<Row> rows;
    uint64_t lastUse = 0;
  };

  const Row& rowAt(int row) const;
  void loadBlock(int block) const;
  bool positionAt(int row) const;
  Row readCurrent() const;

  xb::Table& table_;
  std::vector<TableColumn> columns_;
  int count_ = 0;
  // Cached blocks of consecutive rows, by block number.
  mutable std::map<int, Block> blocks_;
  // Record numbers of rows read since refresh(), by model row: where a
  // later read starts skipping from. One per block, so it stays small.
  mutable std::map<int, uint32_t> anchors_;
  mutable uint64_t uses_ = 0;
  // Views sized while the table was closed, sized again at the next refresh.
  mutable std::vector<QPointer<QTableView>> unsizedViews_;
};
