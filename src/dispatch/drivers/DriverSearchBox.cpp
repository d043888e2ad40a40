// The driver lists' search box.
#include "dispatch/drivers/DriverSearchBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/edit/xEdit.h"

// Builds the search box without a parent, so the caller must place it in a layout; its text box,
// hint and layout belong to it.
QGroupBox* driverSearchBox(TxEdit** edit) {
  auto* box = new QGroupBox(QStringLiteral("찾을 자료는[F8]"));
  *edit = new TxEdit;
  (*edit)->setObjectName(QStringLiteral("EditSearch"));
  (*edit)->SetMaxLength(29);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(*edit);
  layout->addWidget(new QLabel(QStringLiteral("관리번호나 성명으로 검색합니다.")));
  return box;
}
