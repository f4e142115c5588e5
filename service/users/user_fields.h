// Field rules for staff accounts, shared by the staff endpoints, the operator
// console (which creates owners) and the demo data.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "api/json_body.h"
#include "store/database.h"

namespace tapro {

constexpr std::size_t kMaxNameLength = 100;
constexpr std::size_t kMaxUsernameLength = 200;
constexpr std::size_t kMaxPasswordLength = 1024;
constexpr std::size_t kMinPasswordLength = 8;

// The new password in `field`; a 400 when it is missing or shorter than
// kMinPasswordLength characters.
std::string new_account_password(const JsonBody& body, const std::string& field);

struct NewUser {
  std::string id;
  std::string business_id;
  std::string name;
  std::string username;
  std::string email;  // empty for none
  std::string role;
  std::string password_hash;
};

// Inserts the account; a taken user name (in any business) answers 409.
void insert_user(Database& database, const NewUser& user, const std::string& now);

// The management view of one account row: id, name, username, email, role, business_id.
nlohmann::json user_json(const Row& row);
constexpr const char* kUserColumns = "id, name, username, email, role, business_id, created_at";

}  // namespace tapro
