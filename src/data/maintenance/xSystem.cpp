// System check window; see xSystem.h.
#include "data/maintenance/xSystem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/ScreenCentre.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/NormalCheck.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/maintenance/xSLEvent.h"
#include "data/units/ChangeLog.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// Checks the data tables, rebuilding them first when the precise check is chosen, and tells the
// operator the outcome. Both check buttons lead to RunCheck, which tests the folder, runs
// data::PreciseCheck if asked and then data::NormalCheck, the second only when the first went
// well. Both report their progress to this window through file(). The outcome goes to
// reportMemoLoss when memos were lost or made anew, otherwise to report. stamp_ is taken when the
// window is shown and is the time the precise check is given.
const char* const kSupportLine =
    "압축한 화일을 프로그램을 설치한 업체의 고객 지원 담당자에게 보내 주십시오.";

// The data folder as the office typed it, without a closing separator:
// the boxes name it followed by " 폴더".
QString folderText(const AppContext& context) {
  // "D:\DATA\" becomes "D:\DATA" and "C:\" becomes "C:". A lone "/" is kept, because the loop
  // stops at one character.
  QString text = cp949::toQString(context.dataFolderText());
  while (text.size() > 1 && (text.endsWith('/') || text.endsWith('\\'))) text.chop(1);
  return text;
}

}  // namespace

TFormSystem::TFormSystem(AppContext& context, QWidget* parent)
    : MaintenanceDialog(parent), context_(context) {
  setWindowTitle(QStringLiteral("시스템점검"));
  setWindowFlags(Qt::Tool);
  centreOnScreen(this);
  auto* layout = new QVBoxLayout(this);
  auto add = [&](const char* line) {
    layout->addWidget(new QLabel(QString::fromUtf8(line), this));
  };
  for (const char* line :
       {"작업전에 다음사항을 확인하십시오.", "1. 랜버전이라면 다른 사용자가 있어서는 안됩니다.",
        "2. 이 창외는 모두 닫혀있어야 합니다.",
        "3. 문제가 발생하여 이 작업을 하는 경우라면 프로그램을 ",
        "   완전히 종료하고 다시 시작하신후 이 작업을 하십시오.", "경고", "일반검사.",
        "정전등으로 인하여 비정상적으로 프로그램을 종료한 경우에 ",
        "일반검사를 하십시오. 이 작업은 자동백업을 하지 않습니다.", "정밀검사",
        "정밀검사를 선택하면 버전의 차이로 인한 문제점을 해결하며",
        "손상된 자료를 복구합니다. 기존의 자료는 다음의 폴더에 자",
        "동으로 보관되므로 비정상적으로  종료하더라도 복구가 가능", "합니다."})
    add(line);
  StaticTextBackUp = new QLabel(this);
  StaticTextBackUp->setObjectName(QStringLiteral("StaticTextBackUp"));
  // Laid out with the folder it names and a stamp of the length a run puts
  // there, so the window is sized for it whatever the folder's path.
  showBackUpFolder(context_.dataFolder() / "OLD0000000000");
  layout->addWidget(StaticTextBackUp);
  add("우편번호검사");
  add("우편번호 데이타베이스는 용량이 큰 관계로 검사에서 제외합");
  add("니다. 이 옵션을 선택하면 검사에 포함시킵니다.");
  CheckBoxPost = new QCheckBox(QStringLiteral("우편번호검사"), this);
  CheckBoxFull = new QCheckBox(QStringLiteral("전체자료적용"), this);
  layout->addWidget(CheckBoxPost);
  layout->addWidget(CheckBoxFull);
  LabelTable = new QLabel(this);
  LabelTable->setObjectName(QStringLiteral("LabelTable"));
  layout->addWidget(LabelTable);
  layout->addWidget(gOverall);
  // LabelTable shows the current entry in place of the base label, which is hidden with the file
  // bar.
  lbFile->hide();
  gFile->hide();
  BitBtnNormal = new QPushButton(QStringLiteral("일반검사[F11]"), this);
  BitBtnDetail = new QPushButton(QStringLiteral("정밀검사[F12]"), this);
  BitBtnEvents = new QPushButton(QStringLiteral("이벤트관리자"), this);
  BitBtnCancel = new QPushButton(QStringLiteral("닫기[Esc]"), this);
  addButtonRow(layout, {BitBtnNormal, BitBtnDetail, BitBtnEvents, BitBtnCancel});
  connect(BitBtnNormal, &QPushButton::clicked, this, [this] { RunCheck(false); });
  connect(BitBtnDetail, &QPushButton::clicked, this, [this] { RunCheck(true); });
  connect(BitBtnEvents, &QPushButton::clicked, this, [this] {
    // exec() returns only when the viewer has been closed, and closing it also closes the log it
    // reads.
    TFormSLEvent events(context_.dataFolder(), this);
    events.exec();
  });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // At its laid-out size from the start, never smaller than its contents,
  // whatever shows it first.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  // Has to run while StaticTextBackUp still holds the sample path; after the clear below, the size
  // would be worked out for an empty label.
  resize(sizeHint());
  // The copy folder is named once a run has made it.
  StaticTextBackUp->clear();
}

void TFormSystem::showEvent(QShowEvent* event) {
  MaintenanceDialog::showEvent(event);
  // Ten digits, down to the minute, taken anew at each showing. A check started much later still
  // carries this time, not that of the click.
  stamp_ = context_.now().toString(QStringLiteral("yyMMddHHmm"));
  ShowInfo(QStringLiteral(
      "1. 본 작업은 시스템 작업이므로 {환경정보}-{자료백업}을 필히 하십시오.\r2. 관리프로그램을 "
      "종료후, 실행하여 바로 본 작업을 진행하셔야 합니다.\r\r자료백업없이 문제발생시, 복구가 "
      "불가능하므로 A/S가 불가합니다.\r\r네트워크(서버/클라이언트)에서는 모든 컴퓨터의 관리 "
      "프로그램을 먼저 종료한후,\r서버(메인)에서만 프로그램을 다시 실행하여 본 작업을 "
      "진행하셔야 합니다."));
}

void TFormSystem::showBackUpFolder(const fs::path& folder) {
  StaticTextBackUp->setText(QString::fromStdString(folder.string()));
}

QDateTime TFormSystem::stampTime() const {
  // The stamp has a two-digit year, which Qt would place in the 1900s; with "20" in front, a stamp
  // beginning with 07 is read as 2007. An empty stamp gives no valid time, which is why RunCheck
  // tests for it first.
  return QDateTime::fromString(QStringLiteral("20") + stamp_, QStringLiteral("yyyyMMddHHmm"));
}

// Puts the entry's name into this window's own label, then lets the base class do its part.
void TFormSystem::file(const QString& label, int percent) {
  LabelTable->setText(label);
  MaintenanceDialog::file(label, percent);
}

void TFormSystem::functionKey(int key) {
  // click() does nothing on a disabled button, so both keys are dead once RunCheck has switched
  // the buttons off.
  if (key == Qt::Key_F11) BitBtnNormal->click();
  if (key == Qt::Key_F12) BitBtnDetail->click();
}

void TFormSystem::RunCheck(bool precise) {
  if (running()) return;
  std::error_code ec;
  // This table's presence is the sign that the folder really holds the data, so it is looked for
  // even when the postcode box is not ticked. A lookup that fails with an error counts as a
  // missing file.
  if (!fs::exists(paths::resolve(context_.dataFolder(), "POSTCODE.DBF"), ec)) {
    ShowInfo(QStringLiteral("현재 지정된 서버명 [ ") + folderText(context_) +
             QStringLiteral(" ]이") + QStringLiteral("\r\r") +
             QStringLiteral("잘못되었거나 데이타베이스화일에 문제가 있습니다.") +
             QStringLiteral("\r\r") +
             QStringLiteral("{ 환경정보-서버지정 }에서 설정값을 변경하셔야 합니다."));
    done(QDialog::Rejected);
    return;
  }
  // The check works on a local data folder only; one reached over the network closes the window
  // before anything is touched.
  if (paths::isNetworkPath(context_.dataFolderText())) {
    ShowInfo(data::serverOnlyNotice(QStringLiteral("시스템점검"), folderText(context_)));
    done(QDialog::Rejected);
    return;
  }
  // They stay off from here on, as the method ends by closing the window.
  for (QPushButton* b : {BitBtnNormal, BitBtnDetail, BitBtnEvents, BitBtnCancel})
    b->setEnabled(false);
  // Built for a normal check too, because the code after the run asks it for damage and made memos
  // in either case. The boxes are read here, before the run starts.
  data::PreciseCheck detail(context_.dataFolder(), Tables, CheckBoxFull->isChecked(), *this,
                            CheckBoxPost->isChecked());
  data::NormalCheck normal(context_.dataFolder(), Tables, CheckBoxPost->isChecked(), *this);
  bool ok = false;
  // Kept apart from `ok` so that the report can tell which of the two checks failed and take its
  // list of problems.
  bool preciseOk = true;
  runGuarded([&] {
    // Comes before both checks, so neither starts with those leftovers still in the folder.
    data::removeLeftovers(context_.dataFolder());
    // For a normal check `!precise` is already true, so detail.run is not called and both flags
    // become true.
    ok = preciseOk = !precise || detail.run(stamp_.isEmpty() ? context_.now() : stampTime());
    if (precise) {
      setWindowTitle(windowTitle() + detail.captionNote());
      std::error_code missing;
      // Tested even after a failed precise check: once the copy folder exists, the operator is
      // shown where it is.
      if (fs::exists(detail.copyFolder(), missing)) showBackUpFolder(detail.copyFolder());
    }
    // After a failed precise check the normal one is left out, and `ok` stays false.
    if (ok) ok = normal.run();
  });
  // Damage the precise check found is gone from what the normal check
  // reads after it (the rebuilt tables keep what could be read).
  std::vector<data::MemoDamage> damage = detail.memoDamage();
  // Adds only tables the precise check did not name. If it found rows 3 and 7 of table A, and the
  // normal check finds row 3 of A and row 2 of B, the list ends as A with 3 and 7, and B with 2.
  for (const data::MemoDamage& d : normal.memoDamage())
    if (std::none_of(damage.begin(), damage.end(),
                     [&](const data::MemoDamage& e) { return e.table == d.table; }))
      damage.push_back(d);
  if (!preciseOk)
    report(false, precise, detail.problems(), detail.failure());
  else if (ok && (!damage.empty() || !detail.madeMemos().empty()))
    reportMemoLoss(damage, detail.madeMemos(), precise ? detail.copyFolder() : fs::path());
  else
    report(ok, precise, normal.problems(), normal.failure());
  // The window closes as accepted after a failed check too; the outcome is told only in the boxes.
  done(QDialog::Accepted);
}

void TFormSystem::reportMemoLoss(const std::vector<data::MemoDamage>& damage,
                                 const std::vector<std::string>& madeMemos,
                                 const fs::path& copyFolder) {
  gOverall->setValue(gOverall->maximum());
  xb::Table log;
  // A log that cannot be opened only turns the logging off; the box below still names the damage.
  const bool logged = bool(SLEVENTTableOpen(log, context_.dataFolder()));
  constexpr size_t kLoggedRows = 100;  // a table's first rows; the box names them all
  for (const data::MemoDamage& d : damage) {
    // "DRM.DBF" is logged as "DRM"; a name without a dot is kept whole.
    const std::string table = d.table.substr(0, d.table.find('.'));
    // A table with 250 damaged rows gets 100 log entries, one with 3 gets 3, and none are written
    // when the log did not open.
    for (size_t i = 0; logged && i < d.rows.size() && i < kLoggedRows; ++i)
      (void)AppendChangeLog(table, cp949::fromUtf8Lossy("정리"),
                                  cp949::fromUtf8Lossy("메모손상"), std::to_string(d.rows[i]),
                                  log, context_.now());
  }
  QString text = QStringLiteral("시스템점검을 마쳤으나, 자료의 일부를 살리지 못했습니다.");
  if (!damage.empty())
    text += QStringLiteral("\r\r다음 행의 메모는 메모 화일이 잘렸거나 손상되어, 화일에 남아 있던 "
                           "부분만 남겼습니다 (이벤트관리자에도 기록했습니다):") +
            data::memoDamageLines(damage);
  // Made memo files can come without any damaged row, so this part stands on its own and not
  // inside the one above.
  if (!madeMemos.empty()) {
    QStringList names;
    for (const std::string& m : madeMemos) names << QString::fromStdString(m);
    text += QStringLiteral("\r\r메모 화일이 없어 빈 메모 화일을 새로 만들었습니다: ") +
            names.join(QStringLiteral(", ")) +
            QStringLiteral("\r그 테이블의 메모는 모두 비었습니다. 이제 백업할 수 있습니다.");
  }
  // An empty path means no copy was made, as in a normal check, so the operator is pointed to
  // earlier backups instead.
  text += copyFolder.empty()
              ? QStringLiteral("\r\r잃은 메모는 이전에 만든 백업파일에 남아 있을 수 있습니다.")
              : QStringLiteral("\r\r검사 전의 자료는 ") +
                    QString::fromStdString(copyFolder.string()) +
                    QStringLiteral(" 폴더에 그대로 있습니다.");
  ShowInfo(text);
}

void TFormSystem::report(bool ok, bool precise, const std::vector<std::string>& problems,
                         const QString& failure) {
  QString folder = folderText(context_);
  QString support = QString::fromUtf8(kSupportLine);
  if (!ok) {
    QString text = QStringLiteral(
                       "시스템점검을 중지하였습니다.\r\r화일의 생성,복사등의 작업에 "
                       "문제가 있습니다.\r현재 프로그램이 설치된 ") +
                   folder + QStringLiteral(" 폴더를 압축하여") + QStringLiteral("\r") + support +
                   QStringLiteral("\r\r\r");
    // The failure text is optional; without it the box goes straight on to the list of files.
    if (!failure.isEmpty()) text += failure + QStringLiteral("\r\r");
    text += QStringLiteral("다음과 같은 화일들을 찾지못하거나 다른사용자가 사용중입니다.\r") +
            QString(60, '-') + QStringLiteral("\r");
    for (const std::string& name : problems) text += QString::fromStdString(name) + '\r';
    ShowInfo(text);
    return;
  }
  // Only the normal check's box suggests the precise check as a next step; after a precise one the
  // advice is to pack the folder for support.
  if (!precise) {
    ShowInfo(
        QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 "
                       "[정밀검사]를 체크하고\r다시 한번 실행하십시요.\r\r손상된 자료가 "
                       "발견될 경우 삭제하므로 자료보관(BackUp)\r작업을 먼저 하십시요."));
    return;
  }
  // Sets the bar to its end before the box opens, wherever the last progress report left it.
  gOverall->setValue(gOverall->maximum());
  ShowInfo(QStringLiteral("시스템점검을 완료하였습니다.\r\r만약, 문제가 계속 발생한다면 더 이상 "
                          "다른 작업을 하지 마시고\r현재 프로그램이 설치된 ") +
           folder + QStringLiteral(" 폴더를 압축하여") + QStringLiteral("\r") + support);
}
