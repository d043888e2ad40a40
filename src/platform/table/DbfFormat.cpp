// Encoding and decoding of the .DBF header.
#include "platform/table/DbfFormat.h"

#include <random>
#include <set>

#include "platform/CodePage.h"
#include "platform/table/Coding.h"

namespace xb {

namespace {

// Checks field layouts and turns .DBF headers into bytes and back. For a new table,
// completeHeader() derives the lengths and row offsets that encodeDbfHeader() then writes. Reading
// starts with decodeDbfPrefix(), which yields the header length, and decodeDbfHeader() then
// rebuilds the fields and offsets from the full bytes.
Status badLayout(const QString& what) {
  return Status::error(StatusCode::InvalidArgument, QStringLiteral("잘못된 필드 정의: %1").arg(what));
}

Status corrupt() {
  return Status::error(StatusCode::Corrupt, QStringLiteral("테이블 파일의 머리부가 손상되었습니다."));
}

bool validName(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

Status checkLayout(const Layout& layout) {
  if (layout.empty()) return badLayout(QStringLiteral("필드가 없습니다"));
  std::set<std::string> seen;
  size_t rowLength = 1;
  for (const FieldDef& f : layout) {
    QString name = QString::fromLatin1(f.name.data(), int(f.name.size()));
    if (!validName(f.name)) return badLayout(QStringLiteral("필드명 '%1'").arg(name));
    // Names are compared in upper case because completeHeader() stores them so: "Amt" and "AMT"
    // would become one name.
    if (!seen.insert(cp949::upperAscii(f.name)).second) {
      return badLayout(QStringLiteral("필드명 '%1' 중복").arg(name));
    }
    bool ok = false;
    switch (f.type) {
      case 'C': ok = f.width >= 1 && f.width <= 254 && f.decimals == 0; break;
      // Decimals must leave room for the point and one digit before it: width 8 allows up to 6,
      // width 2 none.
      case 'N': ok = f.width >= 1 && f.width <= 20 && f.decimals >= 0 &&
                     (f.decimals == 0 || f.decimals <= f.width - 2); break;
      case 'L': ok = f.width == 1 && f.decimals == 0; break;
      case 'M': ok = f.width == 10 && f.decimals == 0; break;
      default: ok = false;
    }
    if (!ok) return badLayout(QStringLiteral("필드 '%1'의 형식 또는 길이").arg(name));
    rowLength += size_t(f.width);
  }
  if (rowLength > 65535) return badLayout(QStringLiteral("레코드 길이가 너무 깁니다"));
  // The header length is a 16-bit field, which allows 2046 fields (65505 bytes); 2047 would need
  // 65537.
  if (kDbfPrefixSize + kDbfFieldSize * layout.size() + 1 > 65535) {
    return badLayout(QStringLiteral("필드가 너무 많습니다"));
  }
  return Status::ok();
}

Status completeHeader(DbfHeader* header) {
  size_t headerLength = kDbfPrefixSize + kDbfFieldSize * header->fields.size() + 1;
  size_t rowLength = 1;
  header->offsets.clear();
  header->version = kDbfVersion;
  for (FieldDef& f : header->fields) {
    if (f.type == 'M') header->version = kDbfVersionWithMemo;
    f.name = cp949::upperAscii(f.name);
    // Offsets count the delete flag: widths 10, 8 and 1 give offsets 1, 11 and 19 and a row length
    // of 20.
    header->offsets.push_back(uint32_t(rowLength));
    rowLength += size_t(f.width);
  }
  // Must come before the casts below, which would silently wrap a longer length.
  if (headerLength > 65535 || rowLength > 65535) return corrupt();
  header->headerLength = uint16_t(headerLength);
  header->rowLength = uint16_t(rowLength);
  return Status::ok();
}

std::string encodeDbfCountAndDate(uint32_t rowCount, int year, int month, int day) {
  std::string out;
  // The year has one byte, so years before 1900 are stored as 1900 and those after 2155 as 2155.
  out.push_back(char(std::clamp(year - 1900, 0, 255)));
  out.push_back(char(month));
  out.push_back(char(day));
  putU32(&out, rowCount);
  return out;
}

std::string encodeDbfHeader(const DbfHeader& h) {
  std::string out;
  out.reserve(h.headerLength);
  out.push_back(char(h.version));
  out += encodeDbfCountAndDate(h.rowCount, h.year, h.month, h.day);
  putU16(&out, h.headerLength);
  putU16(&out, h.rowLength);
  out.append(4, '\0');
  putU64(&out, h.stamp);
  out.append(5, '\0');
  out.push_back(char(h.codePage));
  out.append(2, '\0');
  for (const FieldDef& f : h.fields) {
    // Ten characters at most in an 11-byte slot leave at least one closing NUL.
    std::string name = f.name.substr(0, 10);
    name.resize(11, '\0');
    out += name;
    out.push_back(f.type);
    out.append(4, '\0');
    out.push_back(char(uint8_t(f.width)));
    out.push_back(char(uint8_t(f.decimals)));
    out.append(14, '\0');
  }
  out.push_back(kDbfHeaderEnd);
  return out;
}

Status decodeDbfPrefix(std::string_view bytes, DbfHeader* out) {
  ByteReader r(bytes);
  out->version = r.u8();
  out->year = 1900 + r.u8();
  out->month = r.u8();
  out->day = r.u8();
  out->rowCount = r.u32();
  out->headerLength = r.u16();
  out->rowLength = r.u16();
  r.bytes(4);
  out->stamp = r.u64();
  r.bytes(5);
  out->codePage = r.u8();
  r.bytes(2);
  // One check is enough, since the reader stays failed after the first short read and yields zeros
  // from there on.
  if (r.failed()) return corrupt();
  // The smallest table has one field one byte wide: a header of 32 + 32 + 1 = 65 bytes and a row
  // of 2.
  if (out->headerLength < kDbfPrefixSize + kDbfFieldSize + 1 || out->rowLength < 2) return corrupt();
  return Status::ok();
}

Status decodeDbfHeader(std::string_view bytes, DbfHeader* out) {
  Status s = decodeDbfPrefix(bytes, out);
  if (!s) return s;
  if (bytes.size() < out->headerLength) return corrupt();
  // `bytes` may run on past the header; the cut keeps row data from being taken for descriptors.
  ByteReader r(bytes.substr(0, out->headerLength));
  r.bytes(kDbfPrefixSize);
  out->fields.clear();
  out->offsets.clear();
  size_t rowLength = 1;
  // In a header of exact length only the terminator byte is left after the last field, which ends
  // the loop. The 0x0D test ends it where more bytes follow the terminator.
  while (r.remaining() >= kDbfFieldSize) {
    std::string_view d = r.bytes(kDbfFieldSize);
    if (d[0] == kDbfHeaderEnd) break;
    FieldDef f;
    std::string_view name = d.substr(0, 11);
    // A name filling all 11 bytes has no NUL; find() then gives npos and min() takes the 11.
    f.name = std::string(name.substr(0, std::min(name.find('\0'), size_t(11))));
    f.type = char(cp949::upperAscii(std::string(1, d[11]))[0]);
    f.width = uint8_t(d[16]);
    f.decimals = uint8_t(d[17]);
    if (f.name.empty() || f.width == 0) return corrupt();
    f.name = cp949::upperAscii(f.name);
    out->offsets.push_back(uint32_t(rowLength));
    rowLength += size_t(f.width);
    out->fields.push_back(std::move(f));
  }
  // The widths must add up to the stored row length, or the offsets would not fit the rows.
  if (out->fields.empty() || rowLength != out->rowLength) return corrupt();
  return Status::ok();
}

uint64_t newStamp() {
  // Each thread has its own generator, so no lock is needed.
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  uint64_t v = 0;
  while (v == 0) v = gen();
  return v;
}

}  // namespace xb
