// The memo-loss notice of the migration copiers.
#include "data/maintenance/MemoLossNotice.h"

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace data {

QString memoLossNoticeText(const std::string& label, const std::filesystem::path& copyFolder) {
  // The two inputs differ in encoding: the label is CP949 and goes through cp949::toQString, while
  // the path is taken as UTF-8 by fromStdString. Swapping the two conversions would garble Korean
  // names.
  return QStringLiteral("사용자의 데이타베이스화일중에서 [ ") + cp949::toQString(label) +
         QStringLiteral(" ] 부분에서 문제발생\n\n"
                        "현재 버전의 프로그램에서 인식하지 못하는 문제가 있어\n"
                        "참고사항(메모)에 기록된 내용이 삭제되었습니다. \n\n"
                        "만약, 참고사항(메모)에 중요한 내용이 기록되어있다면\n") +
         QString::fromStdString(copyFolder.string()) +
         QStringLiteral(" 폴더자체를 압축해서\n"
                        "고객 지원실로 보내주시면 복구해 드리겠습니다.\n\n"
                        "감사합니다.");
}

// The wording is built in memoLossNoticeText(), so it can be had without opening a box.
void ShowMemoLossNotice(const std::string& label, const std::filesystem::path& copyFolder) {
  ShowInfo(memoLossNoticeText(label, copyFolder));
}

}  // namespace data
