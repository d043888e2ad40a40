// Opening a table through the database server; see DatabaseServer.h.
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "shell/server/DatabaseServer.h"

bool OpenServerTable(xb::Table& table) {
  if (table.isOpen()) table.close();
  // This version has no table server (see NoTableServerConnector), so the
  // server cannot open the table.
  ShowError(QStringLiteral("데이타베이스 오픈 에러\r\r네트워크 또는 전산 관리자 확인 요망"));
  return false;
}
