/*
 * Translates roles to and from their names through one table, and packs a set of roles into a bit
 * mask. A role missing from the table would be named "invalid" and could not be parsed.
 */
#include "tenancy/roles.h"

#include <array>
#include <utility>

namespace tapro {
namespace {

constexpr std::array<std::pair<Role, const char*>, 4> kNames{{
    {Role::admin, "admin"},
    {Role::supervisor, "supervisor"},
    {Role::bartender, "bartender"},
    {Role::server, "server"},
}};

}  // namespace

std::optional<Role> parse_role(const std::string& text) {
  for (const auto& [role, name] : kNames) {
    if (text == name) return role;
  }
  return std::nullopt;
}

std::string role_name(Role role) {
  for (const auto& [candidate, name] : kNames) {
    if (candidate == role) return name;
  }
  return "invalid";
}

Access::Access(std::initializer_list<Role> roles) {
  // Each role sets the bit of its enum position: admin 1 and supervisor 2 make managers 3.
  for (Role role : roles) mask_ |= bit(role);
}

Access Access::everyone() { return {Role::admin, Role::supervisor, Role::bartender, Role::server}; }
Access Access::administrators() { return {Role::admin}; }
Access Access::managers() { return {Role::admin, Role::supervisor}; }

}  // namespace tapro
