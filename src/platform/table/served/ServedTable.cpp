// Opening a Table through a table server.
#include "platform/table/TableImpl.h"
#include "platform/table/served/ServedCall.h"
#include "platform/table/served/ServerLink.h"

namespace xb {

// RemoteCursor is handed this table's own *d_, so a failed open ends with closeFiles();
// d_->remote, which isServed() tests, is set only once the server's open has succeeded.
Status Table::openServed(std::shared_ptr<ServerLink> link, const std::filesystem::path& dbf,
                         OpenMode mode) {
  close();
  if (!link || !link->isOpen()) return namingFile(ServedCall::lost(), dbf);
  auto remote = std::make_unique<RemoteCursor>(std::move(link), *d_);
  Status s = remote->open(dbf, mode);
  if (!s) {
    d_->closeFiles();
    return s;
  }
  d_->remote = std::move(remote);
  return Status::ok();
}

bool Table::isServed() const { return d_->remote != nullptr; }

}  // namespace xb
