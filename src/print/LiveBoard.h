// LiveBoard: the preview window over a spool still being written. It shows
// the first page at once, modal to the program, and takes the pages that
// follow while the run writes them; closing it ends the run.
#pragma once

#include <filesystem>

#include "print/PrintUi.h"
#include "print/xPrtBoard.h"

class LiveBoard : public LivePreview {
 public:
  // Shows page 1 of `spool`; an unreadable spool is told and the preview
  // is closed() from the start.
  explicit LiveBoard(const std::filesystem::path& spool);

  void pagesWritten(int pages) override { board_.setPagesWritten(pages); }
  bool closed() const override { return closed_; }
  void finished(int pages) override;

  TFormPrtBoard& board() { return board_; }

 private:
  TFormPrtBoard board_;
  bool closed_ = false;
};
