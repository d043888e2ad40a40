// The print sink: placing report lines on the printer, the preview spool
// and text files.
#include "print/xPrtOn.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "print/FontMarkup.h"
#include "print/PageSetupModel.h"
#include "print/PrintUi.h"
#include "print/PrinterCatalog.h"
#include "print/PrinterFont.h"
#include "print/SealPicture.h"

// Places report text on a printer, in a preview spool or in a text file, as Kind says with "PRT",
// "SCR" or "TXT". ShowSetup runs first, because it fills Kind, the margins, the page size and the
// font from the dialog. OpenOutput then opens the one output, the print methods and NewPage write
// to it, and CloseOutput ends it. A failed write only sets failed_, which stays set until the next
// OpenOutput and is reported once, at closing.
TxPrtOn::TxPrtOn(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

// Cleans up after a run that never reached CloseOutput. The painter has to end while the printer
// it draws on still exists.
TxPrtOn::~TxPrtOn() {
  if (painter_ && painter_->isActive()) painter_->end();
  if (textFile_) std::fclose(textFile_);
}

bool TxPrtOn::ShowSetup(std::string_view formId) {
  CurrentLine = 0;
  PageSetupModel model{std::string(formId), dataFolder_};
  // What the report fixes goes into the model before show, and the operator's choices are read
  // back only after the dialog has ended.
  model.fixedFontSize = FontSize;
  model.fixedLpi = Lpi;
  model.fixedCpi = Cpi;
  model.fixedLandscape = Landscape;
  model.fixedTextOnly = TextOnly;
  model.offerRanges(RangeList, RangeChoice);
  model.show();
  printUi().runSetup(model);
  model.close();

  const PrintSettings& s = model.settings;
  Kind = model.kind();
  Range = s.targetMode;
  TextFileName = model.textFile();
  Copies = s.copies;
  LeftMargin = s.leftMargin;
  LeftMise = s.leftMise;
  TopMargin = s.topMargin;
  TopMise = s.topMise;
  BottomMargin = s.bottomMargin;
  PageHeight = model.page().pixelsY;
  PageWidth = model.page().pixelsX;
  MaxLines = RoundHalfEven(model.page().linesPerPage);
  // The last line that may be printed: 66 lines with a bottom margin of 3 give 63.
  LastLine = MaxLines - BottomMargin;
  MaxChars = RoundHalfEven(model.page().charsPerLine);
  LoopMenu.assign(1, s.loopMenu ? 'Y' : 'N');
  TextOnly = s.textOnly;
  fontName_ = s.fontName;
  printerFontSize_ = s.fontSize;
  printerName_ = model.printerName();
  printerLandscape_ = s.landscape();
  return true;
}

// Built anew at each call, so it follows the present margins and page size.
PageGrid TxPrtOn::grid() const {
  return PageGrid{TopMargin, LeftMargin, MaxLines, MaxChars, PageHeight, PageWidth};
}

// Callers must print at the returned row. With LastLine 63, row 64 starts a new page and comes
// back as 1. CurrentLine is set again after NewPage, which puts it to 0.
int TxPrtOn::placeRow(int row) {
  CurrentLine = row;
  if (row <= LastLine) return row;
  NewPage();
  CurrentLine = 1;
  return 1;
}

void TxPrtOn::PrintLine(int row, int column, std::string_view text) {
  row = placeRow(row);
  // Markup and marks all begin with "#": a line without one is printed as
  // it is.
  const bool marked = text.find('#') != std::string_view::npos;
  std::optional<FontMarkup> markup = marked ? ParseFontMarkup(text) : std::nullopt;
  bool verbatim = marked && cp949::find(text, "PRT#F") != std::string::npos;
  // A plain line goes out as it came, without a copy.
  const std::string converted = markup                ? PlainText(*markup)
                                : verbatim || !marked ? std::string()
                                                      : WithoutCutMark(text);
  // This is only a view, so converted must stay alive until the line has been written.
  const std::string_view plain = markup || (marked && !verbatim) ? converted : text;
  if (Kind == "PRT") {
    // The fine offsets are in printer dots and apply to this output alone.
    int y = grid().y(row) + TopMise;
    int x = grid().x(column) + LeftMise;
    if (markup && !TextOnly) {
      drawMarkup(x, y, *markup);
    } else {
      draw(x, y, plain);
    }
  } else if (Kind == "SCR") {
    if (!spool_.write(markup ? std::string_view(PreviewText(*markup)) : plain)) failed_ = true;
  } else if (Kind == "TXT") {
    writeText(plain);
  }
}

// Unlike PrintLine, this reads no markup and adds no fine offsets; callers include them in dy and
// dx. In a text file each call makes a line of its own, and column and offsets have no effect.
void TxPrtOn::PrintAt(int row, int column, std::string_view text, int dy, int dx) {
  row = placeRow(row);
  if (Kind == "PRT") {
    draw(grid().x(column) + dx, grid().y(row) + dy, text);
  } else if (Kind == "SCR") {
    if (!spool_.write(text)) failed_ = true;
  } else if (Kind == "TXT") {
    writeText(text);
  }
}

void TxPrtOn::PrintScaled(int row, int column, std::string_view text, double rows, double columns) {
  // Turns a part of a line into dots, dropping the fraction: half a line on a page of 6600 dots
  // and 66 lines is 50 dots. The test guards against dividing by zero.
  int dy = MaxLines > 0 ? static_cast<int>(std::trunc(PageHeight * rows / MaxLines)) : 0;
  int dx = MaxChars > 0 ? static_cast<int>(std::trunc(PageWidth * columns / MaxChars)) : 0;
  PrintAt(row, column, text, dy + TopMise, dx + LeftMise);
}

void TxPrtOn::PrintScaledBold(int row, int column, std::string_view text, double rows,
                              double columns, int pointSize) {
  // Without an active painter there is no font to change, so the text goes out as an ordinary
  // line.
  if (!painter_ || !painter_->isActive()) {
    PrintScaled(row, column, text, rows, columns);
    return;
  }
  // Kept and put back afterwards, so the lines that follow return to the font used before.
  const QFont normal = painter_->font();
  QFont bold = PrinterFont(fontName_, pointSize);
  bold.setBold(true);
  painter_->setFont(bold);
  PrintScaled(row, column, text, rows, columns);
  painter_->setFont(normal);
}

// A text file gets no page mark, but the page number and line count move on for it as well.
void TxPrtOn::NewPage() {
  ++PageNo;
  CurrentLine = 0;
  if (Kind == "PRT") {
    if (printer_ && !printer_->newPage()) failed_ = true;
  } else if (Kind == "SCR") {
    if (!spool_.newPage()) failed_ = true;
  }
}

void TxPrtOn::PrintStamp(int row, int column, int dy, int dx) {
  if (Kind != "PRT" || !painter_ || !painter_->isActive()) return;
  QImage picture = RedSeal(
      QImage(QString::fromStdString(paths::resolve(dataFolder_, "IMAGE\\SYSTEM01.JPG").string())));
  // A picture that comes back null is left out without a message, and the print goes on.
  if (picture.isNull()) return;
  // The size is in printer dots, so it shrinks on paper as resolution rises: at 600 dpi, 400 dots
  // are about 17 mm.
  QRect square(grid().x(column) + dx, grid().y(row) + dy, 400, 400);
  painter_->drawImage(square, picture);
}

void TxPrtOn::draw(int x, int y, std::string_view text) {
  if (!painter_ || !painter_->isActive() || text.empty()) return;
  QFontMetrics metrics(painter_->font(), painter_->device());
  // drawText expects the baseline while y is the top of the line, so the ascent is added. The
  // metrics are taken for the painter's device to get it in printer dots.
  painter_->drawText(QPointF(x, y + metrics.ascent()), cp949::toQString(text));
}

void TxPrtOn::drawMarkup(int x, int y, const FontMarkup& m) {
  draw(x, y, m.head);
  QFont normal = painter_ ? painter_->font() : QFont();
  if (painter_) {
    // A markup size of 0 means none was given, and the run's own size is used.
    painter_->setFont(PrinterFont(fontName_, m.fontSize > 0 ? m.fontSize : printerFontSize_));
  }
  // The byte length of the head serves as its width in columns: a Hangul syllable takes two bytes
  // in code page 949 and counts as two.
  draw(x + grid().x(static_cast<double>(m.head.size())), y, m.middle);
  if (painter_) painter_->setFont(normal);
  draw(x + grid().x(m.tailColumn - 2), y, m.tail);
}

void TxPrtOn::writeText(std::string_view text) {
  if (!textFile_) return;
  // The bytes go out in their own encoding, and the file is open in binary mode, so the line end
  // is written out in full.
  if (std::fwrite(text.data(), 1, text.size(), textFile_) != text.size() ||
      std::fputs("\r\n", textFile_) < 0) {
    failed_ = true;
  }
}

bool TxPrtOn::OpenOutput(const QString& title) {
  PageNo = 1;
  failed_ = false;
  if (Kind == "PRT") {
    printer_ = printerCatalog().createPrinter(printerName_, printerLandscape_);
    if (printer_) {
      printer_->setDocName(title);
      painter_ = std::make_unique<QPainter>();
      if (painter_->begin(printer_.get())) {
        // Set after begin, which resets the painter's font and pen.
        painter_->setFont(PrinterFont(fontName_, printerFontSize_));
        painter_->setPen(Qt::black);
        return true;
      }
    }
    painter_.reset();
    printer_.reset();
    ShowError(QStringLiteral("프린터로 인쇄를 시작할 수 없습니다: %1").arg(printerName_));
    return false;
  }
  if (Kind == "SCR") {
    if (spool_.open(SpoolPath)) return true;
    ShowError(QStringLiteral("미리보기 파일을 만들 수 없습니다: %1")
                  .arg(QString::fromStdString(SpoolPath.string())));
    return false;
  }
  if (Kind == "TXT") {
    textFile_ = std::fopen(TextFileName.c_str(), "wb");
    if (textFile_) {
      // A month's print writes hundreds of megabytes: in large pieces.
      constexpr size_t kTextBuffer = size_t(1) << 20;
      if (!textBuffer_) textBuffer_ = std::make_unique<char[]>(kTextBuffer);
      // Must come before the first write to the file. The buffer is a member because it has to
      // outlive the open file, and later runs use it again.
      std::setvbuf(textFile_, textBuffer_.get(), _IOFBF, kTextBuffer);
      return true;
    }
    ShowError(QStringLiteral("텍스트 화일을 만들 수 없습니다: %1")
                  .arg(QString::fromStdString(TextFileName.string())));
    return false;
  }
  // An unknown Kind opens nothing and gives no message.
  return false;
}

// Also false when the output is not a preview, so false alone does not mean an error.
bool TxPrtOn::FlushSpool() {
  if (Kind != "SCR" || failed_) return false;
  if (!spool_.flush()) failed_ = true;
  return !failed_;
}

bool TxPrtOn::CloseOutput() {
  QString name;
  if (Kind == "PRT") {
    // Ended explicitly to learn the result, which destroying the painter would not give.
    if (painter_ && painter_->isActive() && !painter_->end()) failed_ = true;
    painter_.reset();
    printer_.reset();
    name = printerName_;
  } else if (Kind == "SCR") {
    if (spool_.isOpen() && !spool_.finish()) failed_ = true;
    name = QString::fromStdString(SpoolPath.string());
  } else if (Kind == "TXT") {
    // Closing writes out the rest of the buffer, so a full disk may show only here. The pointer is
    // then cleared to keep the destructor from closing the file twice.
    if (textFile_ && std::fclose(textFile_) != 0) failed_ = true;
    textFile_ = nullptr;
    name = QString::fromStdString(TextFileName.string());
  }
  if (failed_) ShowError(QStringLiteral("인쇄 내용을 기록할 수 없습니다: %1").arg(name));
  return !failed_;
}

// False when no printer is open, as for a preview or a text file.
bool TxPrtOn::PrinterAborted() const {
  return printer_ && printer_->printerState() == QPrinter::Aborted;
}
