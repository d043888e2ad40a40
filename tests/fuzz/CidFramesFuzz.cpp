// The caller-ID frame parsers of every device type over a line's bytes: fed
// whole or in chunks of any size they answer the same calls, and every
// number they cut out is bounded and decodes.
#include <vector>

#include "FuzzCheck.h"
#include "dispatch/callerid/CidFrameParser.h"
#include "platform/CodePage.h"

namespace {

CidLineLabels labels() { return {"COM1", {"1", "2", "3", "4"}}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the chunk sizes of the second feeding.
  const size_t chunkSeed = data[0];
  const std::string_view line = fuzzBytes(data + 1, size - 1);
  for (int type = 1; type <= 6; ++type) {
    std::vector<CidCall> whole = makeCidFrameParser(type, labels())->feed(line);
    std::unique_ptr<CidFrameParser> chunked = makeCidFrameParser(type, labels());
    std::vector<CidCall> pieces;
    for (size_t at = 0, k = 0; at < line.size(); ++k) {
      size_t n = 1 + (chunkSeed * (k + 1)) % 7;
      for (CidCall& call : chunked->feed(line.substr(at, n))) pieces.push_back(std::move(call));
      at += std::min(n, line.size() - at);
    }
    fuzzCheck(whole == pieces, "chunking does not change the calls");
    for (const CidCall& call : whole) {
      fuzzCheck(call.number.size() <= kMaxCidFrameBytes, "a number fits a frame");
      fuzzCheck(!call.label.empty(), "a call has a line label");
      cp949::toQString(call.number);
    }
  }
  return 0;
}
