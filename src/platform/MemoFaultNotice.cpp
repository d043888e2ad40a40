// The warning for unreadable memos.
#include "platform/MemoFaultNotice.h"

#include <QSet>

#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

void installMemoFaultNotice() {
  xb::setMemoFaultHandler([told = QSet<QString>()](const xb::Status& failure) mutable {
    // The message names the memo file: one warning per file, not per row.
    if (told.contains(failure.message())) return;
    told.insert(failure.message());
    ShowError(failure.message() +
              QStringLiteral("\r\r읽을 수 없는 메모는 빈 칸으로 보입니다. 시스템점검을 "
                             "실행하십시오."));
  });
}
