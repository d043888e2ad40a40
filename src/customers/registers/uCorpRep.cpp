// The partner-shop register window.
#include "customers/registers/uCorpRep.h"

#include <QMenu>
#include <QTableView>

#include "common/AppContext.h"
#include "common/xChangeNo.h"
#include "customers/selection/SelectionMark.h"
#include "customers/shops/ShopRenumber.h"
#include "customers/shops/uSLPrt21.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "print/xDBFtoXLS.h"

namespace {

// The fields of the Excel export with their column titles.
const std::pair<const char*, const char*> kShopExportFields[] = {{"SLM05", "관리번호"},
                                                                 {"SLM07", "구분일자"},
                                                                 {"SLM04", "고객분류"},
                                                                 {"SLM01", "업체명"},
                                                                 {"SLC08", "대표자명"},
                                                                 {"SLC06", "구분코드"},
                                                                 {"SLC18", "담당자명"},
                                                                 {"SLC19", "담당직책"},
                                                                 {"SLM12", "휴대폰"},
                                                                 {"SLM13", "전화번호"},
                                                                 {"SLM21", "사업부:우편번호"},
                                                                 {"SLM22", "사업부:시,구,동"},
                                                                 {"SLM23", "사업부:번지,호"},
                                                                 {"SLM27", "사업부:전화번호"},
                                                                 {"SLM28", "사업부:팩스번호"},
                                                                 {"SLM31", "본  사:우편번호"},
                                                                 {"SLM32", "본  사:시,구,동"},
                                                                 {"SLM33", "본  사:번지,호"},
                                                                 {"SLM34", "본  사:전화번호"},
                                                                 {"SLM35", "본  사:팩스번호"},
                                                                 {"SLC09", "개업일자"},
                                                                 {"SLC12", "년매출액"},
                                                                 {"SLC11", "사업번호"},
                                                                 {"SLC13", "종업원수"},
                                                                 {"SLC14", "사업업태"},
                                                                 {"SLC15", "사업종목"},
                                                                 {"SLM88", "참고사항"},
                                                                 {"SLC41", "기타1"},
                                                                 {"SLC43", "기타2"},
                                                                 {"SLC42", "기타3"},
                                                                 {"SLC44", "기타4"}};

}  // namespace

// Supplies what the shared list window leaves open: no leading columns, the commands and, in
// toggle, the mark. Each command joins a key, a button and its action in one entry, so a changed
// key must be changed in the caption too; key 0 makes a button without a key.
TFormCorpRep::TFormCorpRep(AppContext& context, QWidget* parent)
    : ShopListWindow(context, "SLCorpRep", QStringLiteral("업체자료 관리대장"), parent) {
  setObjectName(QStringLiteral("FormCorpRep"));
  setColumns({});
  setCommands({{Qt::Key_F2, QStringLiteral("번호변경[F2]"), [this] { ChangeNumber(); }},
               {Qt::Key_F4, QStringLiteral("삭제[F4]"), [this] { DeleteShop(); }},
               {Qt::Key_F5, QStringLiteral("검색[F5]"), [this] { SearchShop(); }},
               {Qt::Key_F6, QStringLiteral("정렬[F6]"), [this] { SortShops(); }},
               {Qt::Key_F9, QStringLiteral("업체카드[F9]"), [this] { PrintCards(); }},
               {Qt::Key_F10, QStringLiteral("관리대장[F10]"), [this] { PrintRegister(); }},
               {Qt::Key_F11, QStringLiteral("다중선택[F11]"), [this] { SelectByConditions(); }},
               {0, QStringLiteral("양식지정"), [this] { ChooseRegisterForm(); }},
               {0, QStringLiteral("닫기"), [this] { accept(); }}});
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area such as the table view Qt reports the position in viewport coordinates,
  // hence the mapping through viewport() rather than the grid itself. exec() blocks, so the menu
  // can live on the stack.
  connect(grid(), &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("업체자료 엑셀저장"), this, &TFormCorpRep::ExportExcel);
    menu.exec(grid()->viewport()->mapToGlobal(at));
  });
}

// Marks with the window's own token, the same one that the base class holds for its selection.
xb::Status TFormCorpRep::toggle() { return toggleMark(slc_, token_); }

// Gives the current shop another number: the dialog collects the new one, renumberShop carries it
// out on the data folder, and the grid is read again. followGrid comes first because the old
// number is taken from the table's cursor, not from the grid.
void TFormCorpRep::ChangeNumber() {
  followGrid();
  if (!onRow()) return;
  TFormChangeNo dialog(context_, this);
  dialog.Table = &slc_;
  dialog.KeyTag = "SLM05";
  dialog.OldNumber = slc_.getString("SLM05");
  // Noted before the dialog opens, since the dialog works on the same table and may move its
  // cursor; a cancel returns to this row.
  const uint32_t here = slc_.recNo();
  if (dialog.exec() != QDialog::Accepted) return refresh(here);
  const xb::Status s =
      renumberShop(context_.dataFolder(), {dialog.OldNumber, dialog.NewNumber, dialog.StartRecNo},
                   context_.now());
  // Tests the message rather than the status, so a text that comes with a success is shown as
  // well.
  if (!s.message().isEmpty()) ShowError(s.message());
  // With StartRecNo 12 and NextRecNo 15, a successful change with MoveToNext set goes to 15; a
  // failure, or MoveToNext unset, goes to 12.
  refresh(s && dialog.MoveToNext ? dialog.NextRecNo : dialog.StartRecNo);
}

// The non-empty message makes a selection compulsory here: with no shop marked it is shown and the
// print is not started.
void TFormCorpRep::PrintCards() {
  withSelection(QStringLiteral("선택항목이 인쇄로된 자료가 없으므로 출력이 불가능합니다.\n\n"
                               "해당위치에서 엔터(Enter)를 치면 인쇄/취소로 설정됩니다."),
                [this] {
                  TSLPrt21 print;
                  // The print shares the window's table and so sees the filter that withSelection
                  // has set. It must finish within this body, because the filter is cleared
                  // afterwards.
                  print.Table = &slc_;
                  print.DataFolder = context_.dataFolder();
                  print.RangeChoice = true;
                  print.Execute(QStringLiteral("업체카드 인쇄"));
                });
}

// The empty message lets the export run without a selection, in which case it covers every shop.
void TFormCorpRep::ExportExcel() {
  withSelection({}, [this] {
    TFormDBFtoXLS exporter(this);
    exporter.Table = &slc_;
    exporter.SettingsName = "FormCorpRep";
    // Field names and captions are two parallel lists, so both are pushed in the same pass to keep
    // their positions matched. The titles are UTF-8 in the source and are converted to code page
    // 949 for the exporter.
    for (const auto& [field, title] : kShopExportFields) {
      exporter.FieldNames.push_back(field);
      exporter.Captions.push_back(cp949::fromUtf8Lossy(title));
    }
    exporter.exec();
  });
}
