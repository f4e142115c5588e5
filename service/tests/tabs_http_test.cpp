// Tabs over HTTP: the list and who sees what, one open tab per customer and
// UTC date, pins, restore and deletion, live events and tenant isolation.
#include <gtest/gtest.h>

#include <set>

#include "support/counter_fixture.h"
#include "support/event_stream.h"

namespace tapro {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using testing::Account;
using testing::EventStream;
using testing::json_of;
using testing::message_of;

// Gathers the keys alone into a set, so a comparison ignores the order of the members and fails on
// a missing one as well as on an extra one.
std::set<std::string> members_of(const nlohmann::json& object) {
  std::set<std::string> names;
  for (const auto& [name, value] : object.items()) names.insert(name);
  return names;
}

// Takes the nested tab's id from each entry and keeps the order of the list, so comparing the
// result checks the sorting together with who is in the list.
std::vector<std::string> ids_of(const nlohmann::json& entries) {
  std::vector<std::string> ids;
  for (const auto& entry : entries) ids.push_back(entry["tab"]["id"]);
  return ids;
}

// Adds nothing of its own: service_, admin_ and the helpers the tests call come from the base.
// GoogleTest builds a new fixture object for each test, so a token that one test replaces in
// admin_ does not reach the next.
class Tabs : public testing::CounterFixture {};

// The tab in the middle is the one pinned. By age alone the list would be newest, pinned, oldest,
// so the expected order can only come from the pin going before the date. The hour between
// openings gives each tab its own opening time.
TEST_F(Tabs, ListEntriesHaveTheirMembersAndPinnedTabsComeFirstThenNewest) {
  const std::string oldest = opened_tab(admin_, seed_customer("Ann"));
  service_.advance_clock(hours(1));
  const std::string pinned = opened_tab(admin_, seed_customer("Ben"));
  service_.advance_clock(hours(1));
  const std::string newest = opened_tab(admin_, seed_customer("Cat"));
  const Response pin =
      service_.call(http::verb::put, "/tabs/" + pinned, admin_.token, {{"pinned", true}});
  ASSERT_EQ(pin.result(), http::status::ok) << pin.body();
  EXPECT_EQ(json_of(pin)["pinned"], true);

  const auto list = tabs(admin_);
  EXPECT_EQ(ids_of(list), (std::vector<std::string>{pinned, newest, oldest}));
  // The last entry is the oldest tab, which is neither pinned nor paid, so it shows the values a
  // plain opening leaves.
  const auto& entry = list[2];
  // Both sets are exact: a member added to the answer fails here just as a dropped one does. The
  // id stands twice, in the entry and in its tab.
  EXPECT_EQ(members_of(entry),
            (std::set<std::string>{"tab", "customer_name", "unpaid_balance", "id"}));
  EXPECT_EQ(members_of(entry["tab"]),
            (std::set<std::string>{"id", "customer_id", "bar_id", "status", "opened_at",
                                   "opened_by", "opened_by_name", "pinned", "total_amount",
                                   "paid_amount", "closed_at"}));
  EXPECT_EQ(entry["id"], oldest);
  EXPECT_EQ(entry["customer_name"], "Ann");
  EXPECT_EQ(entry["unpaid_balance"], 0);
  EXPECT_EQ(entry["tab"]["status"], "open");
  EXPECT_EQ(entry["tab"]["opened_by"], admin_.id);
  EXPECT_EQ(entry["tab"]["opened_by_name"], "Name of " + admin_.username);
  EXPECT_EQ(entry["tab"]["pinned"], false);
  EXPECT_EQ(entry["tab"]["bar_id"], nullptr);
  EXPECT_EQ(entry["tab"]["closed_at"], nullptr);
  // Index 10 is the character just after a ten-character date such as 2026-01-05, so a T there
  // means the date and time are joined in ISO 8601 form.
  EXPECT_EQ(entry["tab"]["opened_at"].get<std::string>()[10], 'T');

  // The text "yes" is not converted to a boolean; the change is refused.
  EXPECT_EQ(
      service_.call(http::verb::put, "/tabs/" + pinned, admin_.token, {{"pinned", "yes"}}).result(),
      http::status::bad_request);
}

// Follows one paid and one open tab over more than a day: both age alike, so only the closing can
// explain why one leaves the list.
TEST_F(Tabs, PaidTabsStayListedForADayAfterTheyClose) {
  const std::string paid = opened_tab(admin_, seed_customer("Ann"));
  // Sets the two opening times apart, which makes the order expected below certain: the later,
  // open tab first.
  service_.advance_clock(std::chrono::minutes(1));
  const std::string open = opened_tab(admin_, seed_customer("Ben"));
  // Nothing was ordered on this tab, so a payment of 5 more than covers it and its status turns to
  // paid.
  ASSERT_EQ(pay(admin_, paid, 5).result(), http::status::created);
  const auto today = tabs(admin_);
  EXPECT_EQ(ids_of(today), (std::vector<std::string>{open, paid}));
  EXPECT_EQ(today[1]["tab"]["status"], "paid");

  // One hour beyond the day that a closed tab stays listed. The open tab is older than a day by
  // now too and has to remain.
  service_.advance_clock(hours(25));
  // The old token was issued 25 hours ago by the service's clock. The new one is stored in admin_
  // because tabs() takes its token from there.
  admin_.token = service_.sign_in(admin_.username, admin_.password);
  EXPECT_EQ(ids_of(tabs(admin_)), std::vector<std::string>{open});
}

// Tries the limit from both sides: a second opening on the same date is refused, while a closed
// tab or a new date allows another.
TEST_F(Tabs, ACustomerHasOneOpenTabPerUtcDate) {
  const std::string ann = seed_customer("Ann");
  const std::string first = opened_tab(admin_, ann);
  // The second opening comes from another member of staff, which shows that the limit belongs to
  // the customer and not to the opener. The account is not const because its token is replaced
  // after the clock moves.
  Account bartender = service_.add_user(admin_.business_id, "bartender");

  // Both ways of opening a tab, the helper's and a plain POST to /tabs, must keep the same limit.
  // The two requests are sent in this order before the loop body runs for the first time.
  for (const auto& second :
       {open_tab(bartender, ann), service_.call(http::verb::post, "/tabs", bartender.token,
                                                {{"customer_id", ann}, {"bar_id", nullptr}})}) {
    EXPECT_EQ(second.result(), http::status::conflict);
    EXPECT_EQ(message_of(second), "Ann already has an open tab today");
    // The refusal carries the tab that is already open, so a client can go on with it without
    // another request.
    EXPECT_EQ(json_of(second)["tab"]["id"], first);
  }
  EXPECT_EQ(tabs(admin_).size(), 1u);

  // A closed tab does not count, and neither does an open one of an earlier date.
  ASSERT_EQ(pay(admin_, first, 1).result(), http::status::created);
  // This tab is left open on purpose: it is the open tab of an earlier date when the next opening
  // is tried.
  const std::string after_paying = opened_tab(bartender, ann);
  // Exactly 24 hours lead to the next UTC date whatever time of day the test began, so the result
  // does not depend on when it runs.
  service_.advance_clock(hours(24));
  bartender.token = service_.sign_in(bartender.username, bartender.password);
  const Response next_day = open_tab(bartender, ann);
  ASSERT_EQ(next_day.result(), http::status::created) << next_day.body();
  // A different id proves that a new tab was made and yesterday's was not handed back.
  EXPECT_NE(json_of(next_day)["tab"]["id"], after_paying);
}

// Covers what an opening accepts and how it refuses. The other business has a real bar, so the
// refusal of its id rests on who owns the bar and not on the id being unknown.
TEST_F(Tabs, OpeningNamesTheCustomerTheBarAndTheOpener) {
  const Account other = service_.add_business("Other Bar");
  const std::string ours = add_bar(admin_, "Patio");
  const std::string theirs = add_bar(other, "Deck");
  const Account bartender = service_.add_user(admin_.business_id, "bartender");

  const Response opened = open_tab(bartender, seed_customer("Ann"), {{"bar_id", ours}});
  ASSERT_EQ(opened.result(), http::status::created) << opened.body();
  EXPECT_EQ(message_of(opened), "Tab opened");
  EXPECT_EQ(json_of(opened)["tab"]["bar_id"], ours);
  EXPECT_EQ(json_of(opened)["tab"]["opened_by"], bartender.id);
  // The word "main" is accepted as a bar id but comes back as null, the same value a tab opened
  // without a bar has.
  const Response main_bar = open_tab(bartender, seed_customer("Ben"), {{"bar_id", "main"}});
  EXPECT_EQ(json_of(main_bar)["tab"]["bar_id"], nullptr);

  const std::string cat = seed_customer("Cat");
  // One refused opening: the customer asked for, the extra body members, and the status and piece
  // of message expected.
  struct Refusal {
    std::string customer_id;
    nlohmann::json body;
    http::status status;
    std::string message_part;
  };
  // A customer who does not exist and one of another business get the same answer, 404. For a
  // known customer the fault lies in the body, so the answer is 400 and names the member: a
  // customer_id that differs from the customer asked for, another business's bar, or a bar that
  // does not exist.
  const std::vector<Refusal> refusals{
      {"no-such-customer", nlohmann::json::object(), http::status::not_found, "was not found"},
      {seed_customer("Theirs", other.business_id), nlohmann::json::object(),
       http::status::not_found, "was not found"},
      {cat, {{"customer_id", "someone-else"}}, http::status::bad_request, "customer_id"},
      {cat, {{"bar_id", theirs}}, http::status::bad_request, "bar_id"},
      {cat, {{"bar_id", "nowhere"}}, http::status::bad_request, "bar_id"},
  };
  for (const auto& refusal : refusals) {
    const Response refused = open_tab(bartender, refusal.customer_id, refusal.body);
    EXPECT_EQ(refused.result(), refusal.status) << refusal.body;
    EXPECT_NE(message_of(refused).find(refusal.message_part), std::string::npos)
        << message_of(refused);
  }
  // Only the tabs of Ann and Ben exist; the three refused tries for Cat left none behind.
  EXPECT_EQ(tabs(admin_).size(), 2u);
}

// The two tabs differ both in bar and in opener, so each filter alone picks out exactly one of
// them.
TEST_F(Tabs, QueriesFilterByBarAndOpener) {
  const std::string patio = add_bar(admin_, "Patio");
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  const Response in_patio = open_tab(bartender, seed_customer("Ann"), {{"bar_id", patio}});
  const std::string on_patio = json_of(in_patio)["tab"]["id"];
  const std::string no_bar = opened_tab(admin_, seed_customer("Ben"));

  EXPECT_EQ(ids_of(tabs(admin_, "?bar_id=" + patio)), std::vector<std::string>{on_patio});
  // In a query, main_ stands for the tabs whose bar_id is null.
  EXPECT_EQ(ids_of(tabs(admin_, "?bar_id=main_")), std::vector<std::string>{no_bar});
  EXPECT_EQ(ids_of(tabs(admin_, "?served_by=" + bartender.id)), std::vector<std::string>{on_patio});
  // Both filters must hold at once. The tab on the Patio is the bartender's and the admin's tab
  // has no bar, so nothing is left.
  EXPECT_EQ(tabs(admin_, "?bar_id=" + patio + "&served_by=" + admin_.id).size(), 0u);
}

// A server's own tabs are those it opened and those of a customer who bears its name. One tab of
// each kind and one of neither are set up here.
TEST_F(Tabs, AServerSeesOnlyItsOwnTabsWhateverTheQuerySays) {
  const Account server = service_.add_user(admin_.business_id, "server");
  // The server's customer record: its name is the server's, in other letters' case.
  std::string upper_name = "NAME OF " + server.username;
  // std::toupper is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : upper_name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The admin opens this one, so only the customer's name, compared without regard to case, ties
  // it to the server.
  const std::string of_its_record = opened_tab(admin_, seed_customer(upper_name));
  service_.advance_clock(hours(1));
  const std::string opened_by_it = opened_tab(server, seed_customer("Table 4"));
  opened_tab(admin_, seed_customer("Someone Else"));

  // Newest first, as in other lists; the hour between the two openings fixes the order.
  const std::vector<std::string> own{opened_by_it, of_its_record};
  EXPECT_EQ(ids_of(tabs(server)), own);
  // Were served_by applied, the admin's id would drop the tab the server opened and the server's
  // own id would drop the one the admin opened. Getting both tabs each time shows that the
  // parameter has no effect for a server.
  EXPECT_EQ(ids_of(tabs(server, "?served_by=" + admin_.id)), own);
  EXPECT_EQ(ids_of(tabs(server, "?served_by=" + server.id)), own);
  EXPECT_EQ(tabs(admin_).size(), 3u);
}

// Sends back a saved list entry and checks which values are kept and which are replaced, then that
// a repeat, a lower role and an unknown customer are refused.
TEST_F(Tabs, ARestoreKeepsTheTabsIdStatusAndTotals) {
  const std::string ann = seed_customer("Ann");
  // The body has the shape of an entry from the list, with its balance in step: 12.5 in total less
  // 2.5 paid leaves 10.
  const nlohmann::json element{{"tab",
                                {{"id", "tab-from-backup"},
                                 {"customer_id", ann},
                                 {"status", "open"},
                                 {"opened_at", "2026-01-05T20:15:00.000Z"},
                                 {"opened_by", "someone-long-gone"},
                                 {"pinned", true},
                                 {"total_amount", 12.5},
                                 {"paid_amount", 2.5},
                                 {"bar_id", "main"},
                                 {"closed_at", nullptr}}},
                               {"customer_name", "Ann"},
                               {"unpaid_balance", 10},
                               {"id", "tab-from-backup"}};
  // A restore uses the same route as an ordinary opening; here the body holds a tab member instead
  // of a bare customer_id.
  const auto restore = [&](const Account& who, const nlohmann::json& body) {
    return service_.call(http::verb::post, "/tabs", who.token, body);
  };
  const Response restored = restore(admin_, element);
  ASSERT_EQ(restored.result(), http::status::created) << restored.body();

  const auto entry = tabs(admin_).at(0);
  EXPECT_EQ(entry["id"], "tab-from-backup");
  EXPECT_EQ(entry["unpaid_balance"], 10);
  EXPECT_EQ(entry["tab"]["total_amount"], 12.5);
  EXPECT_EQ(entry["tab"]["paid_amount"], 2.5);
  // The opening time is the one in the backup, not the service's present time.
  EXPECT_EQ(entry["tab"]["opened_at"], "2026-01-05T20:15:00.000Z");
  EXPECT_EQ(entry["tab"]["pinned"], true);
  EXPECT_EQ(entry["tab"]["bar_id"], nullptr);
  // The saved opener matches no user of the business, so the admin who restores takes that place.
  EXPECT_EQ(entry["tab"]["opened_by"], admin_.id);

  // The id is already taken by the first restore. The message has to name it, which sets this
  // conflict apart from the one about a customer's second open tab.
  const Response again = restore(admin_, element);
  EXPECT_EQ(again.result(), http::status::conflict);
  EXPECT_NE(message_of(again).find("tab-from-backup"), std::string::npos);
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  auto other_id = element;
  // A fresh id keeps the used one from being the reason for the refusals that follow, so the first
  // rests on the bartender's role and the second on the customer.
  other_id["tab"]["id"] = "another-id";
  EXPECT_EQ(restore(bartender, other_id).result(), http::status::forbidden);
  other_id["tab"]["customer_id"] = "nobody";
  const Response no_customer = restore(admin_, other_id);
  EXPECT_EQ(no_customer.result(), http::status::bad_request);
  EXPECT_NE(message_of(no_customer).find("customer_id"), std::string::npos);
  EXPECT_EQ(tabs(admin_).size(), 1u);
}

// The counterpart of an opener who is gone: an id that still belongs to a user of the business is
// kept, although the admin sends the restore.
TEST_F(Tabs, ARestoreKeepsTheOpenerWhileTheyAreStillStaff) {
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  const std::string ann = seed_customer("Ann");
  // Only the id, the customer and the opener are given; a restore does not need the remaining
  // members.
  const nlohmann::json element{
      {"tab", {{"id", "tab-of-a-bartender"}, {"customer_id", ann}, {"opened_by", bartender.id}}}};
  ASSERT_EQ(service_.call(http::verb::post, "/tabs", admin_.token, element).result(),
            http::status::created);
  const auto tab = tabs(admin_).at(0)["tab"];
  EXPECT_EQ(tab["opened_by"], bartender.id);
  // The expected name is looked up in the list of users, so the test does not depend on how
  // accounts are named.
  for (const auto& user : json_of(service_.call(http::verb::get, "/users", admin_.token))) {
    if (user["id"] == bartender.id) {
      EXPECT_EQ(tab["opened_by_name"], user["name"]);
    }
  }
}

// Deletes a tab with an order on it and restores it from the entry saved before, which works
// because the order still refers to the same tab id.
TEST_F(Tabs, DeletingATabKeepsItsOrdersSoARestoreGetsThemBack) {
  // The price is given in hundredths: 250 becomes the total of 2.5 checked at the end for a single
  // Lager.
  const std::string drink = seed_drink("Lager", 250, 10);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  added_order(admin_, tab, drink);
  // Has to be read before the deletion, since it is the body of the restore.
  const auto saved = tabs(admin_).at(0);

  // The supervisor's try comes first, while the tab still exists; the admin's deletion then
  // succeeds on the same tab.
  const Account supervisor = service_.add_user(admin_.business_id, "supervisor");
  EXPECT_EQ(service_.call(http::verb::delete_, "/tabs/" + tab, supervisor.token).result(),
            http::status::forbidden);
  const Response deleted = service_.call(http::verb::delete_, "/tabs/" + tab, admin_.token);
  ASSERT_EQ(deleted.result(), http::status::ok) << deleted.body();
  EXPECT_EQ(tabs(admin_).size(), 0u);
  // Counts the stored rows because the list no longer shows the tab the order belongs to.
  EXPECT_EQ(count_rows("orders"), 1);

  ASSERT_EQ(service_.call(http::verb::post, "/tabs", admin_.token, saved).result(),
            http::status::created);
  const auto details = tab_orders(admin_, tab);
  EXPECT_EQ(details["tab"]["total_amount"], 2.5);
  EXPECT_EQ(details["orders"].size(), 1u);
}

// Makes one change at a time and reads its event before the next, so an extra event or one out of
// order fails the following comparison.
TEST_F(Tabs, OpeningAddingPayingAndDeletingAreAnnouncedLive) {
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  EventStream stream(service_.port(), bartender.token);
  // Waiting for the greeting makes sure that the stream is connected before the first change; an
  // event sent earlier could be missed.
  ASSERT_EQ(stream.next_frame(milliseconds(2000)), ": connected");
  // When no event comes within two seconds this gives a JSON null, which equals none of the
  // expected events, so the test fails instead of hanging.
  const auto next_event = [&] {
    const auto data = stream.next_data(milliseconds(2000));
    return data ? nlohmann::json::parse(*data) : nlohmann::json();
  };

  const std::string tab = opened_tab(bartender, seed_customer("Ann"));
  EXPECT_EQ(next_event(), nlohmann::json({{"type", "tab_created"}, {"tab_id", tab}}));
  added_order(bartender, tab, seed_drink("Lager", 250, 10));
  EXPECT_EQ(next_event(), nlohmann::json({{"type", "tab_updated"}, {"tab_id", tab}}));
  ASSERT_EQ(pay(bartender, tab, 1).result(), http::status::created);
  EXPECT_EQ(next_event(), nlohmann::json({{"type", "tab_updated"}, {"tab_id", tab}}));
  service_.call(http::verb::put, "/tabs/" + tab, bartender.token, {{"pinned", true}});
  EXPECT_EQ(next_event(), nlohmann::json({{"type", "tab_updated"}, {"tab_id", tab}}));
  // The admin deletes while the bartender listens: events reach other staff of the business, not
  // just the one who made the change.
  service_.call(http::verb::delete_, "/tabs/" + tab, admin_.token);
  EXPECT_EQ(next_event(), nlohmann::json({{"type", "tab_deleted"}, {"tab_id", tab}}));

  // A refused change announces nothing.
  open_tab(bartender, "no-such-customer");
  // Silence can only be shown by waiting for a while; 300 milliseconds keep that wait short.
  EXPECT_EQ(stream.next_data(milliseconds(300)), std::nullopt);
}

// Uses the ids of another business in each place a request can carry them here, then checks that
// the other side looks exactly as before.
TEST_F(Tabs, AnotherBusinesssTabsAndOrdersAnswerNotFoundAndStayUnchanged) {
  const Account them = service_.add_business("Other Bar");
  const std::string their_drink = seed_drink("Stout", 300, 10, them.business_id);
  const std::string their_tab = opened_tab(them, seed_customer("Zed", them.business_id));
  // This order takes one of the ten Stouts, leaving the stock of 9 that is checked at the end.
  const std::string their_order = added_order(them, their_tab, their_drink);
  const std::string our_tab = opened_tab(admin_, seed_customer("Ann"));
  const std::string our_drink = seed_drink("Lager", 250, 10);
  // Reads the tab and its orders afresh at each call, so one comparison covers all members of
  // both.
  const auto their_state = [&] { return tab_orders(them, their_tab); };
  const auto before = their_state();

  struct Attempt {
    http::verb method;
    std::string target;
    nlohmann::json body;
    http::status status;
  };
  // An id of the other business in the path answers 404; in the body, as drink_id or tab_id, it
  // answers 400. One deletion joins our own tab with their order, so an order has to be found
  // within the tab named and not by its id alone.
  const std::vector<Attempt> attempts{
      {http::verb::get, "/tabs/" + their_tab + "/orders", nullptr, http::status::not_found},
      {http::verb::put, "/tabs/" + their_tab, {{"pinned", true}}, http::status::not_found},
      {http::verb::delete_, "/tabs/" + their_tab, nullptr, http::status::not_found},
      {http::verb::post,
       "/tabs/" + their_tab + "/orders",
       {{"drink_id", our_drink}, {"quantity", 1}},
       http::status::not_found},
      {http::verb::delete_, "/tabs/" + their_tab + "/orders/" + their_order, nullptr,
       http::status::not_found},
      {http::verb::delete_, "/tabs/" + our_tab + "/orders/" + their_order, nullptr,
       http::status::not_found},
      {http::verb::post,
       "/tabs/" + our_tab + "/orders",
       {{"drink_id", their_drink}, {"quantity", 1}},
       http::status::bad_request},
      {http::verb::post,
       "/customers/" + before["tab"]["customer_id"].get<std::string>() + "/open-tab",
       nlohmann::json::object(), http::status::not_found},
      {http::verb::post,
       "/payments",
       {{"tab_id", their_tab}, {"amount", 1}, {"payment_method", "cash"}},
       http::status::bad_request},
  };
  for (const auto& attempt : attempts) {
    const Response answer =
        service_.call(attempt.method, attempt.target, admin_.token, attempt.body);
    EXPECT_EQ(answer.result(), attempt.status) << attempt.target << ": " << answer.body();
  }
  EXPECT_EQ(their_state(), before);
  // Still 10 less 1: no refused deletion put a Stout back, and no refused order took another.
  EXPECT_EQ(stock_of(their_drink), 9);
  // The try to open a tab for their customer added none.
  EXPECT_EQ(tabs(them).size(), 1u);
}

}  // namespace
}  // namespace tapro
