// The second service's HTTP adapter against a loopback fake: what each
// operation posts (the password only in the login's body), the codes and
// values it reads, and code 21 when nothing answers.
#include <gtest/gtest.h>

#include "FakeSureMServer.h"
#include "TestText.h"
#include "sms/surem/HttpSureMService.h"

namespace {

TEST(HttpSureMService, LoginAndQueryReadTheAccount) {
  FakeSureMServer server;
  sms::HttpSureMService service(server.url(), 5000);
  sms::SureMAccount account;
  EXPECT_EQ(service.Login("office", "secret", account), 1);
  EXPECT_EQ(account.groupCode, "K3-5PQ-RT");
  EXPECT_EQ(account.company, "Office");
  EXPECT_EQ(account.price, 20);
  server.answers["query"] = "code=1\nbalance=777\nprice=25\n";
  // Balance and price are passed as outputs, so the query's 777 and 25 replace the values the
  // login left in the account.
  EXPECT_EQ(service.Query("office", account.groupCode, account.balance, account.price), 1);
  EXPECT_EQ(account.balance, 777);
  EXPECT_EQ(account.price, 25);

  // Fatal, because the lines below index both requests.
  ASSERT_EQ(server.requests.size(), 2u);
  EXPECT_EQ(server.requests[0].path, "/api");
  EXPECT_EQ(server.requests[0].fields.at("password"), "secret");
  EXPECT_EQ(server.requests[1].fields.count("password"), 0u);
  // The address must not carry the password either, not even in the login, where it belongs in the
  // body.
  for (const auto& request : server.requests)
    EXPECT_EQ(request.path.find("secret"), std::string::npos);
}

TEST(HttpSureMService, SendsCarryTheirFieldsAndCodes) {
  FakeSureMServer server;
  sms::HttpSureMService service(server.url(), 5000);
  for (int code : {1, 79, 67, 84}) {
    SCOPED_TRACE(code);
    // The answer holds a balance but no price, so `balance` must become 500 while `price` keeps
    // the 20 it came in with. This holds for refusals such as 67 too.
    server.answers["sms"] = "code=" + std::to_string(code) + "\nbalance=500\n";
    sms::SureMSms sms{"office", "Office", "G"};
    sms.phone[0] = "010";
    sms.phone[1] = "1234";
    sms.phone[2] = "5678";
    sms.name = cp("김철수");
    sms.message = cp("안녕\r\n");
    sms.date = "00000000";
    sms.time = "000000";
    int64_t balance = 0, price = 20;
    EXPECT_EQ(service.SendSMS(sms, balance, price), code);
    EXPECT_EQ(balance, 500);
    EXPECT_EQ(price, 20);
  }
  const auto& sent = server.requests.back().fields;
  EXPECT_EQ(sent.at("phone2"), "1234");
  EXPECT_EQ(sent.at("name"), cp("김철수"));
  // Korean text must arrive as the same CP949 bytes, and the closing line break must survive the
  // form encoding.
  EXPECT_EQ(sent.at("message"), cp("안녕\r\n"));
  // The test never sets a department; this value is sent without the caller's doing.
  EXPECT_EQ(sent.at("dept"), "DeptName");

  server.answers["mms"] = "code=79\n";
  EXPECT_EQ(
      service.SendMMS({"office", "G", "01012345678", "0212345678", "s", "m", "20261212110000"}),
      79);
  // A multimedia message carries date and time joined in one field, where a text message has two.
  EXPECT_EQ(server.requests.back().fields.at("date"), "20261212110000");
}

TEST(HttpSureMService, NoAnswerIsCode21) {
  sms::SureMAccount account;
  // Three ways to get no usable answer, all read as 21: an empty address, a server that stays
  // silent past the 200 ms limit, and a reply that arrives but holds no `code=` line.
  EXPECT_EQ(sms::HttpSureMService("", 5000).Login("a", "b", account), 21);
  FakeSureMServer server;
  server.silent = true;
  EXPECT_EQ(sms::HttpSureMService(server.url(), 200).Login("a", "b", account), 21);
  server.silent = false;
  server.answers["login"] = "no code here\n";
  EXPECT_EQ(sms::HttpSureMService(server.url(), 5000).Login("a", "b", account), 21);
}

}  // namespace
