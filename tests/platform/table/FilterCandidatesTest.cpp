// A filter whose rows the index names (FIELD = "text", ranges of a field) shows
// exactly the rows that pass it, in every order, while this cursor, another
// cursor of this process and another PC write: random filters, tags with
// conditions, a unique tag and a descending one, against the rows read back
// one by one. A failure names the seed, the step and the filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ServedFolder.h"
#include "TableFixture.h"
#include "platform/table/Expression.h"

namespace filtercand {

const xb::Layout kLayout = {
    {"K", 'C', 6, 0}, {"P", 'C', 4, 0}, {"D", 'C', 8, 0}, {"U", 'C', 3, 0}};

// Tags whose keys begin with K, P and D, each with a condition the filter's
// text may or may not satisfy; U's tag is unique, so it holds one row of
// each key and can never name a filter's rows.
const std::vector<xb::TagDef> kTags = {
    {"TK", "K+D", "", false, false},
    {"TP", "P", "!deleted() .and. LEN(TRIM(P))>2", false, false},
    {"TD", "D", "!EMPTY(D)", true, false},
    {"TU", "U", "", false, true},
};

// Short texts over two letters and a blank, so prefixes meet often.
std::string someText(std::mt19937& gen, const char* letters, size_t most) {
  std::string s;
  for (size_t n = gen() % (most + 1); n > 0; --n) s += letters[gen() % 3];
  return s;
}

struct FieldDraw {
  const char* name;
  const char* letters;
  size_t most;
};
// D holds tabs too: EMPTY() takes a field of tabs and blanks for empty.
const FieldDraw kFields[] = {{"K", "AB ", 4}, {"P", "12 ", 4}, {"D", "X\t ", 3}, {"U", "ab ", 2}};

// Now and then blanks only: they begin an empty field too, which a tag
// leaving empty fields out does not hold.
std::string literal(std::mt19937& gen, const FieldDraw& f) {
  if (gen() % 8 == 0) return "\"" + std::string(1 + gen() % 2, ' ') + "\"";
  return "\"" + someText(gen, f.letters, f.most + 1) + "\"";
}

std::string atom(std::mt19937& gen) {
  static const char* const ops[] = {"=", "=", "=", "==", "==", "<>", ">=", "<=", ">", "<"};
  if (gen() % 12 == 0) return "!Deleted()";
  if (gen() % 12 == 0) return "K+D = " + literal(gen, kFields[0]);
  const FieldDraw& f = kFields[gen() % 4];
  if (gen() % 6 == 0)
    return "(" + std::string(f.name) + " >= " + literal(gen, f) + " .and. " + f.name + " <= " +
           literal(gen, f) + ")";
  return std::string(f.name) + " " + ops[gen() % 10] + " " + literal(gen, f);
}

std::string someFilter(std::mt19937& gen) {
  switch (gen() % 6) {
    case 0: return atom(gen);
    case 1: return atom(gen) + " .or. " + atom(gen);
    case 2: return "(" + atom(gen) + " .or. " + atom(gen) + ") .and. " + atom(gen);
    case 3: return atom(gen) + " .and. " + atom(gen);
    case 4: return ".NOT. " + atom(gen);
    default: return atom(gen) + " .or. " + atom(gen) + " .or. " + atom(gen);
  }
}

xb::Status writeSomeFields(xb::Table& t, std::mt19937& gen) {
  xb::Status s;
  for (const FieldDraw& f : kFields)
    if (s && gen() % 2 == 0) s = t.setString(f.name, someText(gen, f.letters, f.most));
  return s;
}

xb::Status appendRow(xb::Table& t, std::mt19937& gen) {
  xb::Status s = t.appendBlank();
  for (const FieldDraw& f : kFields)
    if (s) s = t.setString(f.name, someText(gen, f.letters, f.most));
  if (s) s = t.commit();
  xb::Status u = t.unlock();
  return s ? u : s;
}

// Changes, deletes or recalls row r.
xb::Status editRow(xb::Table& t, uint32_t r, std::mt19937& gen) {
  xb::Status s = t.goTo(r);
  if (s) s = t.lock();
  const unsigned what = gen() % 6;
  if (s) s = what == 0 ? t.deleteRecord() : what == 1 ? t.recall() : writeSomeFields(t, gen);
  if (s) s = t.commit();
  xb::Status u = t.unlock();
  return s ? u : s;
}

// One write by another PC: a row appended or edited.
xb::Status writeInChild(TableRoutes& routes, const std::filesystem::path& dbf, unsigned seed) {
  const int code = inChild([&] {
    std::mt19937 gen(seed);
    xb::Table t;
    xb::Status s = routes.open(t, dbf);
    if (s) s = gen() % 2 == 0 || t.recCount() == 0 ? appendRow(t, gen)
                                                  : editRow(t, 1 + gen() % t.recCount(), gen);
    return s ? 0 : 1;
  });
  return code == 0 ? xb::Status::ok()
                   : xb::Status::error(xb::StatusCode::IoError, "the other PC's write failed");
}

class FilterCandidates : public ::testing::TestWithParam<Route> {};

// The rows of order `order` the filter shows, top to bottom, as the rows
// read one by one tell them; a tag order's rows are given sorted by number
// (the tag's order itself is checked elsewhere).
std::vector<uint32_t> expectedRows(xb::Table& raw, const std::string& filter, int order) {
  xb::Expression f, member;
  EXPECT_TRUE(xb::Expression::compile(filter, kLayout, &f).isOk()) << filter;
  if (order > 0 && !kTags[size_t(order - 1)].condition.empty()) {
    EXPECT_TRUE(xb::Expression::compile(kTags[size_t(order - 1)].condition, kLayout, &member).isOk());
  }
  std::vector<uint32_t> rows;
  for (uint32_t r = 1; r <= raw.recCount(); ++r) {
    EXPECT_TRUE(raw.goTo(r).isOk());
    const std::string bytes = raw.rowBytes();
    if (bytes.empty() || bytes[0] == '*' || !f.test(bytes.data())) continue;
    if (!member.isEmpty() && !member.test(bytes.data())) continue;
    rows.push_back(r);
  }
  return rows;
}

TEST_P(FilterCandidates, ShowEveryRowThatPassesAndNoOtherWhileRowsChange) {
  TempDir dir;
  TableRoutes routes(GetParam(), dir.path());
  ASSERT_TRUE(routes.ready());
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    const auto dbf = dir.path() / ("ROWS" + std::to_string(seed) + ".DBF");
    {
      XB_ASSERT_OK(xb::createTable(dbf, kLayout, 10));
      xb::Table t;
      XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
      for (const auto& tag : kTags) XB_ASSERT_OK(t.indexTag(tag));
    }
    std::mt19937 gen(seed);
    xb::Table view, writer;
    XB_ASSERT_OK(routes.open(view, dbf));
    XB_ASSERT_OK(routes.open(writer, dbf));
    for (int i = 0; i < 60; ++i) XB_ASSERT_OK(appendRow(writer, gen));
    std::string filter = someFilter(gen);
    XB_ASSERT_OK(view.setFilter(filter));
    int order = 0;
    for (int step = 0; step < 200; ++step) {
      const unsigned draw = gen() % 20;
      xb::Status s;
      if (draw < 3) {
        filter = someFilter(gen);
        s = view.setFilter(filter);
      } else if (draw < 5) {
        // The unique tag's order shows one row per key: not an order the
        // rows can be told in one by one.
        order = int(gen() % 4);
        view.setOrder(order);
      } else if (draw < 7) {
        s = appendRow(writer, gen);
      } else if (draw < 13) {
        s = editRow(writer, 1 + gen() % writer.recCount(), gen);
      } else if (draw < 15) {
        s = editRow(view, 1 + gen() % view.recCount(), gen);
      } else if (draw < 17) {
        s = writeInChild(routes, dbf, unsigned(gen()));
      }
      ASSERT_TRUE(s.isOk()) << "seed " << seed << " step " << step << ": "
                            << s.message().toStdString();

      const std::vector<uint32_t> expected = expectedRows(writer, filter, order);
      std::vector<uint32_t> shown = tabletest::walk(view);
      if (order != 0) std::sort(shown.begin(), shown.end());
      ASSERT_EQ(shown, expected) << "seed " << seed << " step " << step << " order " << order
                                 << " filter " << filter;
      ASSERT_EQ(view.keyCount(), expected.size()) << "seed " << seed << " step " << step;
      if (step % 8 == 0) {
        std::vector<uint32_t> back = tabletest::walkBack(view);
        if (order != 0) std::sort(back.begin(), back.end());
        ASSERT_EQ(back, expected) << "seed " << seed << " step " << step << " filter " << filter;
      }
      if (order == 0 && !expected.empty()) {
        const size_t at = gen() % expected.size();
        XB_ASSERT_OK(view.goTo(expected[at]));
        ASSERT_EQ(view.keyPosition(), at + 1) << "seed " << seed << " step " << step;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, FilterCandidates, ::testing::ValuesIn(kAllRoutes), routeName);

}  // namespace filtercand
