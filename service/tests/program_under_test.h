// The tapro-service program as a bar runs it, for tests of what it does to
// its files and its log: started as a child process (optionally through a
// wrapper such as setpriv or prlimit) with the demo business, signed in as
// its administrator over HTTP, with a drink to sell. Also a private tmpfs mount, for the storage
// faults no folder on a shared disk can show.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/http_client.h"

namespace tapro::testing {

struct ProgramStart {
  std::filesystem::path database;
  std::vector<std::string> wrapper = {};      // a program and its flags to run the service under
  std::vector<std::string> extra_flags = {};  // after the usual ones
};

class ProgramUnderTest {
 public:
  explicit ProgramUnderTest(const ProgramStart& start);

  unsigned short port() const { return port_; }
  const std::string& start_line() const { return start_line_; }
  // The demo administrator's token and business, from a sign-in over HTTP.
  const std::string& token() const { return token_; }
  const std::string& business_id() const { return business_id_; }

  // Signs the demo administrator in again; the token is then the new one.
  Response sign_in();
  // A walk-in sale of one demo drink, at `target` (which may carry a query).
  Response sell(const std::string& target = "/orders");
  Response get(const std::string& target);

  // Stops it with SIGTERM; answers everything it wrote on standard error.
  std::string stop();

 private:
  ChildProcess process_;
  std::string start_line_;
  unsigned short port_ = 0;
  std::string password_;
  std::string token_;
  std::string business_id_;
  std::string drink_id_;
  int sales_ = 0;
};

// How the program ends when it refuses to start: its exit code and what it
// wrote on standard error.
struct Refusal {
  int exit_code;
  std::string errors;
};
Refusal start_refused(const ProgramStart& start);

// A tmpfs of `bytes` mounted at `folder` in a mount namespace of this test
// process alone (made once), unmounted when the object goes. Needs root.
class PrivateMount {
 public:
  PrivateMount(const std::filesystem::path& folder, std::size_t bytes);
  ~PrivateMount();
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;

  void make_read_only();

 private:
  std::filesystem::path folder_;
};

// Why private mounts cannot be made here; empty when they can.
std::string private_mounts_unavailable();

}  // namespace tapro::testing
