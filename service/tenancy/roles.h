// The four staff roles and the sets of roles that an endpoint admits.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

namespace tapro {

enum class Role { admin, supervisor, bartender, server };

std::optional<Role> parse_role(const std::string& text);
std::string role_name(Role role);

// The roles an endpoint admits.
class Access {
 public:
  Access(std::initializer_list<Role> roles);
  static Access everyone();
  static Access administrators();
  static Access managers();  // administrators and supervisors

  bool admits(Role role) const { return (mask_ & bit(role)) != 0; }

 private:
  static unsigned bit(Role role) { return 1u << static_cast<unsigned>(role); }
  unsigned mask_ = 0;
};

}  // namespace tapro
