// Records the till creates with ids of its own, over HTTP. An unused id is
// kept; the same create again (its first answer lost, the Idempotency-Key
// long expired) is answered 200 as already applied and changes nothing; an
// id held under another parent or by another business is refused.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "api/ids.h"
#include "store/database.h"
#include "support/counter_fixture.h"
#include "support/event_stream.h"

namespace tapro {
namespace {

using std::chrono::milliseconds;
using testing::Account;
using testing::EventStream;
using testing::json_of;
using testing::message_of;

// Runs one scenario of create, replay and refusal over six ways of adding a record, chosen by the
// test parameter. new_parent prepares what the record hangs on, create posts it with a given id,
// record_of finds it in the answer, and footprint reduces the database to eight numbers that are
// compared before and after a request. new_parent inserts rows itself, so it has to run before the
// footprint that serves as a baseline. A second suite without a parameter covers openings and
// orders that arrive again, or late, from the till's queue.
enum class Kind { customer, tab, tab_order, tab_order_by_orders, walk_in_line, payment };

// GoogleTest appends this text to the test's name, so each entry must be unique and free of
// spaces. A kind without an entry makes at() throw.
std::string name_of(const ::testing::TestParamInfo<Kind>& info) {
  static const std::map<Kind, std::string> names{
      {Kind::customer, "Customer"},       {Kind::tab, "Tab"},
      {Kind::tab_order, "TabOrder"},      {Kind::tab_order_by_orders, "TabOrderThroughOrders"},
      {Kind::walk_in_line, "WalkInLine"}, {Kind::payment, "Payment"}};
  return names.at(info.param);
}

// Collects the keys and drops the values, so two answers can be compared for shape even where
// their values may differ.
std::set<std::string> members_of(const nlohmann::json& object) {
  std::set<std::string> names;
  for (const auto& [name, value] : object.items()) names.insert(name);
  return names;
}

class ClientIds : public testing::CounterFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  // A record of `who`'s business that the kind belongs to; none for a customer.
  // Seeds the business's drink too, so that a create changes only what it creates.
  std::string new_parent(const Account& who) {
    drink_of(who);
    switch (GetParam()) {
      case Kind::customer:
        return "";
      case Kind::tab:
        return seed_customer("Ann", who.business_id);
      // No tab is opened here: the parent is just a tab_id with a fresh uuid, so two calls give
      // two different walk-ins.
      case Kind::walk_in_line:
        return "walk-in-" + new_uuid();
      // Both tab order kinds and the payment need an open tab. Each call seeds another customer,
      // so a second parent never collides with the tab already open for the first.
      default:
        return opened_tab(who, seed_customer("Ann", who.business_id));
    }
  }

  // Takes the id as JSON rather than text so that a test can also send a number. The same
  // arguments give the same request each time, which is what makes a second call a replay.
  Response create(const Account& who, const std::string& parent, const nlohmann::json& id) {
    const auto post = [&](const std::string& target, nlohmann::json body) {
      // Set last, on the lambda's own copy of the body, so every kind sends its id in the same
      // way.
      body["id"] = id;
      return service_.call(http::verb::post, target, who.token, body);
    };
    const std::string drink = drink_of(who);
    switch (GetParam()) {
      case Kind::customer:
        return post("/customers", {{"name", "Mary"}});
      case Kind::tab:
        return post("/customers/" + parent + "/open-tab", {{"customer_id", parent}});
      case Kind::tab_order:
        return post("/tabs/" + parent + "/orders", {{"drink_id", drink}, {"quantity", 2}});
      case Kind::tab_order_by_orders:
      case Kind::walk_in_line:
        return post("/orders", {{"tab_id", parent}, {"drink_id", drink}, {"quantity", 2}});
      case Kind::payment:
        // The tab owes nothing, so the payment closes it: its replay finds
        // the tab paid and must still be answered as applied.
        return post("/payments", {{"tab_id", parent}, {"amount", 4}, {"payment_method", "card"}});
    }
    return {};
  }

  // The created record within a create's answer.
  nlohmann::json record_of(const Response& answer) {
    const auto body = json_of(answer);
    switch (GetParam()) {
      case Kind::customer:
        return body;
      case Kind::tab:
        return body["tab"];
      case Kind::payment:
        return body["payment"];
      default:
        return body["order"];
    }
  }

  // Everything a create could change: rows, tab totals and states, stock.
  std::vector<std::int64_t> footprint() {
    // The subqueries have no business filter, so a change made to the wrong business is counted
    // too.
    const Row row = service_.database()
                        .query(
                            "SELECT (SELECT COUNT(*) FROM customers), (SELECT COUNT(*) FROM tabs), "
                            "(SELECT COUNT(*) FROM tabs WHERE status = 'open'), "
                            "(SELECT COUNT(*) FROM orders), (SELECT COUNT(*) FROM payments), "
                            "(SELECT COALESCE(SUM(total_cents), 0) FROM tabs), "
                            "(SELECT COALESCE(SUM(paid_cents), 0) FROM tabs), "
                            "(SELECT COALESCE(SUM(stock), 0) FROM drinks)")
                        .at(0);
    std::vector<std::int64_t> values;
    // The 8 must match the number of subqueries above; one added there is not compared until this
    // bound grows.
    for (std::size_t column = 0; column < 8; ++column) values.push_back(row.integer(column));
    return values;
  }

 private:
  std::string drink_of(const Account& who) {
    // The reference points into the map, so the assignment below is remembered. An empty string
    // means not seeded yet, and later calls for the same business reuse its one drink.
    auto& drink = drinks_[who.business_id];
    if (drink.empty()) drink = seed_drink("Lager", 250, 100, who.business_id);
    return drink;
  }

  std::map<std::string, std::string> drinks_;
};

TEST_P(ClientIds, AKeptIdsReplayIsAlreadyAppliedAndAnIdHeldElsewhereIsRefused) {
  const Account other = service_.add_business("Other Bar");
  const std::string parent = new_parent(admin_);
  const Response first = create(admin_, parent, "till-made-1");
  ASSERT_EQ(first.result(), http::status::created) << first.body();
  EXPECT_EQ(record_of(first)["id"], "till-made-1");
  // Taken after the first create, so it already holds the new record and the replay has to leave
  // it exactly as it is.
  const auto applied = footprint();

  const Response replay = create(admin_, parent, "till-made-1");
  ASSERT_EQ(replay.result(), http::status::ok) << replay.body();
  EXPECT_EQ(replay["Idempotent-Replayed"], "true");
  // The keys are compared for the whole answer but the values only for the record itself, so other
  // parts of a replay's answer may differ in value.
  EXPECT_EQ(members_of(json_of(replay)), members_of(json_of(first)));
  EXPECT_EQ(record_of(replay), record_of(first));
  EXPECT_EQ(footprint(), applied);

  struct Refusal {
    std::string why;
    Account who;
    std::string parent;
    nlohmann::json id;
    http::status status;
    std::string message_part;
  };
  // Each case changes one thing about the accepted request: the business, or the form of the id.
  // The two new_parent calls, here and below, insert rows while the list is being built.
  std::vector<Refusal> refusals{
      {"another business's id", other, new_parent(other), "till-made-1", http::status::conflict,
       "belongs to another"},
      {"an id with a space", admin_, parent, "till made 1", http::status::bad_request, "Field id"},
      {"an id too long", admin_, parent, std::string(65, 'a'), http::status::bad_request,
       "Field id"},
      {"an id that is no text", admin_, parent, 17, http::status::bad_request, "Field id"},
  };
  // A customer has no parent, so the same id cannot be held under a different one.
  if (GetParam() != Kind::customer) {
    refusals.push_back({"the id under another parent", admin_, new_parent(admin_), "till-made-1",
                        http::status::conflict, "belongs to another"});
  }
  // Must follow the building of the list, or the parents seeded for the refusals would count as
  // changes.
  const auto before_refusals = footprint();
  for (const Refusal& refusal : refusals) {
    const Response refused = create(refusal.who, refusal.parent, refusal.id);
    EXPECT_EQ(refused.result(), refusal.status) << refusal.why << ": " << refused.body();
    EXPECT_NE(message_of(refused).find(refusal.message_part), std::string::npos) << refusal.why;
    // The refusal must not reveal the parent that holds the id. Customers are skipped because
    // searching for an empty string succeeds at position 0 and would fail the check.
    if (!parent.empty()) {
      EXPECT_EQ(message_of(refused).find(parent), std::string::npos) << refusal.why;
    }
  }
  EXPECT_EQ(footprint(), before_refusals);
}

// The replays come last, after the other business has stored two ids of its own, so an id has to
// be found again among later records and not just as the newest one.
TEST_P(ClientIds, TwoBusinessesEachKeepTheirOwnIds) {
  const Account other = service_.add_business("Other Bar");
  const std::string ours = new_parent(admin_);
  const std::string theirs = new_parent(other);
  EXPECT_EQ(create(admin_, ours, "ours-1").result(), http::status::created);
  EXPECT_EQ(create(other, theirs, "theirs-1").result(), http::status::created);
  EXPECT_EQ(create(other, new_parent(other), "theirs-2").result(), http::status::created);
  EXPECT_EQ(create(admin_, ours, "ours-1").result(), http::status::ok);
  EXPECT_EQ(create(other, theirs, "theirs-1").result(), http::status::ok);
}

// A kind is tested only if it is listed here. A new one also needs a name in name_of and a case in
// create, whereas new_parent and record_of would silently send it down their default branches.
INSTANTIATE_TEST_SUITE_P(EveryKind, ClientIds,
                         ::testing::Values(Kind::customer, Kind::tab, Kind::tab_order,
                                           Kind::tab_order_by_orders, Kind::walk_in_line,
                                           Kind::payment),
                         name_of);

class OfflineTabs : public testing::CounterFixture {};

// The till moves its queued writes onto the tab the 409 names, so an
// opening queued offline for a customer who got a tab meanwhile must name
// that tab, unless it is that very tab come again.
TEST_F(OfflineTabs, AQueuedOpeningMeetsTheTabOpenTodayOrIsThatTab) {
  const std::string ann = seed_customer("Ann");
  const std::string today = opened_tab(admin_, ann);

  const Response queued = open_tab(admin_, ann, {{"id", "opened-offline"}});
  EXPECT_EQ(queued.result(), http::status::conflict);
  EXPECT_EQ(message_of(queued), "Ann already has an open tab today");
  EXPECT_EQ(json_of(queued)["tab"]["id"], today);
  EXPECT_EQ(count_rows("tabs"), 1);

  // Subscribed after the conflict and confirmed by the connected frame before the replay is sent,
  // so an event from the replay could not slip past unseen.
  EventStream stream(service_.port(), admin_.token);
  ASSERT_EQ(stream.next_frame(milliseconds(2000)), ": connected");
  const Response again = open_tab(admin_, ann, {{"id", today}});
  EXPECT_EQ(again.result(), http::status::ok) << again.body();
  EXPECT_EQ(json_of(again)["tab"]["id"], today);
  EXPECT_EQ(count_rows("tabs"), 1);

  // The replay published nothing: the next event is the pin that follows it.
  ASSERT_EQ(
      service_.call(http::verb::put, "/tabs/" + today, admin_.token, {{"pinned", true}}).result(),
      http::status::ok);
  const auto data = stream.next_data(milliseconds(2000));
  ASSERT_TRUE(data);
  EXPECT_EQ(nlohmann::json::parse(*data)["type"], "tab_updated");
}

// The same line arrives by two routes with one id. Three at 2.50 make 7.50 and leave 7 of 10 in
// stock; a line added twice would give 15 and 4.
TEST_F(OfflineTabs, AnOrderAddedOnTheTabAndReplayedThroughOrdersIsAddedOnce) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  const nlohmann::json line{{"id", "line-1"}, {"drink_id", lager}, {"quantity", 3}};
  ASSERT_EQ(
      service_.call(http::verb::post, "/tabs/" + tab + "/orders", admin_.token, line).result(),
      http::status::created);
  auto replayed = line;
  // The first route names the tab in its path; this one needs it in the body.
  replayed["tab_id"] = tab;
  const Response again = service_.call(http::verb::post, "/orders", admin_.token, replayed);
  EXPECT_EQ(again.result(), http::status::ok) << again.body();
  EXPECT_EQ(json_of(again)["tab"]["total_amount"], 7.5);
  EXPECT_EQ(stock_of(lager), 7);
  EXPECT_EQ(count_rows("orders"), 1);
}

}  // namespace
}  // namespace tapro
