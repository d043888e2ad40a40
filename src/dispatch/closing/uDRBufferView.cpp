// The archive's detail window.
#include "dispatch/closing/uDRBufferView.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {
// Shows one closed trip as captioned labels. The constructor copies the values from the cursor's
// current row, so later moves of the cursor do not change the window, and value() finds a label
// again by its caption.
const char* const kViewPositionKey = "FormDRBufferView";
}  // namespace

TFormDRBufferView::TFormDRBufferView(const xb::Table& drh, QWidget* parent)
    : PlacedDialog(kViewPositionKey, parent) {
  setWindowTitle(QStringLiteral("상세 정보"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto text = [&](const char* field) { return cp949::toQString(TrimStr(drh.getString(field))); };
  // Groups the thousands, so 35000 is shown as 35,000.
  auto amount = [&](const char* field) {
    return QString::fromStdString(AmountFormat("9,999,999", double(drh.getInt(field))));
  };
  // Built once from the row under the cursor; the caller must have positioned it. The captions
  // also serve as lookup keys, so they must differ from one another.
  const std::pair<QString, QString> rows[] = {
      {QStringLiteral("접수번호"), text("DRH30")},
      {QStringLiteral("접수시간"), text("DRH15")},
      {QStringLiteral("고객성명"), text("DRH02")},
      {QStringLiteral("차량정보"), text("DRH03")},
      {QStringLiteral("전화번호"), text("DRH12")},
      {QStringLiteral("업 체 명"), text("DRH13")},
      {QStringLiteral("출 발 지"), text("DRH06")},
      {QStringLiteral("도 착 지"), text("DRH08")},
      {QStringLiteral("운행요금"), amount("DRH11")},
      {QStringLiteral("추가/왕복"), amount("DRH24")},
      {QStringLiteral("드라이버"), text("DRH10")},
      {QStringLiteral("입금액"), amount("DRH14")},
      {QStringLiteral("참고사항\n(취소사유)"), cp949::toQString(drh.getMemo("DRH21"))}};
  for (const auto& [caption, value] : rows) {
    auto* label = new QLabel(value);
    // value() searches by this name; a changed caption must be changed in its callers too.
    label->setObjectName(caption);
    label->setWordWrap(true);
    form->addRow(caption, label);
  }
  layout->addLayout(form);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(cancel, 0, Qt::AlignRight);
  loadPosition(230, 210);
}

// The match is exact, including the line break inside the remarks caption.
QLabel* TFormDRBufferView::value(const QString& caption) const {
  return findChild<QLabel*>(caption);
}
