// The messenger spreadsheet window.
#include "sms/uSMS.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "common/AppContext.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "print/ExcelExport.h"
#include "sms/MessengerExport.h"
#include "sms/SenderParts.h"
#include "sms/SmsMemoFile.h"

namespace {

// Prepares a spreadsheet of recipients and message text for an external messenger program; nothing
// is sent from here. The opener supplies the data set and its field names before the window is
// shown, and the first show loads the saved texts and the message board. Export turns the filtered
// rows into a workbook and lists duplicate numbers in a separate text file. Closing the window
// stores the callback number, the message and the board.
constexpr size_t kNoticeBytes = 80;
// The messenger vendor's home page.
const char* const kMessengerPage = "http://www.arreo.com";

}  // namespace

TFormSMS::TFormSMS(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), boardFile_(context.dataLogFolder() / "SMS.INI") {
  setWindowTitle(QStringLiteral("문자메세지 서비스(SMS)"));
  callback_ = new QLineEdit(this);
  memo_ = new QPlainTextEdit(this);
  // eventFilter sees the memo's events first and can drop the keys that swallowedMessageKey picks
  // out.
  memo_->installEventFilter(this);
  length_ = new QLabel(QStringLiteral("0byte"), this);
  counter_ = new QLabel(this);
  board_ = new QListWidget(this);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  auto* commit = sms::commandButton(
      QStringLiteral("저장"), QStringLiteral("입력한 문장을 메시지 게시판에 저장합니다."), this);
  auto* web = sms::commandButton(QStringLiteral("홈페이지"), {}, this);
  auto* exportButton =
      sms::commandButton(QStringLiteral("아레오 엑셀 메신저용 파일(XLS) 생성"), {}, this);
  auto* quit = sms::commandButton(QStringLiteral("종료[&X]"), {}, this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("회신번호 :"), callback_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {commit, web, exportButton, quit}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("만든 엑셀 파일을 아레오 엑셀 메신저에서 불러와 문자메세지를 보냅니다."),
      this));
  layout->addLayout(form);
  layout->addWidget(memo_);
  layout->addWidget(length_);
  layout->addWidget(sms::makeSymbolPalette(memo_, this));
  layout->addWidget(board_);
  layout->addWidget(counter_);
  layout->addLayout(buttons);
  layout->addWidget(progress_);

  // Connected before showEvent fills the memo, so the length label also follows the loaded
  // message.
  connect(memo_, &QPlainTextEdit::textChanged, this, &TFormSMS::memoChanged);
  connect(commit, &QPushButton::clicked, this, &TFormSMS::CommitClick);
  connect(exportButton, &QPushButton::clicked, this, &TFormSMS::ExportClick);
  connect(web, &QPushButton::clicked, this,
          [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMessengerPage))); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(board_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // Qt passes a null string when the list no longer has a current item. The test keeps that from
    // wiping the text in the memo.
    if (!text.isNull()) memo_->setPlainText(text);
  });
}

TFormSMS::~TFormSMS() = default;

// The loading waits for the first show because DataSet is set after construction. exchange returns
// the old flag, so a later show, for instance after hiding, doesn't overwrite what the operator
// has typed.
void TFormSMS::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (std::exchange(shown_, true)) return;
  FormPositionLoad(this, "SMS", 250, 300);
  callback_->setText(cp949::toQString(StringSettingLoad("SMS", "REQNUMBER", " ")));
  memo_->setPlainText(cp949::toQString(
      StringSettingLoad("SMS", "MSG", cp949::fromUtf8Lossy("보내실 문자 메세지를 적으세요."))));
  // The rows the export will walk: the filter applies.
  const uint32_t rows = DataSet ? DataSet->keyCount() : 0;
  counter_->setText(QStringLiteral("전송 대상 : 총 ") + QString::number(rows));
  const sms::Board stored = sms::loadBoard(boardFile_);
  // Remembered until closing, where a board that isn't writable is left untouched on disk.
  boardWritable_ = stored.writable;
  for (const std::string& message : stored.messages) board_->addItem(cp949::toQString(message));
}

// Runs on each change of the memo. At 79 bytes only the label changes; at 80 the notice appears
// too. It only informs: the text isn't shortened here and the export isn't blocked.
void TFormSMS::memoChanged() {
  const size_t bytes = sms::memoText(memo_).size();
  length_->setText(QString::number(bytes) + QStringLiteral("byte"));
  if (bytes >= kNoticeBytes)
    ShowInfo(QStringLiteral("보내실 최대 문자수는 영문 80자, 한글 40자입니다."));
}

bool TFormSMS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && sms::swallowedMessageKey(event)) return true;
  return QDialog::eventFilter(watched, event);
}

// Adds the text to the list on screen only. The board file is written in done.
void TFormSMS::CommitClick() { board_->addItem(memo_->toPlainText()); }

void TFormSMS::ExportClick() {
  QFileDialog dialog(this, {}, QString::fromStdString(context_.folders().program.string()),
                     QStringLiteral("Excel Files (*.xlsx)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets one, so "list" becomes "list.xlsx".
  dialog.setDefaultSuffix(QStringLiteral("xlsx"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportTo(dialog.selectedFiles().first().toStdString());
}

// Does the export without asking for a file name. The result tells only whether the workbook was
// written; trouble with the duplicates list is shown but doesn't change it.
bool TFormSMS::ExportTo(const std::filesystem::path& file) {
  if (!DataSet) return false;
  // Separators typed in the callback number are dropped for the export, so "02-123-4567" becomes
  // "021234567". The field itself keeps what was typed.
  const std::string callback = DigitsOnly(sms::editBytes(callback_));
  const std::string message = sms::messengerText(sms::memoText(memo_));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A range of 0 to 0 makes Qt show a busy bar, as no row count is reported during the work. The
  // range 0 to 1 afterwards stops it.
  progress_->setRange(0, 0);
  const sms::MessengerRows rows =
      sms::messengerRows(*DataSet, NameField, PhoneField, callback, message);
  QString error;
  const bool written = WriteExcelRows(rows.rows, file, &error);
  progress_->setRange(0, 1);
  // The wait cursor has to be undone before any message box below appears, and each override needs
  // exactly one restore.
  QApplication::restoreOverrideCursor();
  if (written)
    QApplication::beep();
  else
    ShowPlain(error);
  // Duplicates are reported even when the workbook couldn't be written. The file gets one number
  // per line, and no file is written when there are none.
  if (!rows.duplicates.empty()) {
    const std::filesystem::path list =
        context_.dataFolder() / std::filesystem::path(u8"중복자료.TXT");
    std::string text;
    for (const std::string& number : rows.duplicates) text += number + "\r\n";
    if (sms::WriteStringToFile(text, list))
      ShowPlain(sms::duplicatesNotice(rows.duplicates.size(), list));
    else
      ShowError(QStringLiteral("파일을 저장하지 못했습니다 : ") +
                QString::fromStdString(list.string()));
  }
  return written;
}

// Runs on each way of closing the dialog, so the settings are kept after a cancel too.
void TFormSMS::done(int result) {
  FormPositionSave(this, "SMS", y(), x());
  StringSettingSave("SMS", "REQNUMBER", sms::editBytes(callback_));
  StringSettingSave("SMS", "MSG", sms::removeCrLf(sms::memoText(memo_)));
  // The whole list is written, both the messages loaded at the first show and those added since.
  if (boardWritable_) {
    std::vector<std::string> messages;
    for (int i = 0; i < board_->count(); ++i)
      messages.push_back(cp949::fromQStringLossy(board_->item(i)->text()));
    sms::saveBoard(boardFile_, messages);
  }
  QDialog::done(result);
}
