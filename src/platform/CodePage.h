// Korean code page 949 (CP949, a superset of EUC-KR): conversion to and from
// Unicode and the byte-aware text primitives every stored text relies on.
//
// Stored and printed texts of this program are CP949 bytes held in
// std::string; a Hangul syllable takes two bytes. Lengths, cuts and
// positions count bytes, and must never split a double-byte character.
// Convert to QString only where text meets a widget.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace cp949 {

// True for a byte that starts a double-byte character (0x81..0xFE).
inline bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// CP949 bytes to Unicode. Bytes that are not valid CP949 become U+FFFD;
// never fails.
QString toQString(std::string_view bytes);
std::string toUtf8(std::string_view bytes);
// A file name as the operator reads it: names on disk are UTF-8 or, when
// made by the office's older PCs or from a table name, CP949 bytes.
QString fileNameText(std::string_view bytes);

// Unicode to CP949. Returns false (and leaves *out empty) when a character
// has no CP949 form; such text must be refused, not stored.
bool fromQString(const QString& text, std::string* out);
bool fromUtf8(std::string_view utf8, std::string* out);
// Convenience for program literals known to be encodable (captions, messages):
// characters without a CP949 form become '?'.
std::string fromUtf8Lossy(std::string_view utf8);
std::string fromQStringLossy(const QString& text);

// The Korean message shown when typed text cannot be stored.
QString unencodableMessage();

// True when pos (0..size) falls on a character boundary of s.
bool isBoundary(std::string_view s, size_t pos);

// Length of the longest prefix of s of at most n bytes that does not split
// a double-byte character.
size_t cutLength(std::string_view s, size_t n);
// That prefix itself.
std::string leftBytes(std::string_view s, size_t n);

// First position >= from where needle occurs starting on a character
// boundary of haystack ("동" is not found inside "천오백"); npos when absent.
// An empty needle is found at `from` when from <= size.
size_t find(std::string_view haystack, std::string_view needle, size_t from = 0);

// Upper-cases ASCII letters only; the trail bytes of double-byte characters,
// which overlap ASCII letters, are left alone.
std::string upperAscii(std::string_view s);

// Compares two texts ignoring the case of ASCII letters (double-byte aware).
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace cp949
