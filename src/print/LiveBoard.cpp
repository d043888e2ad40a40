// The preview window over a spool still being written.
#include "print/LiveBoard.h"

LiveBoard::LiveBoard(const std::filesystem::path& spool) : board_(spool, 1) {
  board_.setPagesWritten(1);
  if (!board_.load()) {
    closed_ = true;
    return;
  }
  // Modal from the start, as the preview of a whole spool is: the run
  // goes on beneath it, letting the window's events through.
  board_.setWindowModality(Qt::ApplicationModal);
  QObject::connect(&board_, &QDialog::finished, &board_, [this] { closed_ = true; });
  board_.show();
}

void LiveBoard::finished(int pages) {
  if (closed_) return;
  board_.setPageCount(pages);
  board_.exec();
  closed_ = true;
}
