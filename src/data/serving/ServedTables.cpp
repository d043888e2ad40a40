// Opening the served tables; see ServedTables.h.
#include "data/serving/ServedTables.h"

#include <QApplication>

#include "common/AppContext.h"
#include "data/tables/TableProcedures.h"
#include "platform/Paths.h"
#include "platform/table/served/ServedCall.h"
#include "platform/table/served/ServerLink.h"

namespace data {

// Opens a table either through the server's link or with its local open procedure. servedTablesOf
// takes folder, link and mode from the context, and TableSource::open picks the path by that mode.
// On the served path a failure keeps its status code, but its message becomes the common operator
// text.
const char kServerOpenError[] = "데이타베이스 오픈 에러\r\r네트워크 또는 전산 관리자 확인 요망";

xb::Status OpenServerTable(xb::Table& table, const std::shared_ptr<xb::ServerLink>& link,
                           const std::filesystem::path& dbf) {
  if (table.isOpen()) table.close();
  // This stands as the result when there is no open link, so the failure path below still has a
  // code to return.
  xb::Status opened = xb::Status::error(xb::StatusCode::IoError, QString());
  if (link && link->isOpen()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    opened = table.openServed(link, dbf);
    QApplication::restoreOverrideCursor();
  }
  if (opened) return opened;
  table.close();
  // The link is tested again after this because it may have dropped during openServed.
  QString message = QString::fromUtf8(kServerOpenError);
  // A connection that is gone stays gone: the operator is told what to do.
  if (!link || !link->isOpen())
    message += QStringLiteral("\r\r") + xb::ServedCall::lost().message();
  return xb::Status::error(opened.code(), message);
}

TableSource::TableSource(std::filesystem::path folder, std::shared_ptr<xb::ServerLink> link,
                         bool served)
    : folder(std::move(folder)), link(std::move(link)), served(served) {}

xb::Status TableSource::open(xb::Table& table, const TableDef& def) const {
  return served ? OpenServerTable(table, link, paths::resolve(folder, def.fileName))
                : openTable(def, table, folder);
}

TableSource servedTablesOf(const AppContext& app) {
  return TableSource(app.dataFolder(), app.serverLink(), app.serverMode());
}

}  // namespace data
