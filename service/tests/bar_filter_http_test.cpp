// The query value bar_id means the same on every list and report that can
// show one bar: absent or empty, every bar; a reserved id, the default bar; a
// bar of the business, that bar; anything else, a 400.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::json_of;
using testing::message_of;

enum class Shown { every_bar, house, patio, refused };

// Every record the fixture makes is labelled by where it belongs: "house"
// for the default bar, "patio" for the business's one bar.
struct Listing {
  std::string path;
  std::string label;                     // the field of an element that holds its label
  std::vector<std::string> every_label;  // the labels of the whole list, sorted
};

class BarFilters : public testing::CounterFixture {
 protected:
  BarFilters() : patio_(add_bar(admin_, "Patio")) {
    const std::string house_drink = seed_drink("house", 300, 50);
    const Response patio_drink =
        service_.call(http::verb::post, "/drinks", admin_.token,
                      {{"name", "patio"}, {"price", 3}, {"stock", 50}, {"bar_id", patio_}});
    EXPECT_EQ(patio_drink.result(), http::status::created) << patio_drink.body();
    const std::string house_tab = opened_tab(admin_, seed_customer("house"));
    const Response patio_tab = open_tab(admin_, seed_customer("patio"), {{"bar_id", patio_}});
    EXPECT_EQ(patio_tab.result(), http::status::created) << patio_tab.body();
    added_order(admin_, house_tab, house_drink);
    added_order(admin_, json_of(patio_tab)["tab"]["id"], json_of(patio_drink)["id"]);
    // The activity log keeps the bar id the client sent, reserved ones included.
    for (const nlohmann::json& bar :
         {nlohmann::json(nullptr), nlohmann::json("main"), nlohmann::json("default_bar")}) {
      log("house", bar);
    }
    log("patio", patio_);
  }

  void log(const std::string& action, const nlohmann::json& bar_id) {
    const Response logged = service_.call(http::verb::post, "/audit-logs", admin_.token,
                                          {{"action", action}, {"bar_id", bar_id}});
    EXPECT_EQ(logged.result(), http::status::created) << logged.body();
  }

  std::string patio_;
};

std::vector<std::string> labels_of(const nlohmann::json& list, const std::string& field) {
  std::vector<std::string> labels;
  for (const auto& element : list) labels.push_back(element.at(field).get<std::string>());
  std::ranges::sort(labels);
  return labels;
}

std::vector<std::string> only(std::vector<std::string> labels, const std::string& label) {
  std::erase_if(labels, [&](const std::string& each) { return each != label; });
  return labels;
}

TEST_F(BarFilters, MeanTheSameOnEveryListAndReport) {
  const std::string theirs = add_bar(service_.add_business("Other Bar"), "Theirs");
  const std::vector<Listing> listings{
      {"/drinks", "name", {"house", "patio"}},
      {"/tabs", "customer_name", {"house", "patio"}},
      {"/audit-logs", "action", {"house", "house", "house", "patio"}},
      {"/reports/top-drinks", "drink_name", {"house", "patio"}},
      {"/reports/stock-flow", "drink_name", {"house", "patio"}},
  };
  const std::vector<std::pair<std::string, Shown>> cases{
      {"", Shown::every_bar},
      {"?bar_id=", Shown::every_bar},
      {"?bar_id=demo", Shown::house},
      {"?bar_id=main", Shown::house},
      {"?bar_id=main_", Shown::house},
      {"?bar_id=default_bar", Shown::house},
      {"?bar_id=" + patio_, Shown::patio},
      {"?bar_id=nowhere", Shown::refused},
      {"?bar_id=" + theirs, Shown::refused},
  };
  for (const Listing& listing : listings) {
    for (const auto& [query, shown] : cases) {
      const std::string target = listing.path + query;
      const Response response = service_.call(http::verb::get, target, admin_.token);
      if (shown == Shown::refused) {
        EXPECT_EQ(response.result(), http::status::bad_request) << target;
        EXPECT_EQ(message_of(response), "Field bar_id names no bar of this business") << target;
        continue;
      }
      ASSERT_EQ(response.result(), http::status::ok) << target << ": " << response.body();
      const std::vector<std::string> expected = shown == Shown::every_bar ? listing.every_label
                                                : shown == Shown::house
                                                    ? only(listing.every_label, "house")
                                                    : only(listing.every_label, "patio");
      EXPECT_EQ(labels_of(json_of(response), listing.label), expected) << target;
    }
  }
}

}  // namespace
}  // namespace tapro
