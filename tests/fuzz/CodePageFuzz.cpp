// The code-page converter both ways and the byte-aware primitives, over
// any bytes: read as CP949 and as UTF-8.
#include "FuzzCheck.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzzBytes(data, size);

  // CP949 to Unicode: at most one character per byte, both forms alike, and
  // a text read without a bad byte is written back byte for byte.
  const QString text = cp949::toQString(bytes);
  const std::string utf8 = cp949::toUtf8(bytes);
  fuzzCheck(size_t(text.size()) <= size, "one character per byte at most");
  fuzzCheck(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())) == text, "UTF-8 and QString agree");
  std::string back;
  if (!text.contains(QChar::ReplacementCharacter)) {
    fuzzCheck(cp949::fromQString(text, &back), "a decoded text encodes");
    fuzzCheck(back == bytes, "a decoded text encodes to its own bytes");
  }

  // Unicode (the bytes as UTF-8) to CP949: what encodes decodes back.
  std::string encoded;
  if (cp949::fromUtf8(bytes, &encoded))
    fuzzCheck(cp949::toUtf8(encoded) == bytes, "an encoded text decodes to itself");
  else
    fuzzCheck(encoded.empty(), "a refused text leaves nothing");
  const std::string lossy = cp949::fromUtf8Lossy(bytes);
  fuzzCheck(lossy.size() <= 2 * size, "lossy encoding stays bounded");

  // The primitives on the raw bytes.
  for (size_t n = 0; n <= size && n < 64; ++n) {
    size_t cut = cp949::cutLength(bytes, n);
    fuzzCheck(cut <= n && cp949::isBoundary(bytes, cut), "a cut ends on a boundary");
  }
  fuzzCheck(cp949::upperAscii(bytes).size() == size, "upper-casing keeps the length");
  const std::string_view needle = bytes.substr(size / 2, 3);
  size_t hit = cp949::find(bytes, needle);
  fuzzCheck(hit == std::string_view::npos || (cp949::isBoundary(bytes, hit) &&
                                              bytes.substr(hit, needle.size()) == needle),
            "a hit starts on a boundary");
  return 0;
}
