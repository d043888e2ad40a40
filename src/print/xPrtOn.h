// TxPrtOn: the print sink every report writes its lines through. It carries
// the print dialog's choices and sends each line to the printer ("PRT"), the
// preview spool ("SCR") or a CP949 text file with CRLF lines ("TXT"),
// placing rows and columns of a character grid in device pixels.
//
// A driver creates it, calls ShowSetup, opens the output with OpenOutput,
// lets the report print, and closes with CloseOutput. The line operations
// REQUIRE an open output.
#pragma once

#include <QString>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "print/PageGrid.h"
#include "print/PreviewSpool.h"

struct FontMarkup;

class QPainter;
class QPrinter;

class TxPrtOn {
 public:
  // `dataFolder`: the context's data folder, where the report templates
  // (sys/) and the company seal (IMAGE/) lie.
  explicit TxPrtOn(std::filesystem::path dataFolder);
  ~TxPrtOn();
  TxPrtOn(const TxPrtOn&) = delete;
  TxPrtOn& operator=(const TxPrtOn&) = delete;

  int CurrentLine = 0;  // row of the last line output; 0 at the top of a page
  int FontSize = 0;     // values the report fixes in the dialog; 0 = saved
  int Lpi = 0;
  int Cpi = 0;
  std::string Kind;               // "PRT", "SCR", "TXT", "LOOP" or "" (cancelled)
  std::string RangeList = "ALL";  // "ALL" or "ONE": ranges the dialog offers
  std::string Range;              // the range chosen (CP949)
  std::filesystem::path TextFileName;
  int Copies = 1;
  int LeftMargin = 2;
  int LeftMise = 0;
  int TopMargin = 2;
  int TopMise = 0;
  int BottomMargin = 0;
  int PageHeight = 6744;
  int PageWidth = 4676;
  int MaxChars = 94;
  int MaxLines = 90;
  int LastLine = 90;  // MaxLines - BottomMargin
  std::string LoopMenu = "N";
  bool Landscape = false;
  bool RangeChoice = false;
  bool TextOnly = false;
  int PageNo = 1;
  // Where the preview spool is written.
  std::filesystem::path SpoolPath = kPreviewSpoolName;

  // Runs the print dialog for the report `formId` and takes over its
  // results. Always true.
  bool ShowSetup(std::string_view formId);

  // Outputs `text` (CP949) at a row and column; CurrentLine := row. A row
  // past LastLine starts a new page and the text goes to its row 1.
  // Font markup "#Fss...#Lcc..." is honoured (see FontMarkup.h).
  void PrintLine(int row, int column, std::string_view text);
  // As PrintLine, moved by dy and dx device pixels, without fine offsets or
  // markup.
  void PrintAt(int row, int column, std::string_view text, int dy, int dx);
  // As PrintAt, moved by fractions of a line and of a character.
  void PrintScaled(int row, int column, std::string_view text, double rows, double columns);
  // As PrintScaled, drawn on the printer in bold at `pointSize`; the
  // printer's font is restored afterwards.
  void PrintScaledBold(int row, int column, std::string_view text, double rows, double columns,
                       int pointSize);
  // Ends the page: PageNo + 1, CurrentLine := 0.
  void NewPage();
  // Draws the company seal <dataFolder>/IMAGE/SYSTEM01.JPG in red on white,
  // 400 x 400 device pixels, on the printer page. Only for "PRT" output.
  void PrintStamp(int row, int column, int dy, int dx);

  // Opens the chosen output (printer job titled `title`, a new spool, or a
  // new text file) and sets PageNo to 1. False, after telling the operator,
  // when it cannot be opened.
  bool OpenOutput(const QString& title);
  // With the preview spool open: hands the lines written so far to the
  // file, so that the preview can read the pages already whole. A write
  // error counts as OutputFailed(); false then.
  bool FlushSpool();
  // Ends the printer job or closes the file. False, after telling the
  // operator, when a line could not be written.
  bool CloseOutput();
  // True once a line could not be written; later lines are dropped.
  bool OutputFailed() const { return failed_; }
  // True when the printer reports the job as aborted.
  bool PrinterAborted() const;

 private:
  PageGrid grid() const;
  // Moves an overflowing row to row 1 of a new page.
  int placeRow(int row);
  void draw(int x, int y, std::string_view text);
  void drawMarkup(int x, int y, const FontMarkup& m);
  void writeText(std::string_view text);

  std::filesystem::path dataFolder_;
  std::string fontName_;
  int printerFontSize_ = 8;
  QString printerName_;
  bool printerLandscape_ = false;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  PreviewSpoolWriter spool_;
  std::FILE* textFile_ = nullptr;
  std::unique_ptr<char[]> textBuffer_;  // textFile_'s buffer, kept across runs
  bool failed_ = false;
};
