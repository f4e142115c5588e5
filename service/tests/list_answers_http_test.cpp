// List answers: tagged with the business's data version so an unchanged list
// is answered 304, and compressed for clients that accept gzip.
#include <gtest/gtest.h>
#include <zlib.h>

#include "http/answer_cache.h"
#include "http/compression.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::Headers;
using testing::json_of;
using testing::TestService;

class ListAnswers : public ::testing::Test {
 protected:
  ListAnswers() : admin_(service_.add_business("Blue Lagoon")) {}

  Response get(const std::string& target, const Account& who, Headers headers = {}) {
    return service_.call(http::verb::get, target, who.token, nullptr, std::move(headers));
  }
  Response get_if_changed(const std::string& target, const Account& who, const std::string& tag) {
    return get(target, who, {{"If-None-Match", tag}});
  }
  void add_drink(const std::string& name) {
    ASSERT_EQ(service_
                  .call(http::verb::post, "/drinks", admin_.token,
                        {{"name", name}, {"price", 2.5}, {"category", "Beer"}})
                  .result(),
              http::status::created);
  }

  TestService service_;
  Account admin_;
};

TEST_F(ListAnswers, AnUnchangedListIsAnswered304UntilAWriteChangesTheBusiness) {
  add_drink("Lager");
  for (const char* target : {"/drinks", "/customers", "/tabs", "/bars", "/settings", "/users",
                             "/warehouse", "/warehouse/transfers"}) {
    const Response first = get(target, admin_);
    ASSERT_EQ(first.result(), http::status::ok) << target;
    const std::string tag(first[http::field::etag]);
    ASSERT_FALSE(tag.empty()) << target;
    const Response again = get_if_changed(target, admin_, tag);
    EXPECT_EQ(again.result(), http::status::not_modified) << target;
    EXPECT_TRUE(again.body().empty()) << target;
    EXPECT_EQ(again[http::field::etag], tag) << target;
  }

  const std::string tag(get("/drinks", admin_)[http::field::etag]);
  EXPECT_EQ(
      service_.call(http::verb::post, "/drinks", admin_.token, {{"name", "No price"}}).result(),
      http::status::bad_request);
  EXPECT_EQ(get_if_changed("/drinks", admin_, tag).result(), http::status::not_modified)
      << "a refused write changes nothing";

  EXPECT_EQ(
      service_.call(http::verb::post, "/audit-logs", admin_.token, {{"action", "Looked"}}).result(),
      http::status::created);
  EXPECT_EQ(get_if_changed("/drinks", admin_, tag).result(), http::status::not_modified)
      << "an activity entry, written with nearly every action, changes no list";

  EXPECT_EQ(
      service_.call(http::verb::post, "/audit-logs", admin_.token, {{"action", "Looked"}}).result(),
      http::status::created);
  EXPECT_EQ(get_if_changed("/drinks", admin_, tag).result(), http::status::not_modified)
      << "an activity entry, written with nearly every action, changes no list";

  add_drink("Cider");
  const Response changed = get_if_changed("/drinks", admin_, tag);
  EXPECT_EQ(changed.result(), http::status::ok);
  EXPECT_EQ(json_of(changed).size(), 2u);
  EXPECT_NE(changed[http::field::etag], tag);
}

TEST_F(ListAnswers, ATagHoldsForOneUserOneListAndOneMinuteOfTabs) {
  const Account server = service_.add_user(admin_.business_id, "server");
  const Account other = service_.add_business("Other Bar");
  const std::string tag(get("/tabs", admin_)[http::field::etag]);
  EXPECT_EQ(get_if_changed("/tabs", server, tag).result(), http::status::ok)
      << "a server's tab list is not an administrator's";
  EXPECT_EQ(get_if_changed("/tabs?bar_id=main", admin_, tag).result(), http::status::ok);
  EXPECT_EQ(get_if_changed("/tabs", other, tag).result(), http::status::ok);
  service_.advance_clock(std::chrono::seconds(61));
  EXPECT_EQ(get_if_changed("/tabs", admin_, tag).result(), http::status::ok)
      << "paid tabs leave the list with time";
}

std::string gunzip(const std::string& compressed) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string text(compressed.size() * 40, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(text.data());
  stream.avail_out = static_cast<uInt>(text.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  text.resize(stream.total_out);
  inflateEnd(&stream);
  return text;
}

TEST_F(ListAnswers, LargeAnswersAreGzippedForClientsThatAcceptIt) {
  for (int index = 0; index < 40; ++index) add_drink("Drink " + std::to_string(index));
  const Response plain = get("/drinks", admin_);
  ASSERT_GT(plain.body().size(), 1024u);
  EXPECT_TRUE(plain[http::field::content_encoding].empty());

  const Response zipped = get("/drinks", admin_, {{"Accept-Encoding", "br, gzip;q=0.8"}});
  EXPECT_EQ(zipped[http::field::content_encoding], "gzip");
  EXPECT_LT(zipped.body().size(), plain.body().size() / 4);
  EXPECT_EQ(gunzip(zipped.body()), plain.body());
  EXPECT_NE(zipped[http::field::vary].find("Accept-Encoding"), std::string::npos);
  EXPECT_NE(zipped[http::field::vary].find("Origin"), std::string::npos);

  EXPECT_TRUE(get("/settings", admin_, {{"Accept-Encoding", "gzip"}})[http::field::content_encoding]
                  .empty())
      << "small answers go as they are";
}

TEST_F(ListAnswers, AKeptCompressedListIsServedAgainOnlyWhileNothingChanged) {
  for (int index = 0; index < 40; ++index) add_drink("Drink " + std::to_string(index));
  const Headers gzip{{"Accept-Encoding", "gzip"}};
  const Response first = get("/drinks", admin_, gzip);
  const Response again = get("/drinks", admin_, gzip);
  ASSERT_EQ(again.result(), http::status::ok);
  EXPECT_EQ(again.body(), first.body());
  for (const auto field : {http::field::etag, http::field::content_encoding,
                           http::field::content_type, http::field::vary}) {
    EXPECT_EQ(again[field], first[field]) << field;
  }

  const std::string id = json_of(get("/drinks", admin_))[0]["id"];
  ASSERT_EQ(service_.call(http::verb::put, "/drinks/" + id + "/stock", admin_.token, {{"stock", 7}})
                .result(),
            http::status::ok);
  const Response after_sale = get("/drinks", admin_, gzip);
  EXPECT_NE(after_sale[http::field::etag], first[http::field::etag]);
  EXPECT_EQ(nlohmann::json::parse(gunzip(after_sale.body()))[0]["stock"], 7)
      << "a stock count shows in the next list";

  const Account other = service_.add_business("Other Bar");
  const Response neighbour = get("/drinks", other, gzip);
  EXPECT_EQ(neighbour.result(), http::status::ok);
  EXPECT_TRUE(json_of(neighbour).empty()) << "another business never gets this one's list";
}

TEST(AnswerCache, MakesRoomByDroppingTheLeastRecentlyUsed) {
  AnswerCache cache(10);
  cache.keep("a", "1234");
  cache.keep("b", "5678");
  ASSERT_NE(cache.find("a"), nullptr);
  cache.keep("c", "9012");
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_EQ(*cache.find("a"), "1234");
  EXPECT_EQ(*cache.find("c"), "9012");
  cache.keep("huge", "12345678901");
  EXPECT_EQ(cache.find("huge"), nullptr);
  EXPECT_NE(cache.find("a"), nullptr) << "a body larger than the cache pushes nothing out";
}

TEST(AcceptEncoding, AdmitsGzipUnlessRefused) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"gzip", true},
      {"gzip, deflate, br", true},
      {"br;q=1.0, GZIP;q=0.5", true},
      {"*", true},
      {"gzip;q=0", false},
      {"gzip; q=0.000", false},
      {"deflate, br", false},
      {"", false},
      {"x-gzip-ish", false},
  };
  for (const auto& [header, admitted] : cases) EXPECT_EQ(accepts_gzip(header), admitted) << header;
}

}  // namespace
}  // namespace tapro
