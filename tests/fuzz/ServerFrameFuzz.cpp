// The table server's side of a connection fed arbitrary bytes: frames cut
// from the input, each decoded and, when well-formed, handled by a session
// on a small table. Nothing may crash; a decoded request always gets a reply
// that decodes again; a bad frame ends the connection.
#include "FuzzCheck.h"
#include "platform/table/Table.h"
#include "platform/table/served/Protocol.h"
#include "platform/table/served/ServedSession.h"

namespace {

constexpr char kPassword[] = "pw";

// A table with tags and a memo, made once; each input works on a fresh copy.
const std::filesystem::path& templateFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path f = fuzzFolder() / "template";
    std::filesystem::create_directories(f);
    xb::setLockTimeout(std::chrono::milliseconds(5));
    const xb::Layout layout = {{"NO", 'C', 6, 0}, {"NAME", 'C', 10, 0}, {"FARE", 'N', 7, 0},
                               {"PAID", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};
    fuzzCheck(xb::createTable(f / "T.DBF", layout, 8).isOk(), "the template table is made");
    xb::Table t;
    fuzzCheck(t.open(f / "T.DBF", xb::OpenMode::Exclusive).isOk(), "the template opens");
    (void)t.indexTag({"NO", "NO", "", false, false});
    (void)t.indexTag({"NAME", "NAME+NO", "FARE > 100", true, false});
    for (int i = 1; i <= 30; ++i) {
      (void)t.appendBlank();
      (void)t.setString("NO", std::to_string(i));
      (void)t.setString("NAME", "N" + std::to_string(i % 4));
      (void)t.setInt("FARE", i * 37);
      if (i % 5 == 0) (void)t.setMemo("NOTE", "memo " + std::to_string(i));
      (void)t.commit();
    }
    return f;
  }();
  return folder;
}

}  // namespace

// Input: frames as a client sends them (4-byte big-endian length, body).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzzFolder() / "data";
  std::filesystem::create_directories(folder);
  for (const char* name : {"T.DBF", "T.NSX", "T.SMT"}) {
    std::filesystem::copy_file(templateFolder() / name, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  xb::TableServerSettings settings;
  settings.folder = folder;
  settings.password = kPassword;
  xb::ServedSession session(settings, nullptr);
  std::string_view rest = fuzzBytes(data, size);
  while (rest.size() >= xb::served::kFrameHeaderBytes) {
    const uint32_t length = xb::served::frameLength(rest.data());
    rest.remove_prefix(xb::served::kFrameHeaderBytes);
    if (length > session.frameLimit() || length > rest.size()) break;  // refused, or cut short
    const std::string_view body = rest.substr(0, length);
    rest.remove_prefix(length);
    xb::served::Request request;
    std::string why;
    if (!xb::served::decodeRequest(body, &request, &why)) {
      fuzzCheck(!why.empty(), "a refused request says why");
      break;
    }
    bool end = false;
    const xb::served::Reply reply = session.handle(request, &end);
    const QByteArray encoded = xb::served::encodeReply(reply);
    xb::served::Reply again;
    fuzzCheck(xb::served::decodeReply(std::string_view(encoded.constData(), size_t(encoded.size())),
                                      &again, &why),
              "every reply decodes");
    fuzzCheck(again.code == reply.code && again.message == reply.message, "a reply keeps its status");
    fuzzCheck(reply.code == xb::StatusCode::Ok || !reply.message.isEmpty(),
              "a failure is told in words");
    if (end) break;
  }
  return 0;
}
