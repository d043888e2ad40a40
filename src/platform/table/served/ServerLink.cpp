// The client's connection to a table server.
#include "platform/table/served/ServerLink.h"

namespace xb {

struct ServerLink::Impl {};

ServerLink::ServerLink(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
ServerLink::~ServerLink() { close(); }

Status ServerLink::connect(const std::string&, int, const std::string&, const std::string&,
                           std::chrono::milliseconds, std::shared_ptr<ServerLink>* link) {
  link->reset();
  return Status::error(StatusCode::IoError, QStringLiteral("데이타베이스 서버에 연결할 수 없습니다."));
}

void ServerLink::close() {}
bool ServerLink::isOpen() const { return false; }

}  // namespace xb
