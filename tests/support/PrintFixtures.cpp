// Print test doubles.
#include "PrintFixtures.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include "platform/CodePage.h"
#include "print/PageSetupModel.h"
#include "print/PreviewSpool.h"

// Stands in for the printer and the print windows, and reads a printed PDF back as positioned
// words. createPrinter logs each name it accepts and returns a QPrinter aimed at the catalog's one
// output file; a name outside the catalog gives null and is not logged. ScriptedPrintUi installs a
// ScriptedUi and shares its action queue, previews and dialog count with it, so a test can still
// queue actions and read results after handing the UI object over. ReadPdfWords works apart from
// these, on any PDF path.
std::unique_ptr<QPrinter> PdfPrinterCatalog::createPrinter(const QString& name,
                                                           bool landscape) const {
  if (!names_.contains(name)) return nullptr;
  created << name;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(output_.string()));
  printer->setResolution(600);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setFullPage(true);
  return printer;
}

namespace {

class ScriptedUi : public PrintUi {
 public:
  ScriptedUi(std::shared_ptr<std::deque<ScriptedPrintUi::Action>> setups,
             std::shared_ptr<std::vector<ScriptedPrintUi::Preview>> previews,
             std::shared_ptr<int> shown)
      : setups_(std::move(setups)), previews_(std::move(previews)), shown_(std::move(shown)) {}

  void runSetup(PageSetupModel& model) override {
    // Counted before the script is looked at, so a dialog that finds no action left still shows up
    // in dialogsShown().
    ++*shown_;
    if (setups_->empty()) return;
    // Taken off the queue before it runs, so an action that led to another setup dialog would meet
    // the next entry, not itself.
    ScriptedPrintUi::Action action = std::move(setups_->front());
    setups_->pop_front();
    action(model);
  }

  void showPreview(const std::filesystem::path& spool, int pages) override {
    ScriptedPrintUi::Preview preview{pages, {}};
    // Spool pages count from 1, so page n ends up in lines[n - 1]. The text is copied now, which
    // keeps the record independent of the spool file.
    for (int page = 1; page <= pages; ++page) {
      std::vector<std::string> lines;
      ReadSpoolPage(spool, page, &lines);
      preview.lines.push_back(lines);
    }
    previews_->push_back(preview);
  }

 private:
  std::shared_ptr<std::deque<ScriptedPrintUi::Action>> setups_;
  std::shared_ptr<std::vector<ScriptedPrintUi::Preview>> previews_;
  std::shared_ptr<int> shown_;
};

}  // namespace

ScriptedPrintUi::ScriptedPrintUi()
    : setups_(std::make_shared<std::deque<Action>>()),
      previews_(std::make_shared<std::vector<Preview>>()),
      shownCount_(std::make_shared<int>(0)) {
  old_ = setPrintUi(std::make_unique<ScriptedUi>(setups_, previews_, shownCount_));
}

ScriptedPrintUi::~ScriptedPrintUi() { setPrintUi(std::move(old_)); }

ScriptedPrintUi::Action choosePreview() {
  return [](PageSetupModel& m) { m.choosePreview(); };
}

ScriptedPrintUi::Action choosePrinter() {
  return [](PageSetupModel& m) { m.choosePrint(); };
}

ScriptedPrintUi::Action chooseText(const std::filesystem::path& file) {
  // The path is captured by value because the action runs later, when the caller's argument may be
  // gone.
  return [file](PageSetupModel& m) { m.chooseTextFile(file); };
}

std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& pdf) {
  QProcess process;
  process.start(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  process.waitForFinished(60000);
  QString html = QString::fromUtf8(process.readAllStandardOutput());
  std::vector<PdfWord> words;
  int page = 0;
  // Page tags and words are matched in one scan, so counting the page tags passed so far gives
  // each word its page.
  static const QRegularExpression token(
      QStringLiteral("<page |<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"(-?[0-9.]+)\""
                     "[^>]*>([^<]*)</word>"));
  for (auto it = token.globalMatch(html); it.hasNext();) {
    QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    QString text = m.captured(4);
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Qt's PDF output maps the blank glyph to U+0001, so pdftotext joins the
    // words of a line; split them again, placing each by its offset in the
    // fixed-pitch run (a Hangul syllable is two columns wide).
    auto columns = [](QChar c) { return c.unicode() >= 0x1100 ? 2 : 1; };
    int total = 0;
    for (QChar c : text) total += columns(c);
    double xMin = m.captured(1).toDouble();
    // Width of one column; max() avoids dividing by zero for an empty word. With xMin 100, xMax
    // 160 and "AB", U+0001, "CDE", total is 6 and advance 10, so "AB" stands at 100 and "CDE",
    // starting at column 3, at 130.
    double advance = (m.captured(3).toDouble() - xMin) / std::max(total, 1);
    int column = 0;
    qsizetype start = 0;
    int startColumn = 0;
    // Runs one step past the last character so that the end of the text closes the final word just
    // as a separator does.
    for (qsizetype i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != QChar(1)) {
        column += columns(text[i]);
        continue;
      }
      // Leading, trailing or doubled separators leave an empty run, which is dropped, though each
      // still takes up a column below.
      if (i > start) {
        words.push_back({page, xMin + startColumn * advance, m.captured(2).toDouble(),
                         text.mid(start, i - start)});
      }
      if (i < text.size()) column += 1;
      start = i + 1;
      startColumn = column;
    }
  }
  return words;
}

std::string Cp949(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }
