/*
 * Applies a list of item entries one by one, each as an update or an insert, and gathers one
 * result per entry. The entries share one call and its database, so a later entry meets what
 * earlier ones wrote. Only an ApiError becomes a refused result; any other exception ends the
 * whole request.
 */
#include "warehouse/warehouse_import.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/record_ids.h"
#include "http/json.h"
#include "warehouse/warehouse_item_fields.h"
#include "warehouse/warehouse_items.h"

namespace tapro {
namespace {

// Keeps one request's body (and its transaction) to a size that holds the
// write lock for a moment, not for seconds.
constexpr std::size_t kMaxImportEntries = 1000;

// Fields are read first, so a bad one refuses the entry before any lookup or write. An id that
// finds no item is no error: the entry goes on to the insert.
nlohmann::json import_entry(Call& call, const JsonBody& entry) {
  const ItemFields fields = ItemFields::read(entry);
  const auto given = entry.optional_text("id", kMaxIdLength);
  if (given) {
    if (auto existing = find_warehouse_item(call.db, call.session.business_id, *given)) {
      update_warehouse_item(call, existing->id, fields, existing->current_stock);
      return {{"status", "updated"}, {"id", existing->id}};
    }
  }
  const std::string id = claim_record_id(call.db, call.session.business_id, entry,
                                         "warehouse_items", "warehouse item");
  insert_warehouse_item(call, id, fields);
  return {{"status", "created"}, {"id", id}};
}

}  // namespace

Response import_warehouse_items(Call& call) {
  const JsonBody body = call.body();
  nlohmann::json results = nlohmann::json::array();
  int created = 0, updated = 0, refused = 0;
  // Reading the list happens outside the try, so a missing or oversized list fails the request
  // instead of counting as one refusal.
  for (const JsonBody& entry : body.required_object_list("items", kMaxImportEntries)) {
    try {
      results.push_back(import_entry(call, entry));
      (results.back()["status"] == "created" ? created : updated) += 1;
    } catch (const ApiError& refusal) {
      // Every refusal comes from reading the entry, before it writes.
      results.push_back({{"status", "refused"}, {"message", refusal.what()}});
      refused += 1;
    }
  }
  return json_response(http::status::ok, {{"created", created},
                                          {"updated", updated},
                                          {"refused", refused},
                                          {"results", std::move(results)}});
}

}  // namespace tapro
