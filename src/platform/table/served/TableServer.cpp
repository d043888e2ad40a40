// The table server's listener.
#include "platform/table/served/TableServer.h"

namespace xb {

struct TableServer::Impl {
  TableServerSettings settings;
  ServedTableOpener opener;
};

TableServer::TableServer(TableServerSettings settings, ServedTableOpener opener)
    : d_(std::make_unique<Impl>(Impl{std::move(settings), std::move(opener)})) {}
TableServer::~TableServer() { stop(); }

Status TableServer::start() {
  return Status::error(StatusCode::IoError, QStringLiteral("서버를 시작할 수 없습니다."));
}
int TableServer::port() const { return 0; }
void TableServer::stop() {}

}  // namespace xb
