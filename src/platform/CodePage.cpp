// CP949 conversion through tables read once from glibc, and byte-aware
// primitives.
#include "platform/CodePage.h"

#include <iconv.h>

#include <QStringDecoder>
#include <array>
#include <memory>

namespace cp949 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The code page as two tables, filled once from glibc's converters. Walking
// our own tables keeps every read inside the text: glibc's CP949 converter
// consumes a pair it then refuses, so a loop driven by its answers lost
// track of where it stood.
class CodeTables {
 public:
  CodeTables() : toUnicode_(std::make_unique<Decode>()), toCode_(std::make_unique<Encode>()) {
    fill("CP949", 0x81, 0x41);
    // glibc's CP949 lacks A2 E8 (U+327E), which Windows' code page 949 has;
    // its EUC-KR carries the KS X 1001 additions, so it fills what CP949
    // left open in that range.
    fill("EUC-KR", 0xA1, 0xA1);
  }
  // The character of a lead and trail byte; 0 for none.
  char16_t decode(unsigned char lead, unsigned char trail) const {
    return (*toUnicode_)[size_t(lead - 0x80) * 256 + trail];
  }
  // The double-byte code of a character; 0 for none.
  uint16_t encode(char16_t c) const { return (*toCode_)[c]; }

 private:
  using Decode = std::array<char16_t, 128 * 256>;
  using Encode = std::array<uint16_t, 65536>;

  // Asks `codePage` for each pair from (first, first) on that neither table
  // holds yet; a pair counts only when both bytes make one character.
  void fill(const char* codePage, unsigned first, unsigned firstTrail) {
    iconv_t cd = iconv_open("UTF-16LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (unsigned lead = first; lead <= 0xFE; ++lead) {
      for (unsigned trail = firstTrail; trail <= 0xFE; ++trail) {
        char16_t& slot = (*toUnicode_)[(lead - 0x80) * 256 + trail];
        if (slot) continue;
        char in[2] = {char(lead), char(trail)};
        char16_t out[2] = {};
        char* inp = in;
        char* outp = reinterpret_cast<char*>(out);
        size_t inLeft = 2, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        if (r == size_t(-1) || inLeft != 0 || outLeft != sizeof out - 2) continue;
        if (out[0] < 0x80 || out[0] == kReplacement || (*toCode_)[out[0]]) continue;
        slot = out[0];
        (*toCode_)[out[0]] = uint16_t(lead << 8 | trail);
      }
    }
    iconv_close(cd);
  }

  std::unique_ptr<Decode> toUnicode_;
  std::unique_ptr<Encode> toCode_;
};

const CodeTables& tables() {
  static const CodeTables t;
  return t;
}

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Calls put(char16_t) for each character of `bytes`: a byte that starts no
// character of the code page (a lone lead byte, a pair the code page does
// not define) gives one U+FFFD and the byte after it is read afresh.
template <typename Put>
void decode(std::string_view bytes, Put put) {
  const CodeTables& t = tables();
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      put(char16_t(c));
      continue;
    }
    char16_t u = isLeadByte(c) && i + 1 < bytes.size()
                     ? t.decode(c, static_cast<unsigned char>(bytes[i + 1]))
                     : 0;
    if (u) ++i;
    put(u ? u : kReplacement);
  }
}

void appendUtf8(std::string* out, char32_t u) {
  if (u < 0x80) {
    out->push_back(char(u));
  } else if (u < 0x800) {
    out->push_back(char(0xC0 | u >> 6));
    out->push_back(char(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out->push_back(char(0xE0 | u >> 12));
    out->push_back(char(0x80 | (u >> 6 & 0x3F)));
    out->push_back(char(0x80 | (u & 0x3F)));
  } else {
    out->push_back(char(0xF0 | u >> 18));
    out->push_back(char(0x80 | (u >> 12 & 0x3F)));
    out->push_back(char(0x80 | (u >> 6 & 0x3F)));
    out->push_back(char(0x80 | (u & 0x3F)));
  }
}

// The next character of UTF-8 text at *i, advancing *i past it; a byte that
// starts no well-formed sequence (cut short, overlong, a surrogate, beyond
// U+10FFFF) answers U+FFFD and advances by that one byte.
char32_t nextUtf8(std::string_view s, size_t* i) {
  unsigned char c = static_cast<unsigned char>(s[*i]);
  size_t len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (len == 0 || *i + len > s.size()) {
    ++*i;
    return c < 0x80 ? c : kReplacement;
  }
  char32_t u = len == 1 ? c : c & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) {
    unsigned char t = static_cast<unsigned char>(s[*i + k]);
    if ((t & 0xC0) != 0x80) {
      ++*i;
      return kReplacement;
    }
    u = u << 6 | (t & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (u < kLeast[len] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
    ++*i;
    return kReplacement;
  }
  *i += len;
  return u;
}

// Appends the CP949 form of u; false when it has none.
bool appendCode(std::string* out, char32_t u) {
  if (u < 0x80) {
    out->push_back(char(u));
    return true;
  }
  uint16_t code = u < 0x10000 ? tables().encode(char16_t(u)) : 0;
  if (!code) return false;
  out->push_back(char(code >> 8));
  out->push_back(char(code & 0xFF));
  return true;
}

// UTF-8 to CP949; a character without a CP949 form (or a malformed
// sequence) fails, or becomes '?' when `lossy`.
bool encodeUtf8(std::string_view utf8, std::string* out, bool lossy) {
  out->clear();
  out->reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    // A malformed sequence reads as U+FFFD, which has no CP949 form.
    if (appendCode(out, nextUtf8(utf8, &i))) continue;
    if (!lossy) {
      out->clear();
      return false;
    }
    out->push_back('?');
  }
  return true;
}

}  // namespace

std::string toUtf8(std::string_view bytes) {
  // Plain ASCII needs no conversion: most stored texts are digits and blanks.
  if (isAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 2);
  decode(bytes, [&](char16_t u) { appendUtf8(&out, u); });
  return out;
}

QString toQString(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  decode(bytes, [&](char16_t u) { out.append(QChar(u)); });
  return out;
}

QString fileNameText(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  return utf8.hasError() ? toQString(bytes) : text;
}

bool fromUtf8(std::string_view utf8, std::string* out) {
  if (isAscii(utf8)) {
    out->assign(utf8);
    return true;
  }
  return encodeUtf8(utf8, out, false);
}

bool fromQString(const QString& text, std::string* out) {
  QByteArray u = text.toUtf8();
  return fromUtf8(std::string_view(u.constData(), u.size()), out);
}

std::string fromUtf8Lossy(std::string_view utf8) {
  std::string out;
  encodeUtf8(utf8, &out, true);
  return out;
}

std::string fromQStringLossy(const QString& text) {
  QByteArray u = text.toUtf8();
  return fromUtf8Lossy(std::string_view(u.constData(), u.size()));
}

QString unencodableMessage() {
  return QStringLiteral("한글 완성형(KS X 1001/CP949)으로 저장할 수 없는 문자가 있습니다.\n"
                        "해당 문자를 지우고 다시 입력하세요.");
}

bool isBoundary(std::string_view s, size_t pos) {
  if (pos > s.size()) return false;
  size_t i = 0;
  while (i < pos) i += (isLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
  return i == pos;
}

size_t cutLength(std::string_view s, size_t n) {
  if (s.size() <= n) return s.size();
  size_t i = 0;
  while (i < n) {
    size_t w = (isLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
    if (i + w > n) break;
    i += w;
  }
  return i;
}

std::string leftBytes(std::string_view s, size_t n) { return std::string(s.substr(0, cutLength(s, n))); }

size_t find(std::string_view haystack, std::string_view needle, size_t from) {
  if (from > haystack.size()) return std::string_view::npos;
  size_t i = 0;
  // Walk character starts; only those may begin a match.
  while (i < from) i += (isLeadByte(haystack[i]) && i + 1 < haystack.size()) ? 2 : 1;
  if (needle.empty()) return i <= haystack.size() ? i : std::string_view::npos;
  while (i + needle.size() <= haystack.size()) {
    size_t hit = haystack.find(needle, i);
    if (hit == std::string_view::npos) return hit;
    while (i < hit) i += (isLeadByte(haystack[i]) && i + 1 < haystack.size()) ? 2 : 1;
    if (i == hit) return hit;
    // The hit started inside a character: look again from the next start.
  }
  return std::string_view::npos;
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = out[i];
    if (isLeadByte(c) && i + 1 < out.size()) { ++i; continue; }
    if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
  }
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upperAscii(a) == upperAscii(b);
}

}  // namespace cp949
