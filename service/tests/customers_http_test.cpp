// The customer register: who may add, change and remove records, the
// defaults of the quick-add form, and what a deletion may not break.
#include <gtest/gtest.h>

#include "store/database.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;
using testing::message_of;
using testing::TestService;

// Drives the customer endpoints over HTTP against a fresh service with one business and its
// administrator for each test. Requests go through add and list with a chosen account, while
// add_id creates records as the administrator whatever role is being tested. Tabs are written
// straight into the database, since only their status and customer matter to the deletion rule
// checked here. Most tests end by reading the list again, to see that a refused or repeated
// request left no trace.
class Customers : public ::testing::Test {
 protected:
  Customers() : admin_(service_.add_business("Blue Lagoon")) {}

  Response add(const nlohmann::json& body, const Account& who) {
    return service_.call(http::verb::post, "/customers", who.token, body);
  }
  std::string add_id(const std::string& name) {
    return json_of(add({{"name", name}}, admin_))["id"];
  }
  nlohmann::json list(const Account& who) {
    return json_of(service_.call(http::verb::get, "/customers", who.token));
  }
  // The row's id is built from the status, so a tab seeded as open is tab-open and keeps that id
  // when its status is updated later. It owes 1500 cents with nothing paid.
  void seed_tab(const std::string& customer_id, const std::string& status) {
    service_.execute(
        "INSERT INTO tabs (business_id, id, customer_id, bar_id, status, opened_at, opened_by, "
        "opened_by_name, pinned, total_cents, paid_cents, closed_at) VALUES ('" +
        admin_.business_id + "', 'tab-" + status + "', '" + customer_id + "', NULL, '" + status +
        "', '2026-03-01T18:00:00.000Z', '" + admin_.id + "', 'Admin', 0, 1500, 0, NULL)");
  }

  // Must stay declared before admin_: members are initialised in this order, and the constructor
  // asks service_ for the account.
  TestService service_;
  Account admin_;
};

TEST_F(Customers, EveryRoleMayAddButOnlyAnAdministratorChangesOrRemoves) {
  const nlohmann::json renamed{{"name", "Renamed"}, {"trust_level", 2}};
  for (const std::string role : {"admin", "supervisor", "bartender", "server"}) {
    const Account who = role == "admin" ? admin_ : service_.add_user(admin_.business_id, role);
    const bool admin = role == "admin";
    EXPECT_EQ(service_.call(http::verb::get, "/customers", who.token).result(), http::status::ok)
        << role;
    EXPECT_EQ(add({{"name", "Table " + role}, {"phone", nullptr}}, who).result(),
              http::status::created)
        << role;
    const auto expected = admin ? http::status::ok : http::status::forbidden;
    // add_id acts as the administrator, so each role gets a fresh record to aim at and a 403 can
    // only concern the change itself.
    EXPECT_EQ(service_.call(http::verb::put, "/customers/" + add_id("Edited"), who.token, renamed)
                  .result(),
              expected)
        << role;
    EXPECT_EQ(
        service_.call(http::verb::delete_, "/customers/" + add_id("Removed"), who.token).result(),
        expected)
        << role;
  }
  // Per role: its quick add and "Edited"; "Removed" stays for the three others.
  EXPECT_EQ(list(admin_).size(), 4u * 2u + 3u);
}

TEST_F(Customers, FieldsLeftOutTakeTheirDefaultsAndTheListIsOldestFirst) {
  const auto quick = json_of(add({{"name", "  Table 4 "}, {"phone", nullptr}}, admin_));
  // Moves the service's clock on so the two records get different creation times; without it their
  // order in the list would not be settled by age.
  service_.advance_clock(std::chrono::seconds(1));
  const auto full = json_of(add({{"name", "Grace"},
                                 {"email", "grace@example.com"},
                                 {"phone", ""},
                                 {"trust_level", 4},
                                 {"max_unpaid_limit", 250.5}},
                                admin_));
  EXPECT_EQ(quick["name"], "Table 4");
  EXPECT_EQ(quick["trust_level"], 1);
  EXPECT_EQ(quick["max_unpaid_limit"], 100);
  EXPECT_TRUE(quick["email"].is_null());
  EXPECT_TRUE(quick["phone"].is_null());
  EXPECT_EQ(full["phone"], "") << "the form's empty phone is kept as sent";
  EXPECT_EQ(full["trust_level"], 4);
  EXPECT_EQ(full["max_unpaid_limit"], 250.5);
  EXPECT_EQ(list(admin_), nlohmann::json::array({quick, full}));

  const auto updated = service_.call(http::verb::put, "/customers/" + full["id"].get<std::string>(),
                                     admin_.token, {{"name", "Grace M"}, {"email", nullptr}});
  EXPECT_EQ(json_of(updated)["name"], "Grace M");
  EXPECT_TRUE(json_of(updated)["email"].is_null()) << "an emptied e-mail is cleared";
}

TEST_F(Customers, BadFieldsAreRefusedNamingTheField) {
  // Only a part of each message is compared, so an entry may stop before the full wording, as the
  // one for a limit of -1 does. The numbers sit just outside the rules: 0 and 11 around the range
  // 1 to 10, and 101 characters against 100.
  const std::vector<std::pair<nlohmann::json, std::string>> cases{
      {{{"phone", "1"}}, "Field name is required"},
      {{{"name", "   "}}, "Field name must not be empty"},
      {{{"name", std::string(101, 'n')}}, "Field name is longer than 100"},
      {{{"name", "A"}, {"email", 5}}, "Field email must be text"},
      {{{"name", "A"}, {"trust_level", 0}}, "Field trust_level must be between 1 and 10"},
      {{{"name", "A"}, {"trust_level", 11}}, "Field trust_level must be between 1 and 10"},
      {{{"name", "A"}, {"trust_level", 2.5}}, "Field trust_level must be a whole number"},
      {{{"name", "A"}, {"max_unpaid_limit", -1}}, "Field max_unpaid_limit"},
      {{{"name", "A"}, {"max_unpaid_limit", "100"}}, "Field max_unpaid_limit must be a number"},
  };
  const std::string id = add_id("Kept");
  for (const auto& [body, reason] : cases) {
    // Each body goes to both create and update, so an update without a name is refused just as a
    // create is.
    for (const auto& [method, target] : {std::pair{http::verb::post, std::string("/customers")},
                                         std::pair{http::verb::put, "/customers/" + id}}) {
      const Response response = service_.call(method, target, admin_.token, body);
      EXPECT_EQ(response.result(), http::status::bad_request) << body.dump();
      EXPECT_NE(message_of(response).find(reason), std::string::npos) << message_of(response);
    }
  }
  // After eighteen refused requests the one record must still be alone and unrenamed, which covers
  // both a stray create and a partial update.
  const auto customers = list(admin_);
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0]["name"], "Kept");
}

TEST_F(Customers, OneWithAnOpenTabIsKeptAndClosedTabsKeepTheirCustomer) {
  const std::string id = add_id("Joseph");
  seed_tab(id, "open");
  const Response refused = service_.call(http::verb::delete_, "/customers/" + id, admin_.token);
  EXPECT_EQ(refused.result(), http::status::conflict);
  EXPECT_EQ(message_of(refused), "Joseph has an open tab; close it before deleting the customer");
  EXPECT_EQ(list(admin_).size(), 1u);

  // Only the status changes and the 1500 cents stay unpaid, so it is the open state, not the debt,
  // that blocks the deletion.
  service_.execute("UPDATE tabs SET status = 'paid' WHERE id = 'tab-open'");
  EXPECT_EQ(service_.call(http::verb::delete_, "/customers/" + id, admin_.token).result(),
            http::status::ok);
  EXPECT_EQ(list(admin_).size(), 0u);
  // Read from the table because the customer is gone from the list by now; the tab row must
  // survive with its customer_id intact.
  const Rows tabs = service_.database().query("SELECT customer_id FROM tabs WHERE id = 'tab-open'");
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].text(0), id);
}

// A backup sends the id along with the other fields. The first create answers 201 and keeps
// cust-7; the second answers 200 without adding a row.
TEST_F(Customers, ARestoredRecordKeepsItsIdAndRestoringItAgainChangesNothing) {
  const nlohmann::json backup{{"id", "cust-7"},
                              {"name", "Mary"},
                              {"email", nullptr},
                              {"phone", "+265 99"},
                              {"trust_level", 3},
                              {"max_unpaid_limit", 80},
                              {"created_at", "2025-01-01T00:00:00.000Z"}};
  const Response restored = add(backup, admin_);
  ASSERT_EQ(restored.result(), http::status::created) << restored.body();
  EXPECT_EQ(json_of(restored)["id"], "cust-7");
  EXPECT_EQ(json_of(restored)["phone"], "+265 99");

  auto renamed = backup;
  // A changed name shows which side wins: the answer must still say Mary, so a repeated restore
  // cannot overwrite the stored record.
  renamed["name"] = "Maria";
  const Response again = add(renamed, admin_);
  EXPECT_EQ(again.result(), http::status::ok);
  EXPECT_EQ(json_of(again), json_of(restored)) << "the stored record, unchanged";
  EXPECT_EQ(list(admin_).size(), 1u);
}

}  // namespace
}  // namespace tapro
