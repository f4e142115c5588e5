// The own service with the real tapro-service of the build tree, each test
// in a data folder of its own and on a free port remembered there (the
// usual port may be another test's).
#include "service/own_service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "health_stand_in.h"
#include "service/service_probe.h"
#include "support/temporary_folder.h"

namespace tapro::shell {
namespace {

using namespace std::chrono_literals;

// A socket bound and listening on a free loopback port until it goes.
class HeldPort {
 public:
  // The port in the address stays 0, so the system picks one and getsockname reads it back.
  HeldPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("no free port");
    }
    port_ = ntohs(address.sin_port);
  }
  ~HeldPort() { close(fd_); }
  unsigned short port() const { return port_; }

 private:
  int fd_;
  unsigned short port_ = 0;
};

class OwnServiceTest : public ::testing::Test {
 protected:
  std::filesystem::path run_file() const { return folder_.path() / "service.json"; }
  // Leaves a run file as an earlier window might have. With pid 0 it names no process, so
  // find_or_start takes only the port from it and starts a new service.
  void remember(unsigned short port, pid_t pid = 0) const {
    std::ofstream(run_file()) << nlohmann::json{{"port", port}, {"pid", pid}}.dump();
  }
  // A missing or broken file gives a discarded value rather than an exception.
  nlohmann::json run_file_json() const {
    std::ifstream in(run_file());
    return nlohmann::json::parse(in, nullptr, false);
  }

  tapro::testing::TemporaryFolder folder_;
};

TEST_F(OwnServiceTest, StartsOnceIsFoundByASecondWindowAndStopsWithTheFirst) {
  const unsigned short port = testing::unused_port();
  remember(port);
  auto first = OwnService::find_or_start(TAPRO_SERVICE_PROGRAM, folder_.path());
  EXPECT_TRUE(first->started_here());
  EXPECT_EQ(first->url(), "http://127.0.0.1:" + std::to_string(port));
  // find_or_start returns before the service listens, so the requests below need this wait first.
  first->wait_until_answering(10s);
  EXPECT_EQ(get_health(first->url())->status, 200);
  EXPECT_EQ(probe_service(first->url(), TAPRO_VERSION), std::nullopt) << "the till refuses it";
  // Compared whole, so an extra or missing key fails as well as a wrong value.
  EXPECT_EQ(run_file_json(), nlohmann::json({{"port", port}, {"pid", first->process()}}));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "tapro.db"));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "service.log"));

  {
    // Finds the first one's process through the run file. The block then ends this object while
    // the first still lives, to show that its destructor leaves the service running.
    const auto second = OwnService::find_or_start(TAPRO_SERVICE_PROGRAM, folder_.path());
    EXPECT_FALSE(second->started_here());
    EXPECT_EQ(second->process(), first->process());
    EXPECT_EQ(second->url(), first->url());
  }
  EXPECT_EQ(get_health(first->url())->status, 200) << "the second window stopped it";

  // Copied because the object is gone after the reset. Its destructor returns only once the child
  // is reaped and its run file entry removed, so both checks can follow at once.
  const std::string url = first->url();
  first.reset();
  EXPECT_EQ(get_health(url), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(run_file()));
}

// So that choosing this computer again starts a new one.
TEST_F(OwnServiceTest, ASecondWindowSeesThatTheServiceItFoundHasEnded) {
  remember(testing::unused_port());
  auto first = OwnService::find_or_start(TAPRO_SERVICE_PROGRAM, folder_.path());
  first->wait_until_answering(10s);
  const auto second = OwnService::find_or_start(TAPRO_SERVICE_PROGRAM, folder_.path());
  // Only an end is remembered by running(), so asking now does not spoil the second answer.
  EXPECT_TRUE(second->running());
  first.reset();
  // The first window's destructor has already reaped the process, so the pid lookup no longer
  // finds it.
  EXPECT_FALSE(second->running());
}

TEST_F(OwnServiceTest, MovesToAFreePortWhenItsOwnIsTaken) {
  // Listens until the test ends, so free_port cannot bind this port and goes on to ask the system
  // for another.
  const HeldPort taken;
  remember(taken.port());
  const auto service = OwnService::find_or_start(TAPRO_SERVICE_PROGRAM, folder_.path());
  EXPECT_NE(service->url(), "http://127.0.0.1:" + std::to_string(taken.port()));
  service->wait_until_answering(10s);
  // The run file must name the new port, or a second window would call whatever holds the old one.
  EXPECT_NE(run_file_json()["port"], taken.port());
  EXPECT_EQ("http://127.0.0.1:" + run_file_json()["port"].dump(), service->url());
}

// A run file left by a process that is no tapro-service (its pid reused).
TEST_F(OwnServiceTest, StartsAfreshOverAStaleRunFile) {
  // The test's own pid is certainly alive, so the signal test passes and only the program's name
  // shows that this is no service.
  remember(testing::unused_port(), getpid());
  const auto service = OwnService::find_or_start(TAPRO_SERVICE_PROGRAM, folder_.path());
  EXPECT_TRUE(service->started_here());
  EXPECT_NE(service->process(), getpid());
  service->wait_until_answering(10s);
}

TEST_F(OwnServiceTest, SaysWhyItCouldNotStart) {
  remember(testing::unused_port());
  // The spawn throws before the run file is rewritten, so the remembered port is still there for
  // the next start.
  EXPECT_THROW(OwnService::find_or_start(folder_.path() / "missing", folder_.path()),
               std::runtime_error);
  // This program can be run, so find_or_start succeeds; that it ended at once shows only when
  // wait_until_answering asks running().
  const auto ended = OwnService::find_or_start("/bin/false", folder_.path());
  try {
    ended->wait_until_answering(10s);
    ADD_FAILURE() << "a program that ends at once was taken as started";
  } catch (const std::runtime_error& error) {
    // A timeout throws the same type, so the text is what tells an ended process from a silent
    // one.
    EXPECT_NE(std::string(error.what()).find("it stopped while starting"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace tapro::shell
