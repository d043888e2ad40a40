// The desk's list draws a reservation's row in red text, every cell of it,
// and the selected row in the grid's normal selection colours.
#include <QColor>
#include <QImage>
#include <QTableView>

#include "ReceptionFixture.h"
#include "common/grids/RowGrid.h"
#include "dispatch/desk/DeskListModel.h"

namespace {

using DeskListModelTest = ReceptionFixture;

// Pixels of `row` in `image` that are clearly red: red well above green and
// blue, whatever the style's anti-aliasing.
int clearlyRedPixels(const QImage& image, const QRect& row) {
  int red = 0;
  // QRect's bottom() and right() are the last row and column inside the rectangle, hence `<=`. An
  // empty rectangle has bottom() below top(), so nothing is counted and the result is 0.
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Pure red (255, 0, 0) counts. A half-blended edge on white, about (255, 128, 128), does
      // not, because its green and blue are over 90.
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
    }
  return red;
}

TEST_F(DeskListModelTest, AReservationsRowIsRedInEveryColumn) {
  const struct {
    const char* reservation;
    bool red;
  } cases[] = {{"09:30", true}, {"23:59", true}, {"  :  ", false}, {"     ", false}, {" 9:30", false}};
  // The rows are added in the order of `cases`, so the model's row number can index `cases` below.
  // A blank mask, plain spaces and a time whose first digit is blank all stand for a row that is
  // not red.
  for (const auto& c : cases)
    addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD07", std::string(c.reservation)},
                   {"DRD02", cp("김철수")}, {"DRD11", "15000"}});
  DeskListModel model(t.drd);
  model.refresh();
  ASSERT_EQ(model.rowCount(), int(std::size(cases)));
  for (int row = 0; row < model.rowCount(); ++row)
    for (int column = 0; column < model.columnCount(); ++column) {
      // An invalid QVariant and a valid colour other than red both count as not red, so the model
      // is free to return either for an ordinary row.
      const QVariant colour = model.data(model.index(row, column), Qt::ForegroundRole);
      EXPECT_EQ(colour.isValid() && colour.value<QColor>() == QColor(Qt::red), cases[row].red)
          << "reservation \"" << cases[row].reservation << "\", column " << column;
    }
}

TEST_F(DeskListModelTest, TheSelectedReservationKeepsTheNormalColours) {
  // Both rows hold the same reservation, so the selection is the one thing that can make their
  // drawing differ.
  for (int i = 0; i < 2; ++i)
    addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD07", std::string("09:30")},
                   {"DRD02", cp("김철수")}, {"DRD06", cp("역전")}, {"DRD11", "15000"}});
  DeskListModel model(t.drd);
  model.refresh();
  QTableView* grid = makeRowGrid(&model);
  grid->resize(900, 200);
  grid->selectRow(1);
  grid->show();
  const QImage picture = grid->viewport()->grab().toImage();
  // visualRect() answers in logical pixels, but the grabbed image is in device pixels. At a ratio
  // of 2, a row with top 30 and height 30 covers image rows 60 to 119. Cutting with picture.rect()
  // keeps the pixel reads inside the image.
  const auto rowRect = [&](int row) {
    const QRect first = grid->visualRect(model.index(row, 0));
    const qreal scale = picture.devicePixelRatio();
    return QRectF(0, first.top() * scale, grid->viewport()->width() * scale, first.height() * scale)
               .toRect() &
           picture.rect();
  };
  // Row 0 is the control: without it, a grid that drew nothing would also pass the zero check on
  // row 1.
  EXPECT_GT(clearlyRedPixels(picture, rowRect(0)), 0) << "the reservation's row is drawn red";
  EXPECT_EQ(clearlyRedPixels(picture, rowRect(1)), 0) << "the selected row keeps the selection's colours";
  // The grid is deleted here, while the model it shows, a local, is still alive.
  delete grid;
}

}  // namespace
