// The sheet of a partner shop's other details.
#include "customers/shops/uSLCom.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "customers/shops/uSLComSet.h"
#include "data/tables/CodeTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {
// Edits a shop's other details as one row of fields per item, moved to and from the sheet as a
// single OtherDetailValues array. The constructor builds the fields, sets the captions and opens
// the sheet last; if that fails the fields stay blank and ready() is false. The pickable items
// reach PickCode() by a click on their caption or by Enter in an empty field. accept() saves and
// done() closes the sheet.
constexpr int kOtherDetailPickable = 12;  // items 02 .. 13 have a code list
}  // namespace

TFormSLCom::TFormSLCom(AppContext& context, std::string ownerKey, const std::string& ownerName,
                       QWidget* parent)
    : PlacedDialog("SLCom", parent, Qt::Tool), context_(context) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormSLCom"));
  setWindowTitle(QStringLiteral("기타내역 ( ") + cp949::toQString(TrimStr(ownerName)) +
                 QStringLiteral(" )"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < kOtherDetailCount; ++i) {
    // Names start at 02: index 0 gives "02" and index 13 gives "15". PickCode() reads these two
    // digits back out of the object name.
    const QString number = QStringLiteral("%1").arg(i + 2, 2, 10, QLatin1Char('0'));
    StaticText[i] = new QPushButton;
    StaticText[i]->setObjectName(QStringLiteral("StaticTextSLCOM") + number);
    StaticText[i]->setFlat(true);
    // Without focus the caption buttons stay out of the Tab order, so Tab goes from field to
    // field.
    StaticText[i]->setFocusPolicy(Qt::NoFocus);
    xEditSLCOM[i] = new TxEdit;
    xEditSLCOM[i]->setObjectName(QStringLiteral("xEditSLCOM") + number);
    xEditSLCOM[i]->SetMaxLength(kOtherDetailWidth);
    grid->addWidget(StaticText[i], i, 0);
    grid->addWidget(xEditSLCOM[i], i, 1);
    if (i < kOtherDetailPickable) {
      connect(StaticText[i], &QPushButton::clicked, this, [this, i] {
        PickCode(i);
        // The last pickable index is 11, so i + 1 is at most 12 and stays inside the array. The
        // focus moves on even when the list was cancelled.
        xEditSLCOM[i + 1]->setFocus();
      });
      xEditSLCOM[i]->installEventFilter(this);
    }
  }
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelButtons(this, [this] { accept(); }));
  showCaptions();
  loadPosition(240, 390);

  if (xb::Status s = sheet_.open(context_.dataFolder(), std::move(ownerKey)); !s.isOk()) {
    ShowError(s.message());
    return;
  }
  for (int i = 0; i < kOtherDetailCount; ++i) xEditSLCOM[i]->SetText(sheet_.values()[size_t(i)]);
}

void TFormSLCom::showCaptions() {
  const OtherDetailValues captions = loadOtherDetailCaptions(context_.programLogFolder());
  for (int i = 0; i < kOtherDetailCount; ++i)
    StaticText[i]->setText((i < kOtherDetailPickable ? QStringLiteral("*") : QStringLiteral(" ")) +
                           cp949::toQString(captions[size_t(i)]));
}

void TFormSLCom::OpenSettings() {
  TFormSLComSet dialog(context_.programLogFolder(), this);
  if (dialog.exec() == QDialog::Accepted) showCaptions();
}

void TFormSLCom::PickCode(int item) {
  // Items 12 and 13 have no code list, and this method is public, so the range is checked here as
  // well.
  if (item < 0 || item >= kOtherDetailPickable) return;
  TxTable picker(context_, SLWITHTableOpen);
  // The prefix "xEditSLCOM" is ten characters long, so mid(10) of "xEditSLCOM02" is "02" and the
  // list opened is "SLCOM02". Renaming the fields would break this.
  if (!picker.Execute("SLCOM" + cp949::fromQStringLossy(xEditSLCOM[item]->objectName().mid(10)),
                      this))
    return;
  // Cuts the value to the same width the field has as its typing limit.
  xEditSLCOM[item]->SetText(LeftBytesMbcs(picker.Value, kOtherDetailWidth));
}

void TFormSLCom::accept() {
  OtherDetailValues values;
  for (int i = 0; i < kOtherDetailCount; ++i) values[size_t(i)] = xEditSLCOM[i]->Text();
  if (xb::Status s = sheet_.save(values); !s.isOk()) {
    ShowError(s.message());
    return;
  }
  QDialog::accept();
}

void TFormSLCom::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { accept(); }}, {Qt::Key_F9, [this] { OpenSettings(); }}},
                    event->key()))
    QDialog::keyReleaseEvent(event);
}

bool TFormSLCom::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (int i = 0; i < kOtherDetailPickable; ++i)
      if (watched == xEditSLCOM[i] && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
          TrimStr(xEditSLCOM[i]->Text()).empty()) {
        // Returning true consumes the Enter, so neither the field nor the dialog acts on it as
        // well. In a field that already has text, Enter passes through unchanged.
        PickCode(i);
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLCom::done(int result) {
  // The sheet holds its table exclusively, so it is released here for saving and cancelling alike;
  // otherwise other users would stay locked out.
  sheet_.close();
  PlacedDialog::done(result);
}
