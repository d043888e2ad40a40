// Telephone-directory look-up: page reading, address dashes, and real HTTP
// requests against a small server inside the test.
#include <gtest/gtest.h>

#include <QTest>

#include "TinyHttpServer.h"
#include "dispatch/callerid/xWebLets114.h"
#include "TestText.h"
#include "platform/CodePage.h"

namespace {

// A page with "table_info" at byte `at` followed by three cells.
std::string page(size_t at, const std::string& c1, const std::string& c2, const std::string& c3) {
  // The filler contains neither mark nor cell, so the mark begins exactly at byte `at` and a test
  // can place it on either side of the search start.
  std::string text(at, 'x');
  text += "table_info\"><tr><td>" + c1 + "</td><td>" + c2 + "</td><td>" + c3 + "</td></tr>";
  return text;
}

TEST(LookupDirectoryPage, ReadsTheCellsBehindTheMarkFarDown) {
  auto entry = LookupDirectoryPage(page(70000, "음식점", "가나식당", "서울 중구 1-2"));
  ASSERT_TRUE(entry);
  // The entry takes the page's cells in the order 2, 3, 1. Its texts are expected as cp() gives
  // them, although the page holds the literals unconverted.
  EXPECT_EQ(*entry, (DirectoryEntry{cp("가나식당"), cp("서울 중구 1-2"), cp("음식점")}));
}

// A mark beginning exactly at kTableInfoSearchStart counts, one byte earlier it does not. As 60000
// is refused and 70000 accepted, the constant lies above 60000 and at most at 70000.
TEST(LookupDirectoryPage, SearchStartBoundaryAndMissingCells) {
  std::vector<std::pair<std::string, bool>> cases;
  cases.emplace_back(page(kTableInfoSearchStart, "a", "b", "c"), true);
  cases.emplace_back(page(kTableInfoSearchStart - 1, "a", "b", "c"), false);
  cases.emplace_back(page(60000, "음식점", "가나식당", "주소"), false);
  cases.emplace_back(page(70000, "음식점", "", "주소"), false);  // empty name
  // The mark is far enough down here, so the missing third cell alone must refuse the page; no
  // partly filled entry comes back.
  std::string twoCells(70000, 'x');
  twoCells += "table_info<td>a</td><td>b</td>";
  cases.emplace_back(twoCells, false);
  cases.emplace_back("", false);
  for (const auto& [text, found] : cases)
    EXPECT_EQ(LookupDirectoryPage(text).has_value(), found) << text.size();
}

TEST(CleanAddressDashes, KeepsOnlyALotNumberDash) {
  // In "서울-중구-12-3" the dashes after 서울 and 중구 become blanks, and the one between the digits 12
  // and 3 stays. A dash that ends the text stays too: "a-b-" loses only its first.
  const std::pair<const char*, const char*> cases[] = {
      {"서울-중구-12-3", "서울 중구 12-3"},
      {"서울-중구-가", "서울 중구 가"},
      {"-", "-"},
      {"1-", "1-"},
      {"a-b-", "a b-"},
      {"12-3", "12-3"},
      {"", ""},
  };
  for (auto [in, out] : cases) {
    std::string address = cp(in);
    CleanAddressDashes(address);
    EXPECT_EQ(address, cp(out)) << in;
  }
}

TEST(DirectoryCache, KeepsTheFirstResultAndCleansOnRequest) {
  DirectoryCache cache;
  EXPECT_FALSE(cache.find("0212345678", false));
  cache.store("0212345678", {"A", "x-y-1-2", "C"});
  cache.store("0212345678", {"B", "z", "D"});
  EXPECT_EQ(cache.find("0212345678", false)->name, "A");
  EXPECT_EQ(cache.find("0212345678", true)->address, "x y 1-2");
  // Asked without cleaning after a cleaned find, the cache still gives the raw address: cleaning
  // works on the returned entry, not on the stored one.
  EXPECT_EQ(cache.find("0212345678", false)->address, "x-y-1-2");
}

// Runs one look-up to its end.
void lookUp(DirectoryLookup& lookup, const std::string& number) {
  lookup.start(number);
  // qWait runs the event loop, which the requests need to make progress. The wait is limited to
  // 500 rounds of 10 ms, about 5 seconds; a look-up still pending then fails the check below,
  // which leaves only this helper, not the calling test.
  for (int i = 0; i < 500 && lookup.pending() > 0; ++i) QTest::qWait(10);
  ASSERT_EQ(lookup.pending(), 0);
}

TEST(DirectoryLookup, StoresAnAnswerOfAGoodPage) {
  std::string body = page(70000, "음식점", "가나식당", "서울-중구-1-2");
  TinyHttpServer server("200 OK", QByteArray::fromStdString(body));
  DirectoryCache cache;
  DirectoryLookup lookup(cache, server.url());
  QByteArray storedNumber;
  QObject::connect(&lookup, &DirectoryLookup::stored,
                   [&storedNumber](const QByteArray& n) { storedNumber = n; });
  lookUp(lookup, "0212345678");
  ASSERT_EQ(server.paths.size(), 1u);
  EXPECT_EQ(server.paths[0], "/dir/0212345678");
  EXPECT_EQ(storedNumber, "0212345678");
  auto entry = cache.find("0212345678", true);
  ASSERT_TRUE(entry);
  EXPECT_EQ(*entry, (DirectoryEntry{cp("가나식당"), cp("서울 중구 1-2"), cp("음식점")}));
}

TEST(DirectoryLookup, FailuresStoreNothing) {
  std::string good = page(70000, "음식점", "가나식당", "주소");
  struct Case {
    QByteArray status;
    std::string body;
  };
  // The first two bodies would be stored if the status were ignored; the third has a good status
  // but its mark lies at byte 100, before the search start.
  const Case cases[] = {
      {"404 Not Found", good},  // an error page that holds the mark
      {"500 OK", good},         // "OK" in the text is not enough
      {"200 OK", page(100, "a", "b", "c")},
  };
  for (const Case& c : cases) {
    TinyHttpServer server(c.status, QByteArray::fromStdString(c.body));
    DirectoryCache cache;
    DirectoryLookup lookup(cache, server.url());
    lookUp(lookup, "0311112222");
    // Proves that the request really went out, so the empty cache comes from refusing the answer.
    EXPECT_EQ(server.paths, std::vector<QByteArray>{"/dir/0311112222"}) << c.status.toStdString();
    EXPECT_FALSE(cache.find("0311112222", false)) << c.status.toStdString();
  }
}

TEST(DirectoryLookup, ANumberAskedForAgainWhileItsLookUpRunsIsSentOnce) {
  TinyHttpServer server("200 OK", QByteArray::fromStdString(page(70000, "a", "b", "c")));
  DirectoryCache cache;
  DirectoryLookup lookup(cache, server.url());
  int ended = 0;
  QObject::connect(&lookup, &DirectoryLookup::finished, [&ended] { ++ended; });
  lookup.start("0311112222");
  lookup.start("0311112222");
  lookup.start("0513334444");
  // Three starts but two different numbers: the second start joins the look-up already running.
  EXPECT_EQ(lookup.pending(), 2);
  for (int i = 0; i < 500 && lookup.pending() > 0; ++i) QTest::qWait(10);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(server.paths.size(), 2u);
  // The first answer is in the cache by now, yet a third request is sent: start() holds back only
  // numbers still being looked up.
  lookUp(lookup, "0311112222");  // ended: a new look-up may run
  EXPECT_EQ(server.paths.size(), 3u);
}

TEST(DirectoryLookup, UnreachableOrSilentDirectoryEndsWithoutResult) {
  TinyHttpServer silent("200 OK", "");
  silent.beSilent();
  DirectoryCache cache;
  // The 200 ms limit must stay well under the 5 seconds lookUp() waits, or the silent server would
  // fail the test there.
  DirectoryLookup slow(cache, silent.url(), 200);
  lookUp(slow, "0311112222");
  DirectoryLookup closed(cache, QStringLiteral("http://127.0.0.1:1/dir"));
  lookUp(closed, "0311112222");
  DirectoryLookup off(cache, QString());
  // Without a directory address nothing becomes pending, so no waiting is needed.
  off.start("0311112222");
  EXPECT_EQ(off.pending(), 0);
  // All three look-ups share this cache, so one check covers them.
  EXPECT_FALSE(cache.find("0311112222", false));
}

}  // namespace
