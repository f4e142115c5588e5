// Customers, drinks and warehouse items of another business answer like
// missing ones on every :id path, and stay as they were.
#include <gtest/gtest.h>

#include "support/test_service.h"

namespace tapro {
namespace {

using testing::json_of;
using testing::TestService;

// Two businesses share one service: the second creates a customer, a drink and a warehouse item,
// and the first then sends requests for those ids with its own token. The owner's three lists are
// captured beforehand and compared afterwards, so a refusal that still changed something would
// show. The lists are read with the owner's token, since that is where the records appear.
TEST(CatalogueTenancy, AnotherBusinesssRecordsAnswerLikeMissingOnes) {
  TestService service;
  const auto mine = service.add_business("Blue Lagoon");
  const auto theirs = service.add_business("Other Bar");
  const auto create = [&](const std::string& path, const nlohmann::json& body) {
    return json_of(service.call(http::verb::post, path, theirs.token, body))["id"]
        .get<std::string>();
  };
  const std::string customer = create("/customers", {{"name", "Theirs"}});
  const std::string drink = create("/drinks", {{"name", "Theirs"}, {"price", 2}, {"stock", 5}});
  const std::string item = create("/warehouse", {{"name", "Theirs"}, {"current_stock", 5}});
  const auto snapshot = [&] {
    return nlohmann::json::array(
        {json_of(service.call(http::verb::get, "/customers", theirs.token)),
         json_of(service.call(http::verb::get, "/drinks", theirs.token)),
         json_of(service.call(http::verb::get, "/warehouse", theirs.token))});
  };
  const auto before = snapshot();

  const nlohmann::json named{{"name", "Mine now"}, {"price", 1}};
  // The ids belong to rows that exist, so a 404 here cannot come from a mistyped id. Deletes carry
  // a null body, and one body with name and price serves the three plain updates.
  const std::vector<std::tuple<http::verb, std::string, nlohmann::json>> cases{
      {http::verb::put, "/customers/" + customer, named},
      {http::verb::delete_, "/customers/" + customer, nullptr},
      {http::verb::put, "/drinks/" + drink, named},
      {http::verb::put, "/drinks/" + drink + "/stock", {{"stock", 0}}},
      {http::verb::put, "/drinks/" + drink + "/barcode", {{"barcode", "BR0000008"}}},
      {http::verb::delete_, "/drinks/" + drink, nullptr},
      {http::verb::put, "/warehouse/" + item, named},
      {http::verb::delete_, "/warehouse/" + item, nullptr},
  };
  for (const auto& [method, target, body] : cases) {
    const Response response = service.call(method, target, mine.token, body);
    EXPECT_EQ(response.result(), http::status::not_found) << target << ": " << response.body();
  }
  EXPECT_EQ(snapshot(), before);
  // The item holds 5 and only 1 is asked for, so a shortage cannot explain the 400.
  const Response moved =
      service.call(http::verb::post, "/warehouse/transfer", mine.token,
                   {{"warehouse_item_id", item}, {"quantity", 1}, {"transfer_type", "restock"}});
  EXPECT_EQ(moved.result(), http::status::bad_request) << "an id in a body is looked up too";
  EXPECT_EQ(snapshot(), before);
  // A restock that added a drink to the caller's list could leave the owner's lists equal, so the
  // caller's list is checked as well.
  EXPECT_EQ(json_of(service.call(http::verb::get, "/drinks", mine.token)).size(), 0u);
}

}  // namespace
}  // namespace tapro
