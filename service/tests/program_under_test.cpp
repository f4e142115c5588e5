/*
 * Starts the service as a child process, drives it over HTTP and makes small tmpfs mounts. The
 * constructor works in a fixed order: the program's first line gives the port, the second the demo
 * password, the sign-in the token, and the token lets it add the drink that later sales use. A
 * start expected to fail goes through start_refused instead, which reads no start lines. Mounts
 * need private_mounts_unavailable called first, because that call moves the calling thread into
 * its own mount namespace.
 */
#include "program_under_test.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tapro::testing {
namespace {

// With a wrapper such as {prlimit, --nofile=64} the program is prlimit and the arguments begin
// with --nofile=64, then the service's binary, then its flags; without one they begin at --listen.
// Port 0 lets the system pick a free port, so the port has to be read from the start line.
std::vector<std::string> command_line(const ProgramStart& start) {
  std::vector<std::string> arguments(start.wrapper.begin() + (start.wrapper.empty() ? 0 : 1),
                                     start.wrapper.end());
  if (!start.wrapper.empty()) arguments.push_back(TAPRO_SERVICE_BINARY);
  for (const std::string& flag : std::vector<std::string>{
           "--listen", "127.0.0.1:0", "--database", "sqlite:" + start.database.string(),
           "--operator-password", "chosen operator password", "--demo"}) {
    arguments.push_back(flag);
  }
  arguments.insert(arguments.end(), start.extra_flags.begin(), start.extra_flags.end());
  return arguments;
}

std::string program_of(const ProgramStart& start) {
  return start.wrapper.empty() ? TAPRO_SERVICE_BINARY : start.wrapper.front();
}

// For the line "x / abc y" and the marker "x / " this gives "abc". With no space after the word,
// npos minus from still exceeds what is left, so substr stops at the end of the line. A line
// without the marker gives an empty text.
std::string word_after(const std::string& line, const std::string& marker) {
  const auto found = line.find(marker);
  if (found == std::string::npos) return {};
  const auto from = found + marker.size();
  return line.substr(from, line.find(' ', from) - from);
}

// Text that is not JSON gives a discarded value here, not a parse exception.
nlohmann::json body_of(const Response& response) {
  return nlohmann::json::parse(response.body(), nullptr, false);
}

}  // namespace

ProgramUnderTest::ProgramUnderTest(const ProgramStart& start)
    : process_(program_of(start), command_line(start)) {
  start_line_ = process_.read_line();
  port_ = port_from_start_line(start_line_);
  const std::string demo_line = process_.read_line();
  password_ = word_after(demo_line, "demo-admin / ");
  sign_in();
  if (token_.empty())
    throw std::runtime_error("the demo administrator cannot sign in: " + demo_line);
  const Response drink =
      send_request(port_, http::verb::post, "/drinks",
                   {{"Authorization", "Bearer " + token_}, {"Content-Type", "application/json"}},
                   nlohmann::json{{"name", "Lager"}, {"price", 3}, {"stock", 1000}}.dump());
  drink_id_ = body_of(drink).value("id", "");
}

Response ProgramUnderTest::sign_in() {
  Response signed_in =
      send_request(port_, http::verb::post, "/auth/login", {{"Content-Type", "application/json"}},
                   nlohmann::json{{"username", "demo-admin"}, {"password", password_}}.dump());
  token_ = body_of(signed_in).value("access_token", "");
  business_id_ = body_of(signed_in)["user"].value("business_id", "");
  return signed_in;
}

Response ProgramUnderTest::get(const std::string& target) {
  return send_request(port_, http::verb::get, target, {{"Authorization", "Bearer " + token_}});
}

Response ProgramUnderTest::sell(const std::string& target) {
  // The counter goes up first, so the sales of one object are walk-in-1, walk-in-2 and so on, with
  // no id used twice.
  const nlohmann::json sale{
      {"drink_id", drink_id_}, {"quantity", 1}, {"tab_id", "walk-in-" + std::to_string(++sales_)}};
  return send_request(port_, http::verb::post, target,
                      {{"Authorization", "Bearer " + token_}, {"Content-Type", "application/json"}},
                      sale.dump());
}

std::string ProgramUnderTest::stop() {
  process_.send_signal(SIGTERM);
  // Waiting before reading lets what the program writes while shutting down into the answer.
  process_.wait();
  return process_.read_error_output();
}

Refusal start_refused(const ProgramStart& start) {
  ChildProcess process(program_of(start), command_line(start));
  // Nothing here signals the process, so it has to end by itself.
  const int exit_code = process.wait();
  return {exit_code, process.read_error_output()};
}

std::string private_mounts_unavailable() {
  // Runs once: later calls get the kept reason, and no second namespace is made.
  static const std::string reason = []() -> std::string {
    if (geteuid() != 0) return "private mounts need root";
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    // Nothing mounted here may show outside this process.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("mount --make-rprivate: ") + std::strerror(errno);
    }
    return {};
  }();
  return reason;
}

PrivateMount::PrivateMount(const std::filesystem::path& folder, std::size_t bytes)
    : folder_(folder) {
  std::filesystem::create_directories(folder_);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    throw std::runtime_error("cannot mount a tmpfs: " + std::string(std::strerror(errno)));
  }
}

// A lazy unmount works even while a file in the folder is open; the folder itself stays.
PrivateMount::~PrivateMount() { umount2(folder_.c_str(), MNT_DETACH); }

void PrivateMount::make_read_only() {
  // Linux refuses this with EBUSY while a file there is open for writing.
  if (mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    throw std::runtime_error("cannot remount read-only: " + std::string(std::strerror(errno)));
  }
}

}  // namespace tapro::testing
