// Opening a Table through a table server.
#include "platform/table/Table.h"
#include "platform/table/served/ServerLink.h"

namespace xb {

Status Table::openServed(std::shared_ptr<ServerLink>, const std::filesystem::path&, OpenMode) {
  close();
  return Status::error(StatusCode::IoError, QStringLiteral("데이타베이스 서버에 연결할 수 없습니다."));
}

bool Table::isServed() const { return false; }

}  // namespace xb
