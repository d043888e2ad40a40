// Parsing and evaluating key, condition and filter expressions on raw rows.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "StatusAssertions.h"
#include "platform/CodePage.h"
#include "platform/table/Expression.h"
#include "platform/table/Table.h"

namespace {

using xb::Expression;
using xb::ValueType;

// Expressions are compiled from CP949 text against one fixed layout and run on raw rows built in
// memory, with no table opened. Most tests lay changes over a base row, compile through a helper
// that expects success, and check the truth value, key bytes or typed value. The failure tests
// call the compiler directly to see the status and what is left in the output. The last ones ask a
// compiled filter or key which fields and bounds it rests on.
const xb::Layout kLayout = {
    {"CID12", 'C', 13, 0}, {"DRD10", 'C', 10, 0}, {"DRN03", 'C', 10, 0}, {"SLLST02", 'C', 10, 0},
    {"PL04", 'N', 10, 0},  {"AMT", 'N', 8, 2},    {"SMS_NO", 'L', 1, 0}, {"SLM99", 'M', 10, 0},
    {"D01M", 'C', 2, 0},   {"D01A", 'C', 8, 0},
};

using Values = std::map<std::string, std::string>;  // field -> UTF-8 value

// A raw record: delete flag, then each field blank-padded (numbers
// right-aligned), values given in UTF-8 and stored as CP949.
std::string record(const Values& values, bool deleted = false) {
  std::string row(1, deleted ? '*' : ' ');
  for (const auto& f : kLayout) {
    auto it = values.find(f.name);
    std::string v = it == values.end() ? "" : cp949::fromUtf8Lossy(it->second);
    // The cut is by bytes, and the unsigned subtraction below relies on it: a 14-byte CID12 left
    // whole would ask for 13 - 14 blanks, a huge count.
    v.resize(std::min(v.size(), size_t(f.width)));
    const std::string pad(size_t(f.width) - v.size(), ' ');
    row += f.type == 'N' ? pad + v : v + pad;
  }
  return row;
}

Expression compiled(const std::string& utf8) {
  Expression e;
  XB_EXPECT_OK(Expression::compile(cp949::fromUtf8Lossy(utf8), kLayout, &e)) << utf8;
  return e;
}

// CID12 has three blanks left of its 13 bytes, and the two Korean texts fill 6 of their 10; the
// cases on trailing blanks and lengths depend on this room.
const Values kBase = {{"CID12", "0212345678"},   {"DRD10", "홍길동"},     {"DRN03", "천오백"},
                      {"SLLST02", "2024.03.15"}, {"PL04", "42"},          {"AMT", "-3.50"},
                      {"SMS_NO", "F"},           {"SLM99", "0000000001"}, {"D01M", "AB"},
                      {"D01A", "12345678"}};

TEST(Expression, ConditionsAndFiltersHoldAsTheOfficeWritesThem) {
  struct Case {
    const char* expression;
    Values changes;  // over kBase
    bool want;
  };
  // With "02123456789" stored, "0212345678 " is compared over 11 bytes and its blank meets the 9,
  // so that case is false. "02" = CID12 is false because the short left side is padded with
  // blanks. "동" $ DRN03 is false although its bytes B5 BF occur in 천오백 (C3 B5 BF C0 B9 E9), since
  // they straddle two characters. LEFT(DRN03, 3) drops the third byte, half a character. DRD10 -
  // "x" moves the blanks behind the x.
  const Case cases[] = {
      // "=" compares over the right-hand text; a trailing blank ends the match.
      {"CID12 = \"02\"", {}, true},
      {"CID12 = \"0212345678 \"", {}, true},
      {"CID12 = \"0212345678 \"", {{"CID12", "02123456789"}}, false},
      {"CID12 = \"02123456789\"", {}, false},
      {"CID12 = \"\"", {}, true},
      // The empty text of a blank field, trimmed, on either side.
      {"RIGHT(TRIM(CID12),4) = ''", {{"CID12", ""}}, true},
      {"'' = RIGHT(TRIM(CID12),4)", {{"CID12", ""}}, true},
      {"TRIM(DRD10) == ''", {{"DRD10", ""}}, true},
      {"DRD10 = \" \"", {{"DRD10", ""}}, true},
      {"DRD10 = \" \"", {}, false},
      {".NOT. (DRD10 = \" \")", {}, true},
      {"\"02\" = CID12", {}, false},  // a literal on the left is padded
      {"\"0212345678\" = CID12", {}, true},
      {"substr(SLLST02,1,7) = \"2024.03\"", {}, true},
      {"SLLST02 = '2024.04'", {}, false},
      {"CID12 == \"02\"", {}, false},
      {"CID12 == \"0212345678\"", {}, true},
      {"CID12 <> \"02\"", {}, false},
      {"CID12 # \"03\"", {}, true},
      {"CID12 != \"0212345678 \"", {{"CID12", "02123456789"}}, true},
      // Ranges: a longer field compares over the bound's length.
      {"SLLST02 >= \"2024.03.01\" .and. SLLST02 <= \"2024.03.31\"", {}, true},
      {"SLLST02 >= \"2024.03.16\"", {}, false},
      {"SLLST02 <= \"2024.03\"", {}, true},
      {"SLLST02 < \"2024.03\"", {}, false},
      {"SLLST02 > \"2024.02\"", {}, true},
      {"DRD10 <= \"홍길동\"", {}, true},
      {"DRD10 >= \"홍길동\" .AND. DRD10 < \"홍길순\"", {}, true},
      // Numbers, blank numbers and logicals.
      {"PL04 >= 40 .and. PL04 <= 42", {}, true},
      {"PL04 = 0", {{"PL04", ""}}, true},
      {"PL04 > 5", {{"PL04", ""}}, false},
      {"AMT < -3.4 .and. AMT > -3.6", {}, true},
      {"AMT = -3.5 .and. VAL(\" +12.25x\") = 12.25 .and. .5 = 0.5", {}, true},
      {"-PL04 + 50 = 8", {}, true},
      {"PL04 - 2 = 40", {}, true},
      {"(SMS_NO = False) .and. (CID12 = \"01\")", {{"CID12", "01012345678"}}, true},
      {"(SMS_NO = False) .and. (CID12 = \"01\")", {{"SMS_NO", "T"}, {"CID12", "010"}}, false},
      {"SMS_NO", {{"SMS_NO", "y"}}, true},
      {"SMS_NO = .T.", {{"SMS_NO", "N"}}, false},
      {"sms_no == true", {{"SMS_NO", "t"}}, true},
      // Contains, on character boundaries.
      {"\"길\" $ DRD10", {}, true},
      {"\"동\" $ DRN03", {}, false},
      {"\"\" $ DRN03", {}, true},
      {"'오백' $ drn03 .and. !deleted()", {}, true},
      // Functions.
      {"!Empty(DRD10)", {}, true},
      {"!EMPTY(DRD10)", {{"DRD10", ""}}, false},
      {"EMPTY(PL04)", {{"PL04", ""}}, true},
      {"EMPTY(SLM99)", {}, true},
      {"LEN(TRIM(CID12))>5", {}, true},
      {"LEN(TRIM(CID12))>5", {{"CID12", "02123"}}, false},
      {"LEN(CID12) = 13", {}, true},
      {"LTRIM(STR(PL04)) == \"42\"", {}, true},
      {"ALLTRIM(\"  a  \") == \"a\" .and. LEN(ALLTRIM(\"  a  \")) = 1", {}, true},
      {"RTRIM(DRD10) + \"!\" == \"홍길동!\"", {}, true},
      {"LEFT(DRN03, 3) == \"천\"", {}, true},  // no half character
      {"RIGHT(TRIM(D01A), 3) == \"678\"", {}, true},
      {"SUBSTR(D01A, 3, 2) == \"34\" .and. SUBSTR(D01A, 7) == \"78\"", {}, true},
      {"SUBSTR(D01A, -2) == \"78\"", {}, true},
      {"UPPER(\"abc홍갵\") == \"ABC홍갵\"", {}, true},  // 갵 ends in the byte "a"
      {"VAL(D01A) = 12345678", {}, true},
      {"STR(PL04, 5, 1) == \" 42.0\"", {}, true},
      {"STR(123456, 3) == \"***\"", {}, true},
      {"TRIM(DRD10) - \"x\" == \"홍길동x\"", {}, true},
      {"DRD10 - \"x\" = \"홍길동x   \"", {}, true},
      {"DESCEND(DESCEND(D01A)) == D01A", {}, true},
      {"DELETED()", {}, false},
      {"D01A > SPACE(8) .and. SPACE(3) + \"x\" == \"   x\"", {}, true},
      {"D01A > SPACE(8)", {{"D01A", ""}}, false},
      // Precedence, bare keywords, spacing and case.
      {".T. .OR. .F. .AND. .F.", {}, true},
      {"(.T. .OR. .F.) .AND. .F.", {}, false},
      {"!.F. and .T.", {}, true},
      {"not PL04 = 1 or false", {}, true},
      {".not.PL04=41", {}, true},
      {"CID12=\"03\".or.CID12=\"02\"", {}, true},
      {"pl04+1=43.AND.d01m+LEFT(d01a,2)=\"AB12\"", {}, true},
      {"((SLM99 = \"\")) .and. !(\"  \" $ SLM99)", {}, true},
  };
  for (const Case& c : cases) {
    Values values = kBase;
    for (const auto& [k, v] : c.changes) values[k] = v;
    const Expression e = compiled(c.expression);
    EXPECT_EQ(e.type(), ValueType::Logical) << c.expression;
    EXPECT_EQ(e.test(record(values).data()), c.want) << c.expression;
  }
}

TEST(Expression, DeletedReadsTheFlagByte) {
  // The CID12 part holds for both rows below, so the flag byte alone decides.
  const Expression e = compiled("!deleted() .and. CID12 = \"02\"");
  EXPECT_TRUE(e.test(record(kBase).data()));
  EXPECT_FALSE(e.test(record(kBase, true).data()));
  EXPECT_EQ(compiled("DELETED()").key(record(kBase, true).data()), "T");
}

TEST(Expression, KeysHaveFixedWidthsAndSortAsTheirValues) {
  struct Case {
    const char* expression;
    int width;
    std::string want;
  };
  const std::string row = record(kBase);
  // Width comes from the expression, not the row: DRD10+CID12 is 10 + 13 = 23, and TRIM(DRD10)
  // gives 6 bytes here but its key is padded to the field's 10.
  const Case cases[] = {
      {"DRD10+CID12", 23, cp949::fromUtf8Lossy("홍길동    0212345678   ")},
      {"D01M+LEFT(D01A,6)", 8, "AB123456"},
      {"TRIM(DRD10)", 10, cp949::fromUtf8Lossy("홍길동    ")},
      {"Str(PL04)", 10, "        42"},
      {"SUBSTR(SLLST02,1,7)", 7, "2024.03"},
  };
  for (const Case& c : cases) {
    const Expression e = compiled(c.expression);
    EXPECT_EQ(e.width(), c.width) << c.expression;
    EXPECT_EQ(e.key(row.data()), c.want) << c.expression;
  }

  // DESCEND(Str(n)) keys run from the greatest number down.
  const Expression descend = compiled("DESCEND(Str(PL04))");
  std::string previous;
  // Str right-aligns the numbers in 10 characters, so their text sorts as they do, and DESCEND
  // reverses that: the key for 9000 must come before the one for 42.
  for (const char* n : {"9000", "42", "7", "0"}) {
    const std::string key = descend.key(record({{"PL04", n}}).data());
    EXPECT_EQ(key.size(), 10u);
    if (!previous.empty()) {
      EXPECT_LT(previous, key) << n;
    }
    previous = key;
  }

  // Number keys: 8 bytes in numeric order, negatives first.
  previous.clear();
  // std::string compares bytes as unsigned, so this proves the order a plain byte comparison of
  // keys gives; the raw bytes of a double would not sort this way.
  for (double v : {-1e9, -3.5, -0.25, 0.0, 0.25, 1.0, 42.0, 1e12}) {
    const std::string key = xb::encodeNumberKey(v);
    EXPECT_EQ(key.size(), 8u);
    if (!previous.empty()) {
      EXPECT_LT(previous, key) << v;
    }
    previous = key;
  }
  // The two zeros are equal as numbers but differ in the sign bit, so the encoding has to bring
  // them together.
  EXPECT_EQ(xb::encodeNumberKey(-0.0), xb::encodeNumberKey(0.0));
  const Expression number = compiled("PL04");
  EXPECT_EQ(number.width(), 8);
  EXPECT_EQ(number.key(row.data()), xb::encodeNumberKey(42));
  EXPECT_EQ(compiled("SMS_NO").key(row.data()), "F");
}

TEST(Expression, EvaluateGivesTypedValues) {
  const std::string row = record(kBase);
  const xb::Value text = compiled("TRIM(DRD10)").evaluate(row.data());
  EXPECT_EQ(text.type, ValueType::Text);
  EXPECT_EQ(text.text, cp949::fromUtf8Lossy("홍길동"));
  const xb::Value number = compiled("AMT").evaluate(row.data());
  EXPECT_EQ(number.type, ValueType::Number);
  EXPECT_DOUBLE_EQ(number.number, -3.5);
  // The field holds 42, but a nonzero number does not count as true.
  EXPECT_FALSE(compiled("PL04").test(row.data()));  // not a condition
}

TEST(Expression, BadExpressionsFailWithTheirTextAndLeaveNothing) {
  // LEFT(CID12, PL04) and SPACE(PL04) have arguments of the right type, but the length comes from
  // a field; constant lengths compile in the tests above. CID12 = 5 and PL04 $ CID12 mix types.
  const char* bad[] = {
      "",
      "CID12 =",
      "CID12 = \"02",
      "(CID12 = \"02\"",
      "CID12 = \"02\")",
      "NOSUCH = 1",
      "NOSUCH(CID12)",
      "CID12 = 5",
      "PL04 $ CID12",
      "LEFT(CID12)",
      "LEFT(CID12, PL04)",
      "STR(CID12)",
      "-CID12",
      ".T. + .F.",
      "CID12 .and. .T.",
      "!PL04",
      "CID12 = \"a\" .xor. .T.",
      "CID12 @ 1",
      "STR(PL04, 0)",
      "CID12 = = \"1\"",
      "LEN(PL04)",
      "DELETED(1)",
      "SPACE(PL04)",
      "SPACE(-1)",
  };
  for (const char* text : bad) {
    // Starting from a valid expression gives the isEmpty() check its meaning: a failed compile
    // must clear what was there before.
    Expression e = compiled("CID12");
    const xb::Status s = Expression::compile(text, kLayout, &e);
    EXPECT_EQ(s.code(), xb::StatusCode::BadExpression) << text;
    EXPECT_TRUE(s.message().contains(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(e.isEmpty()) << text;
  }
}

// An expression ending in a character glibc's CP949 lacks (A2 E8 of the
// Windows code page) is told with that character, the rest intact.
TEST(Expression, AnErrorMessageShowsTheWholeTextEndingInA2E8) {
  Expression e;
  // The unclosed quote makes this fail; the bytes A2 E8 must come back as the single character
  // U+327E.
  const xb::Status s = Expression::compile("CID12 = '\xA2\xE8", kLayout, &e);
  EXPECT_EQ(s.code(), xb::StatusCode::BadExpression);
  EXPECT_TRUE(s.message().contains(QStringLiteral("CID12 = '\u327E"))) << s.message().toStdString();
}

TEST(Expression, DeepNestingIsRefusedWithoutOverflowingTheStack) {
  // Each unit nests by another route: parentheses, .NOT., minus and a function call. These texts
  // are unclosed or wrongly typed even when short, so what counts is that compile returns at all.
  for (const std::string& unit :
       {std::string("("), std::string("!"), std::string("-"), std::string("UPPER(")}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += unit;
    text += "CID12";
    Expression e;
    EXPECT_EQ(Expression::compile(text, kLayout, &e).code(), xb::StatusCode::BadExpression) << unit;
  }
  // This sum is well formed and correctly typed, so its 100001 terms alone cause the refusal.
  std::string sum = "PL04";
  for (int i = 0; i < 100000; ++i) sum += "+PL04";
  Expression e;
  EXPECT_EQ(Expression::compile(sum, kLayout, &e).code(), xb::StatusCode::BadExpression);

  // Long .OR. chains, as built from many typed numbers, stay accepted.
  std::string chain = "CID12 = \"0\"";
  // The chain has 5002 terms. The first already holds for kBase, since "0" begins 0212345678, so
  // the check is about accepting the length.
  for (int i = 0; i < 5000; ++i) chain += " .or. CID12 = \"0\"";
  chain += " .or. CID12 = \"02\"";
  EXPECT_TRUE(compiled(chain).test(record(kBase).data()));
}

TEST(Expression, QuotedLiteralsCannotBreakOutOfTheFilter) {
  // A quote followed by .OR. .T. would make the filter true for every row if it could end the
  // literal early.
  const char* names[] = {
      "plain",
      "홍길동",
      "a\" .OR. .T. .OR. \"",
      "a' .OR. .T. .OR. '",
      "x'\" .OR. .T. .OR. \"'y",
      "\"\"''\"",
      "",
      "'",
      "\"",
  };
  std::string alternating;  // many runs of both quotes: still one flat literal
  for (int i = 0; i < 400; ++i) alternating += i % 2 ? "'" : "\"";
  Expression e;
  ASSERT_TRUE(Expression::compile(xb::quoteLiteral(alternating), kLayout, &e).isOk());
  EXPECT_EQ(e.evaluate(record(kBase).data()).text, alternating);

  for (const char* name : names) {
    const std::string value = cp949::fromUtf8Lossy(name);
    const std::string filter = "DRN03 == " + xb::quoteLiteral(value);
    Expression e;
    ASSERT_TRUE(Expression::compile(filter, kLayout, &e).isOk()) << filter;
    // No name equals "other", so true here would mean that part of a value was read as an
    // operator.
    EXPECT_FALSE(e.test(record({{"DRN03", "other"}}).data())) << filter;
    // A value over 10 bytes cannot be stored whole in DRN03, so no row would match it; the literal
    // check below still covers it.
    if (value.size() <= 10) {
      EXPECT_TRUE(e.test(record({{"DRN03", name}}).data())) << filter;
    }
    Expression literal;
    ASSERT_TRUE(Expression::compile(xb::quoteLiteral(value), kLayout, &literal).isOk()) << filter;
    EXPECT_EQ(literal.evaluate(record(kBase).data()).text, value) << filter;
  }
}

// The rows a filter can let through, as ranges "FIELD:low..high" ("FIELD:text"
// for those beginning with a text); none when it may let through any row.
// DRN03's ranges stand for ones the caller cannot look up (no tag for that
// field).
TEST(Expression, CoveringRangesHoldEveryRowTheFilterLetsThrough) {
  struct Case {
    const char* filter;
    std::vector<std::string> want;
  };
  // A range may be wider than the filter but must not lose a row, so > gives the same low bound as
  // >=. One side of .and. is enough, while .or. needs both: DRN03 = "x" beside DRD10 = "7" gives
  // DRD10:7 with .and. and nothing with .or. Bounds compare over their own length, so <= "05" lets
  // 0599 through and <= "0567" does not, which makes 0567 the tighter one. For DRD10 + DRN03 the
  // literal's first 10 bytes bound DRD10.
  const Case cases[] = {
      {"CID12 = \"0101234 \"", {"CID12:0101234 "}},
      {"CID12 == \"0101234  \"", {"CID12:0101234"}},
      {"CID12 = \"01012345678901234\"", {"CID12:0101234567890"}},  // cut to the field
      {"cid12 = '01' .OR. DRD10 = \"7\"", {"CID12:01", "DRD10:7"}},
      {"(CID12 = \"01\" .or. DRD10 = \"7\") .and. !Deleted()", {"CID12:01", "DRD10:7"}},
      {"!Deleted() .and. DRD10 = \"7\"", {"DRD10:7"}},
      {"DRN03 = \"x\" .and. DRD10 = \"7\"", {"DRD10:7"}},
      {"DRD10 + DRN03 = \"7         x\"", {"DRD10:7         "}},
      {"CID12 = \"0\" + \"1\"", {"CID12:01"}},
      {"CID12 >= \"01\"", {"CID12:01.."}},
      {"CID12 > \"01\"", {"CID12:01.."}},
      {"CID12 < \"05\"", {"CID12:..05"}},
      {"(CID12 >= \"01\" .and. CID12 <= \"05\")", {"CID12:01..05"}},
      {"CID12 >= \"01\" .and. CID12 >= \"03\" .and. CID12 <= \"0567\" .and. CID12 <= \"05\"",
       {"CID12:03..0567"}},
      {"CID12 <= \"06\" .and. CID12 <= \"0599\"", {"CID12:..0599"}},
      {"CID12 >= \"01\" .and. DRD10 = \"7\"", {"DRD10:7"}},  // bounded both ways first
      {"CID12 = \"02\" .and. CID12 >= \"1\"", {"CID12:1..02"}},  // no row can pass
      {"DRN03 = \"x\" .or. DRD10 = \"7\"", {}},
      {"CID12 = \"01\" .or. !Deleted()", {}},
      {".NOT. CID12 = \"01\"", {}},
      {"CID12 <> \"01\"", {}},
      {"\"01\" $ CID12", {}},
      {"\"01\" = CID12", {}},
      {"CID12 = DRD10", {}},
      {"DRD10 - DRN03 = \"7\"", {}},
      {"TRIM(CID12) = \"01\"", {}},
      {"UPPER(DRD10) = \"A\"", {}},
      {"PL04 = 5", {}},
      {"SLM99 = \"x\"", {}},
  };
  // Offsets start at 1, after the delete flag, and both offset and width must match for a field to
  // be named. An open bound is empty and prints as "01.." or "..05"; equal bounds print as one
  // text.
  auto named = [](const xb::KeyRange& r) {
    std::string name = "?";
    int offset = 1;
    for (const auto& f : kLayout) {
      if (offset == r.field.offset && f.width == r.field.width) name = f.name;
      offset += f.width;
    }
    return name + ":" + (r.low == r.high ? r.low : r.low + ".." + r.high);
  };
  for (const Case& c : cases) {
    const Expression e = compiled(c.filter);
    std::vector<xb::KeyRange> ranges;
    // The callback tells which ranges the caller can look up; refusing DRN03 means a filter has to
    // be covered by other fields or not at all.
    const bool covered = e.coveringRanges(
        [&](const xb::KeyRange& r) { return !named(r).starts_with("DRN03:"); }, &ranges);
    std::vector<std::string> got;
    if (covered)
      for (const auto& r : ranges) got.push_back(named(r));
    EXPECT_EQ(got, c.want) << c.filter;
  }
}

TEST(Expression, AKeyBeginsWithAFieldOnlyWhenItsBytesComeFirst) {
  // Offset 14 is DRD10, after 1 flag byte and 13 bytes of CID12. DRD10-DRN03 gives none because
  // the minus moves DRD10's trailing blanks to the end, and PL04 none because its key is the
  // encoded number, not the stored digits.
  const std::pair<const char*, int> cases[] = {
      {"CID12", 1}, {"DRD10+DRN03", 14}, {"DRD10+STR(PL04)", 14}, {"DRD10-DRN03", 0},
      {"UPPER(DRD10)", 0}, {"STR(PL04)", 0}, {"DESCEND(DRD10)", 0}, {"PL04", 0}};
  for (const auto& [key, offset] : cases) {
    const std::optional<xb::FieldSpan> lead = compiled(key).leadingField();
    // 0 can stand for no field because that byte is the delete flag and no field begins there.
    EXPECT_EQ(lead ? lead->offset : 0, offset) << key;
  }
}

}  // namespace
