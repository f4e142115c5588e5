/*
 * Finds or creates the demo business, gives its two accounts new passwords and returns these in
 * clear text, all in one write transaction. The accounts are reset on each call, the drinks and
 * the open tab added only when the call created the business. That seeding comes after the
 * accounts, because the tab is recorded under the bartender's user id.
 */
#include "demo/demo_business.h"

#include "api/ids.h"
#include "auth/sessions.h"
#include "businesses/business_records.h"
#include "demo/demo_floor.h"
#include "users/user_fields.h"

namespace tapro {
namespace {

constexpr const char* kAdmin = "demo-admin";
constexpr const char* kBartender = "demo-bartender";
constexpr const char* kBartenderName = "Demo Bartender";

struct DemoBusiness {
  std::string id;
  bool made_now;
};

DemoBusiness demo_business(Database& database, TimePoint now) {
  // A bare _ in LIKE matches any one character; escaped, it stands for itself, so "demo_1" is
  // found and "demolition" is not.
  const Rows found =
      database.query("SELECT id FROM businesses WHERE id LIKE 'demo\\_%' ESCAPE '\\'");
  if (!found.empty()) return {found.front().text(0), false};
  const std::string id = "demo_" + new_uuid();
  insert_business(database, {id, "Demo Bar", "", std::nullopt}, iso_time(now));
  return {id, true};
}

// Sets a fresh password on the demo account, creating it when missing.
std::string reset_account(Database& database, const PasswordHasher& hasher,
                          const std::string& business_id, const std::string& username,
                          const std::string& name, const std::string& role, TimePoint now) {
  const std::string password = generate_password();
  const std::string hash = hasher.hash(password);
  // An account that was deleted or renamed since is not found here and is created again; one that
  // is found keeps its other fields.
  const Rows existing = database.query(
      "SELECT id FROM users WHERE business_id = ? AND username = ?", {business_id, username});
  if (existing.empty()) {
    insert_user(database, {new_uuid(), business_id, name, username, "", role, hash}, iso_time(now));
  } else {
    database.execute("UPDATE users SET password_hash = ? WHERE id = ?",
                     {hash, existing.front().text(0)});
    revoke_user_tokens(database, existing.front().text(0));
  }
  return password;
}

}  // namespace

DemoAccounts prepare_demo_business(Database& database, const PasswordHasher& hasher,
                                   TimePoint now) {
  // insert_business has to be called inside a write transaction.
  WriteTransaction transaction(database);
  const DemoBusiness business = demo_business(database, now);
  const std::string& business_id = business.id;
  DemoAccounts accounts{
      kAdmin, reset_account(database, hasher, business_id, kAdmin, "Demo Admin", "admin", now),
      kBartender,
      reset_account(database, hasher, business_id, kBartender, kBartenderName, "bartender", now)};
  // Made once with the business, so what a newcomer changes stays changed.
  if (business.made_now) {
    // The row is sure to exist, since reset_account has just found or inserted it; front() below
    // relies on that.
    const Rows bartender = database.query(
        "SELECT id FROM users WHERE business_id = ? AND username = ?", {business_id, kBartender});
    seed_demo_floor(database, business_id, {bartender.front().text(0), kBartenderName}, now);
  }
  transaction.commit();
  return accounts;
}

}  // namespace tapro
