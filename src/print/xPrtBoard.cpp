// The preview window.
#include "print/xPrtBoard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/KeyPreview.h"
#include "common/ScreenCentre.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "print/PreviewSpool.h"
#include "print/PrinterFont.h"

// Shows one page of a preview spool at a time and lets the reader move between pages and change
// the text size. The scroll bar holds the page position: the buttons move it, and its signal makes
// showPage read that page from the spool and refresh the caption. load shows the first page
// directly and has to succeed before the window is used. While the spool grows, the page count
// setters widen the scroll range.
TFormPrtBoard::TFormPrtBoard(std::filesystem::path spool, int pageCount, QWidget* parent)
    : QDialog(parent), spool_(std::move(spool)), pageCount_(std::max(pageCount, 1)) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormPrtBoard"));
  setWindowTitle(QStringLiteral("미리보기"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  centreOnScreen(this);
  setWindowState(Qt::WindowMaximized);
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar1->setRange(1, pageCount_);
  SpinButtonUp = new QToolButton(this);
  SpinButtonUp->setArrowType(Qt::UpArrow);
  SpinButtonDown = new QToolButton(this);
  SpinButtonDown->setArrowType(Qt::DownArrow);
  StaticText1 = new QLabel(this);
  BitBtnLittle = new QPushButton(QStringLiteral("더작게"), this);
  BitBtnSmall = new QPushButton(QStringLiteral("작 게"), this);
  BitBtnNormal = new QPushButton(QStringLiteral("보 통"), this);
  BitBtnClose = new QPushButton(QStringLiteral("닫기"), this);
  bar->addWidget(ScrollBar1, 1);
  bar->addWidget(SpinButtonUp);
  bar->addWidget(SpinButtonDown);
  bar->addWidget(StaticText1);
  for (QPushButton* b : {BitBtnLittle, BitBtnSmall, BitBtnNormal, BitBtnClose}) {
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTabChangesFocus(false);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setStyleSheet(QStringLiteral("color: black; background: white"));
  Memo1->setFont(PrinterFont("", 9));
  root->addWidget(Memo1, 1);

  // Connected after setRange, which moves the bar from 0 to 1 and would otherwise read the spool
  // during construction.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TFormPrtBoard::showPage);
  // The two arrows jump to the first and the last page, not by one page.
  connect(SpinButtonUp, &QToolButton::clicked, this, [this] { ScrollBar1->setValue(1); });
  // The count is read at the click, so the jump reaches the newest page of a growing spool.
  connect(SpinButtonDown, &QToolButton::clicked, this,
          [this] { ScrollBar1->setValue(pageCount_); });
  // A size button changes only the font of the text area; the page is not read again. The size is
  // captured by value because the parameter is gone when the click comes.
  auto sizeButton = [this](QPushButton* b, int points) {
    connect(b, &QPushButton::clicked, this,
            [this, points] { Memo1->setFont(PrinterFont("", points)); });
  };
  sizeButton(BitBtnLittle, 4);
  sizeButton(BitBtnSmall, 6);
  sizeButton(BitBtnNormal, 9);
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFormPrtBoard::load() {
  // Called directly, since the bar already stands at 1 and setting it to 1 again would raise no
  // signal.
  if (!showPage(1)) {
    ShowError(QStringLiteral("미리보기 파일을 읽을 수 없습니다: %1")
                  .arg(QString::fromStdString(spool_.string())));
    return false;
  }
  return true;
}

// Also the slot of the scroll bar, where the result is dropped, so only load reports a read error.
// A direct call does not move the bar. The caption takes the new page number even when reading
// fails.
bool TFormPrtBoard::showPage(int page) {
  std::vector<std::string> lines;
  bool ok = ReadSpoolPage(spool_, page, &lines);
  QStringList text;
  for (const std::string& line : lines) text << cp949::toQString(line);
  Memo1->setPlainText(text.join(QLatin1Char('\n')));
  shown_ = page;
  showCaption();
  return ok;
}

void TFormPrtBoard::setPagesWritten(int pages) { setPages(pages, true); }

void TFormPrtBoard::setPageCount(int pages) { setPages(pages, false); }

void TFormPrtBoard::setPages(int pages, bool counting) {
  counting_ = counting;
  // An empty spool counts as one page, which keeps the range at 1 to 1.
  pageCount_ = std::max(pages, 1);
  // If the range shrinks below the page shown, Qt moves the bar back and showPage follows; growth
  // leaves the page alone.
  ScrollBar1->setRange(1, pageCount_);
  showCaption();
}

// Page 3 of 12 shows as "Page: 3 / 12", or as "Page: 3 / ?" while the spool is still being
// written.
void TFormPrtBoard::showCaption() {
  const QString count = counting_ ? QStringLiteral("?") : QString::number(pageCount_);
  StaticText1->setText(QStringLiteral("Page: %1 / %2").arg(shown_).arg(count));
}

void TFormPrtBoard::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_Escape, [this] { accept(); }}}, event->key()))
    QDialog::keyReleaseEvent(event);
}
