// CP949 conversion through glibc iconv, and byte-aware primitives.
#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>

namespace cp949 {
namespace {

// One iconv conversion; false on an unconvertible input sequence.
bool convert(const char* to, const char* from, std::string_view in, std::string* out,
             bool replaceInvalid) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->clear();
  out->reserve(in.size() * 2);
  char buf[4096];
  char* inp = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  bool ok = true;
  while (inLeft > 0) {
    char* outp = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    out->append(buf, outp - buf);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      if (!replaceInvalid) { ok = false; break; }
      // Skip one bad input byte and mark it.
      out->append(std::string_view(to).starts_with("UTF-8") ? "\xEF\xBF\xBD" : "?");
      ++inp;
      --inLeft;
    }
  }
  iconv_close(cd);
  if (!ok) out->clear();
  return ok;
}

}  // namespace

std::string toUtf8(std::string_view bytes) {
  // Plain ASCII needs no conversion: most stored texts are digits and blanks.
  bool ascii = true;
  for (unsigned char c : bytes) if (c >= 0x80) { ascii = false; break; }
  if (ascii) return std::string(bytes);
  std::string out;
  convert("UTF-8", "CP949", bytes, &out, true);
  return out;
}

QString toQString(std::string_view bytes) {
  std::string u = toUtf8(bytes);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

bool fromUtf8(std::string_view utf8, std::string* out) {
  bool ascii = true;
  for (unsigned char c : utf8) if (c >= 0x80) { ascii = false; break; }
  if (ascii) { out->assign(utf8); return true; }
  return convert("CP949", "UTF-8", utf8, out, false);
}

bool fromQString(const QString& text, std::string* out) {
  QByteArray u = text.toUtf8();
  return fromUtf8(std::string_view(u.constData(), u.size()), out);
}

std::string fromUtf8Lossy(std::string_view utf8) {
  std::string out;
  if (fromUtf8(utf8, &out)) return out;
  // Encode character by character so one bad character costs only itself.
  QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  out.clear();
  for (qsizetype i = 0; i < s.size();) {
    qsizetype len = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    std::string part;
    if (fromQString(s.mid(i, len), &part)) out += part; else out += '?';
    i += len;
  }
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
