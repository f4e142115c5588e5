// List answers: tagged with the business's data version so an unchanged list
// is answered 304, kept until the business changes, and compressed for
// clients that accept brotli or gzip.
#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include "http/answer_cache.h"
#include "http/compression.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::Headers;
using testing::json_of;
using testing::TestService;

// Reads lists over HTTP and checks their tags, codings and bodies, then tests the answer cache and
// the reading of Accept-Encoding directly, without a service. A list's tag is sent back in
// If-None-Match to learn whether it still holds after a write, for another user or after some
// time. The decoders turn compressed bodies back into text, so that they can be compared with the
// plain answer. In the cache tests a reader takes the business's generation before it reads and
// hands it to keep(), which drops the answer if the business was forgotten in between.
class ListAnswers : public ::testing::Test {
 protected:
  ListAnswers() : admin_(service_.add_business("Blue Lagoon")) {}

  Response get(const std::string& target, const Account& who, Headers headers = {}) {
    return service_.call(http::verb::get, target, who.token, nullptr, std::move(headers));
  }
  Response get_if_changed(const std::string& target, const Account& who, const std::string& tag) {
    return get(target, who, {{"If-None-Match", tag}});
  }
  // A failed ASSERT leaves just this helper, not the test that called it, so the failure is
  // recorded and the test goes on.
  void add_drink(const std::string& name) {
    ASSERT_EQ(service_
                  .call(http::verb::post, "/drinks", admin_.token,
                        {{"name", name}, {"price", 2.5}, {"category", "Beer"}})
                  .result(),
              http::status::created);
  }

  // Has to stay above admin_: members are initialised in the order they are declared, and admin_
  // is made by calling service_.
  TestService service_;
  Account admin_;
};

TEST_F(ListAnswers, AnUnchangedListIsAnswered304UntilAWriteChangesTheBusiness) {
  add_drink("Lager");
  // Nothing is written between the two reads of a list, so the tag just received must still hold.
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

  // This one tag is used for the rest of the test. It has to survive a refused write and the
  // activity entries, and to fail after the first real change.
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

  // Lager and Cider make two. The old tag no longer matches, so the full list is sent with a new
  // one.
  add_drink("Cider");
  const Response changed = get_if_changed("/drinks", admin_, tag);
  EXPECT_EQ(changed.result(), http::status::ok);
  EXPECT_EQ(json_of(changed).size(), 2u);
  EXPECT_NE(changed[http::field::etag], tag);
}

TEST_F(ListAnswers, ATagHoldsForOneUserOneListAndOneMinuteOfTabs) {
  const Account server = service_.add_user(admin_.business_id, "server");
  const Account other = service_.add_business("Other Bar");
  // All the reads below send this tag while no business data changes, so each 200 comes from who
  // asks, what is asked or when.
  const std::string tag(get("/tabs", admin_)[http::field::etag]);
  EXPECT_EQ(get_if_changed("/tabs", server, tag).result(), http::status::ok)
      << "a server's tab list is not an administrator's";
  EXPECT_EQ(get_if_changed("/tabs?bar_id=main", admin_, tag).result(), http::status::ok);
  EXPECT_EQ(get_if_changed("/tabs", other, tag).result(), http::status::ok);
  // 61 seconds reach into a later minute wherever in its minute the clock stood, so the tag must
  // change though nothing was written.
  service_.advance_clock(std::chrono::seconds(61));
  EXPECT_EQ(get_if_changed("/tabs", admin_, tag).result(), http::status::ok)
      << "paid tabs leave the list with time";
}

std::string gunzip(const std::string& compressed) {
  z_stream stream{};
  // 15 asks for the largest window, and adding 16 tells zlib to expect a gzip header and trailer
  // in place of its own.
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  // The original length is not known here, so 40 times the compressed size is set aside. A text
  // that needed more would not reach Z_STREAM_END and would fail the check below.
  std::string text(compressed.size() * 40, '\0');
  // zlib declares its input pointer without const, though inflate does not write through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(text.data());
  stream.avail_out = static_cast<uInt>(text.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  // Cut to what was really written, as the rest of the buffer is still zero bytes and would spoil
  // the comparison.
  text.resize(stream.total_out);
  inflateEnd(&stream);
  return text;
}

std::string unbrotli(const std::string& compressed) {
  std::string text(compressed.size() * 40, '\0');
  // size goes in as the room available and comes back as the length written, which the resize then
  // uses.
  std::size_t size = text.size();
  EXPECT_EQ(BrotliDecoderDecompress(compressed.size(),
                                    reinterpret_cast<const std::uint8_t*>(compressed.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(text.data())),
            BROTLI_DECODER_RESULT_SUCCESS);
  text.resize(size);
  return text;
}

std::string unzstd(const std::string& compressed) {
  // A zstd frame can record its original length, and this helper relies on that: the buffer is
  // made exactly that long and the result must fill it.
  std::string text(ZSTD_getFrameContentSize(compressed.data(), compressed.size()), '\0');
  EXPECT_EQ(ZSTD_decompress(text.data(), text.size(), compressed.data(), compressed.size()),
            text.size());
  return text;
}

TEST_F(ListAnswers, LargeAnswersAreCompressedAsTheClientAccepts) {
  // Forty drinks bring the plain list above 1024 bytes, which the ASSERT confirms before anything
  // is said about compression.
  for (int index = 0; index < 40; ++index) add_drink("Drink " + std::to_string(index));
  const Response plain = get("/drinks", admin_);
  ASSERT_GT(plain.body().size(), 1024u);
  EXPECT_TRUE(plain[http::field::content_encoding].empty());

  struct Case {
    std::string accept;
    std::string coding;
    std::function<std::string(const std::string&)> decode;
  };
  // The service's preference decides, not the order in the header: gzip comes first in the first
  // two cases, yet zstd and then br are chosen. In the third, q=0 rules br out and leaves gzip.
  for (const Case& accepted : std::vector<Case>{{"gzip, deflate, br, zstd", "zstd", unzstd},
                                                {"gzip, deflate, br", "br", unbrotli},
                                                {"br;q=0, gzip;q=0.8", "gzip", gunzip},
                                                {"gzip", "gzip", gunzip}}) {
    // Twice: the second answer is the one kept from the first.
    for (int round = 0; round < 2; ++round) {
      const Response zipped = get("/drinks", admin_, {{"Accept-Encoding", accepted.accept}});
      EXPECT_EQ(zipped[http::field::content_encoding], accepted.coding) << accepted.accept;
      EXPECT_LT(zipped.body().size(), plain.body().size() / 4) << accepted.accept;
      EXPECT_EQ(accepted.decode(zipped.body()), plain.body()) << accepted.accept;
      // Vary must name both headers, so that a cache along the way does not hand a compressed
      // answer to a client that cannot read it, or one origin's answer to another.
      EXPECT_NE(zipped[http::field::vary].find("Accept-Encoding"), std::string::npos);
      EXPECT_NE(zipped[http::field::vary].find("Origin"), std::string::npos);
    }
  }
  // Compressed copies have been kept by now, and a client that sends no Accept-Encoding must still
  // get the plain text.
  EXPECT_EQ(get("/drinks", admin_).body(), plain.body()) << "a client that accepts none";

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
  // The headers have to be kept along with the body: without Content-Encoding, for one, a client
  // would take the gzip bytes for JSON.
  for (const auto field : {http::field::etag, http::field::content_encoding,
                           http::field::content_type, http::field::vary}) {
    EXPECT_EQ(again[field], first[field]) << field;
  }

  // The first drink listed is the one changed, and it is looked for at index 0 again below, so the
  // test relies on a stock change not moving it in the list.
  const std::string id = json_of(get("/drinks", admin_))[0]["id"];
  ASSERT_EQ(service_.call(http::verb::put, "/drinks/" + id + "/stock", admin_.token, {{"stock", 7}})
                .result(),
            http::status::ok);
  const Response after_sale = get("/drinks", admin_, gzip);
  EXPECT_NE(after_sale[http::field::etag], first[http::field::etag]);
  EXPECT_EQ(nlohmann::json::parse(gunzip(after_sale.body()))[0]["stock"], 7)
      << "a stock count shows in the next list";

  // The path and the coding are the same as before, so a cache that left the business out of its
  // lookup would return forty drinks here.
  const Account other = service_.add_business("Other Bar");
  const Response neighbour = get("/drinks", other, gzip);
  EXPECT_EQ(neighbour.result(), http::status::ok);
  EXPECT_TRUE(json_of(neighbour).empty()) << "another business never gets this one's list";
}

// Tag and second field are the same for all answers made here, as these tests compare bodies
// alone. The quotes belong to the tag, as HTTP writes them.
AnswerCache::Answer answer_of(std::string body) {
  return {"\"1\"", "", std::make_shared<const std::string>(std::move(body))};
}

// Gives a copy of the kept body, or nothing. The lookup counts as a use, so calling this also
// changes which answer is dropped next.
std::optional<std::string> body_of(AnswerCache& cache, const std::string& business,
                                   const std::string& key) {
  const auto found = cache.find(business, key);
  return found ? std::optional(*found->body) : std::nullopt;
}

TEST(AnswerCache, MakesRoomByDroppingTheLeastRecentlyUsed) {
  // Room for 10 bytes of bodies: two of 4 fit, and a third would make 12, so one has to go.
  AnswerCache cache(10);
  cache.keep("b1", "a", answer_of("1234"), 0);
  cache.keep("b1", "b", answer_of("5678"), 0);
  // Reading a leaves b as the one unused for longest; without this line a, kept first, would be
  // dropped instead.
  ASSERT_TRUE(body_of(cache, "b1", "a"));
  cache.keep("b1", "c", answer_of("9012"), 0);
  EXPECT_EQ(body_of(cache, "b1", "b"), std::nullopt);
  EXPECT_EQ(body_of(cache, "b1", "a"), "1234");
  EXPECT_EQ(body_of(cache, "b1", "c"), "9012");
  // 11 bytes cannot fit even into an empty cache, so the body must be turned away before room is
  // made for it.
  cache.keep("b1", "huge", answer_of("12345678901"), 0);
  EXPECT_EQ(body_of(cache, "b1", "huge"), std::nullopt);
  EXPECT_TRUE(body_of(cache, "b1", "a")) << "a body larger than the cache pushes nothing out";
  cache.keep("b1", "a", answer_of("4321"), 0);
  EXPECT_EQ(body_of(cache, "b1", "a"), "4321") << "a newer answer replaces the kept one";
}

TEST(AnswerCache, AChangeToABusinessRetiresItsAnswersAndOnlyThose) {
  AnswerCache cache;
  cache.keep("b1", "drinks", answer_of("old drinks"), cache.generation("b1"));
  cache.keep("b2", "drinks", answer_of("their drinks"), cache.generation("b2"));
  // A read that began before the change commits must not keep what it read.
  const std::uint64_t read_before = cache.generation("b1");
  // Moves b1 to a new generation besides dropping its answers, which makes the number held in
  // read_before out of date.
  cache.forget_business("b1");
  EXPECT_EQ(body_of(cache, "b1", "drinks"), std::nullopt);
  EXPECT_EQ(body_of(cache, "b2", "drinks"), "their drinks");
  // Plays a slow reader that finishes after the change. Were its answer kept, the old list would
  // be served until the next change.
  cache.keep("b1", "drinks", answer_of("old drinks"), read_before);
  EXPECT_EQ(body_of(cache, "b1", "drinks"), std::nullopt);
  // With the generation asked for afresh, the same business and key can be kept again.
  cache.keep("b1", "drinks", answer_of("new drinks"), cache.generation("b1"));
  EXPECT_EQ(body_of(cache, "b1", "drinks"), "new drinks");
}

TEST(AcceptEncoding, AdmitsACodingNamedOrCoveredByAStarUnlessRefused) {
  // Names are matched whatever their case, and q=0.000 refuses just as q=0 does. A coding's own
  // entry outweighs the star whichever comes first, and x-gzip-ish must not pass for gzip because
  // it contains the word.
  const std::vector<std::tuple<std::string, std::string, bool>> cases{
      {"gzip", "gzip", true},
      {"gzip, deflate, br", "br", true},
      {"br;q=1.0, GZIP;q=0.5", "gzip", true},
      {"*", "br", true},
      {"gzip;q=0", "gzip", false},
      {"gzip; q=0.000", "gzip", false},
      {"*, br;q=0", "br", false},
      {"br;q=0, *", "br", false},
      {"*;q=0, gzip", "gzip", true},
      {"deflate, br", "gzip", false},
      {"", "gzip", false},
      {"x-gzip-ish", "gzip", false},
  };
  for (const auto& [header, coding, admitted] : cases) {
    EXPECT_EQ(admits_coding(header, coding), admitted) << header << " / " << coding;
  }
  // Taking one name away at a time shows the order of preference: zstd, then brotli, then gzip,
  // and no compression when none of them is offered.
  EXPECT_EQ(chosen_encoding("gzip, deflate, br, zstd"), Encoding::zstd);
  EXPECT_EQ(chosen_encoding("gzip, deflate, br"), Encoding::brotli);
  EXPECT_EQ(chosen_encoding("gzip, deflate"), Encoding::gzip);
  EXPECT_EQ(chosen_encoding("identity"), Encoding::none);
}

}  // namespace
}  // namespace tapro
