// Delete-all window; see xDBClear.h.
#include "data/maintenance/xDBClear.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/edit/PasswordEcho.h"
#include "common/ScreenCentre.h"
#include "data/maintenance/DeleteAllRun.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

// Empties the tables once an approval code has been typed. The constructor hands the input field
// and this code to addCodeGateButtons, which supplies the two buttons. BitBtnOkClick then tests
// the data folder with clearingAllowedOn and runs data::DeleteAllRun over Tables, which must be
// filled before the click. The input field has a second use: during the run file() writes the
// current entry into it.
const char* const TFormDBClear::kApprovalCode = "40719253";

bool clearingAllowedOn(const std::string& text) {
  if (!paths::givenWithDriveLetter(text)) return false;
  // The length is tested first, so text[1] is not read from a text of one character.
  if (text.size() < 2 || text[1] != ':') return true;  // a local absolute path
  // The cast matters because std::toupper is undefined for negative values, which a plain char can
  // hold for bytes of Korean text.
  char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  // Past the first test, "d:\data" gives 'D' and is allowed, while "G:\data" gives 'G' and is
  // refused.
  return drive >= 'B' && drive <= 'F';
}

TFormDBClear::TFormDBClear(AppContext& context, QWidget* parent)
    : MaintenanceDialog(parent), context_(context) {
  setWindowTitle(QStringLiteral("모든 자료삭제"));
  // Without the close button hint the title bar carries only the title.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  centreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  EditPassWord = new QLineEdit(this);
  EditPassWord->setObjectName(QStringLiteral("EditPassWord"));
  maskWithAsterisks(EditPassWord);  // the approval code is typed unseen
  layout->addWidget(EditPassWord);
  LabelM1 = new QLabel(QStringLiteral("위의 입력란에 승인코드를 입력하십시오."), this);
  LabelM2 = new QLabel(QStringLiteral("승인코드를 입력하여야만"), this);
  LabelM3 = new QLabel(QStringLiteral("자료삭제를 할 수 있습니다."), this);
  for (QLabel* l : {LabelM1, LabelM2, LabelM3}) layout->addWidget(l);
  for (const char* line :
       {"경고", "작업전에 다음사항을 확인하십시오.",
        "1. 랜버전이라면 다른 사용자가 있어서는 안됩니다.", "2. 이 창외는 모두 닫혀있어야 합니다."})
    layout->addWidget(new QLabel(QString::fromUtf8(line), this));
  layout->addWidget(gOverall);
  // The base label and file bar are not needed, since the input field names the current entry.
  lbFile->hide();
  gFile->hide();
  const CodeGateButtons gate = addCodeGateButtons(this, layout, EditPassWord, kApprovalCode,
                                                  QStringLiteral("닫기"));
  BitBtnOk = gate.ok;
  BitBtnClose = gate.close;
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormDBClear::BitBtnOkClick);
  EditPassWord->selectAll();
  EditPassWord->setFocus();
}

// Replaces the typed code with the entry's name, then passes the call on so the base class still
// does its own part.
void TFormDBClear::file(const QString& label, int percent) {
  EditPassWord->setText(label);
  MaintenanceDialog::file(label, percent);
}

void TFormDBClear::functionKey(int key) {
  if (key == Qt::Key_F12 && BitBtnOk->isEnabled()) BitBtnOk->click();
}

void TFormDBClear::BitBtnOkClick() {
  if (running() || !BitBtnOk->isEnabled()) return;
  if (!clearingAllowedOn(context_.dataFolderText())) {
    ShowInfo(data::serverOnlyNotice(QStringLiteral("삭제작업"),
                                    cp949::toQString(context_.dataFolderText())));
    // Refused, failed and finished clearings all close with the same result, so the opener cannot
    // tell them apart by it.
    done(QDialog::Accepted);
    return;
  }
  data::DeleteAllRun run(context_.dataFolder(), Tables, *this);
  // Must come before the run, or the names file() puts in the field would show as asterisks.
  EditPassWord->setEchoMode(QLineEdit::Normal);  // now it names the table being cleared
  bool cleared = false;
  runGuarded([&] { cleared = run.ClearAll(context_.now()); });
  raise();
  if (cleared) {
    ShowInfo(
        QStringLiteral("모든 자료를 삭제하였습니다.\r\r경우에 따라 제품정보는 삭제되지 "
                       "않을수도 있습니다.\r"));
  } else {
    QString text = QStringLiteral(
                       "모든자료삭제를 중지하였습니다.\r\r화일의 삭제중에 문제가 "
                       "발생하였습니다.\r\r\r\r다음과 같은 화일들을 찾지못하거나 "
                       "다른사용자가 사용중입니다.\r") +
                   QString(60, '-') + QStringLiteral("\r");
    // The two lists run in parallel: reason i belongs to problem i.
    for (size_t i = 0; i < run.problems().size(); ++i)
      text += QString::fromStdString(run.problems()[i]) + QStringLiteral(" : ") +
              run.reasons()[i] + '\r';
    ShowInfo(text);
  }
  done(QDialog::Accepted);
}
