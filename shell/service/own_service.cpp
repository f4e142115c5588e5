/*
 * Runs a service program as a child process on loopback and shares it between windows through
 * service.json in the data folder. find_or_start holds a file lock while it reads that file, then
 * either adopts the live process named there or picks a port, spawns the program and records port
 * and pid. The caller then uses wait_until_answering, which alternates a check of the process with
 * a health request. Only the object that spawned the process signals and reaps it; one that
 * adopted it just watches the pid.
 */
#include "service/own_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/service_probe.h"

extern char** environ;

namespace tapro::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long the destructor waits after SIGTERM before it sends SIGKILL.
constexpr auto kStopLimit = 10s;

// Closes a descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The defaults stand for whatever the file lacks: the usual port, and pid 0, which
// is_running_service takes as no process.
struct RunFile {
  unsigned short port = kOwnServicePort;
  pid_t pid = 0;
};

fs::path run_file_of(const fs::path& folder) { return folder / "service.json"; }

RunFile read_run_file(const fs::path& folder) {
  std::ifstream in(run_file_of(folder));
  // With exceptions off, a missing, empty or broken file parses to a discarded value, which is no
  // object, so the defaults are returned.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  RunFile run;
  if (!json.is_object()) return run;
  // The range is checked on the JSON number, before narrowing: 70000 would otherwise wrap to 4464
  // as an unsigned short.
  if (json.contains("port") && json["port"].is_number_unsigned() && json["port"] > 0 &&
      json["port"] <= 65535) {
    run.port = json["port"].get<unsigned short>();
  }
  if (json.contains("pid") && json["pid"].is_number_integer()) run.pid = json["pid"].get<pid_t>();
  return run;
}

void write_run_file(const fs::path& folder, const RunFile& run) {
  const fs::path temporary = run_file_of(folder).string() + ".new";
  // The stream is closed at the end of this statement, so the rename puts a finished file in place
  // and a reader at that moment does not meet one still being written.
  std::ofstream(temporary, std::ios::trunc)
      << nlohmann::json{{"port", run.port}, {"pid", run.pid}}.dump() << '\n';
  fs::rename(temporary, run_file_of(folder));
}

// A live tapro-service of this user: a pid alone may have been reused.
bool is_running_service(pid_t pid) {
  // Zero and negative numbers go first, since kill takes them as process groups, or -1 as every
  // process it may signal. Signal 0 sends nothing and only tests that the pid can be signalled.
  if (pid <= 0 || kill(pid, 0) != 0) return false;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  return !error && program.filename() == "tapro-service";
}

// `port` when nothing holds it on loopback, else one the system has free.
unsigned short free_port(unsigned short port) {
  // Tries the wanted port, then 0, which has the system choose; getsockname tells the number
  // either way. The socket closes on return, so the service can bind the port itself.
  for (const unsigned short wanted : {port, static_cast<unsigned short>(0)}) {
    const Descriptor socket_fd(socket(AF_INET, SOCK_STREAM, 0));
    if (socket_fd.get() < 0) break;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(wanted);
    if (bind(socket_fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      continue;
    }
    socklen_t size = sizeof address;
    getsockname(socket_fd.get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
  }
  throw std::runtime_error("no free port on this computer");
}

// Runs `program` with `arguments` (an argument vector, never a shell line),
// its output appended to `log`.
pid_t spawn(const fs::path& program, const std::vector<std::string>& arguments,
            const fs::path& log) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Comes after the open of 1, as the actions run in order: errors then join the output in the
  // log.
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  // The window's threads may block signals; the service must get SIGTERM.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // An ignored signal stays ignored across exec, so these three go back to their default action in
  // the child.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal_number : {SIGTERM, SIGINT, SIGPIPE}) sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these flags the mask and the defaults set above have no effect.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Returns the error number itself rather than setting errno, hence strerror on the result below.
  const int error = posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    throw std::runtime_error("cannot run " + program.string() + ": " + std::strerror(error));
  }
  return pid;
}

}  // namespace

std::optional<fs::path> find_service_program() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // The first candidate this user may execute wins. When the link to the running executable cannot
  // be read, the first one is an empty path and is skipped.
  for (const fs::path& candidate : {error ? fs::path() : self.parent_path() / "tapro-service",
                                    fs::path("/usr/lib/tapro/tapro-service")}) {
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::unique_ptr<OwnService> OwnService::find_or_start(const fs::path& program,
                                                      const fs::path& data_folder) {
  std::error_code error;
  fs::create_directories(data_folder, error);
  if (error) {
    throw std::runtime_error("cannot make the folder " + data_folder.string() + ": " +
                             error.message());
  }
  // Two windows opening at once start one service between them.
  const Descriptor lock(
      open((data_folder / "service.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  // flock blocks until another window lets go; the lock is released with the descriptor when this
  // function ends, after the run file is written. O_CLOEXEC keeps the descriptor out of the
  // spawned service, which would otherwise hold the lock for as long as it runs.
  if (lock.get() < 0 || flock(lock.get(), LOCK_EX) != 0) {
    throw std::runtime_error("cannot lock " + (data_folder / "service.lock").string());
  }
  RunFile run = read_run_file(data_folder);
  if (is_running_service(run.pid)) {
    return std::unique_ptr<OwnService>(new OwnService(data_folder, run.port, run.pid, false));
  }
  // The remembered port is tried first, so a restarted service keeps its address while that port
  // is free.
  run.port = free_port(run.port);
  run.pid = spawn(program,
                  {"--listen", "127.0.0.1:" + std::to_string(run.port), "--database",
                   "sqlite:" + (data_folder / "tapro.db").string()},
                  data_folder / "service.log");
  // Owned before the run file is written: if the rename throws, the destructor stops the new
  // process instead of leaving it running unrecorded.
  auto started = std::unique_ptr<OwnService>(new OwnService(data_folder, run.port, run.pid, true));
  write_run_file(data_folder, run);
  return started;
}

OwnService::OwnService(fs::path data_folder, unsigned short port, pid_t pid, bool started_here)
    : data_folder_(std::move(data_folder)), port_(port), pid_(pid), started_here_(started_here) {}

OwnService::~OwnService() {
  // Once ended_ is set the child has been reaped, so signalling the number could hit an unrelated
  // process.
  if (!started_here_ || ended_) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
  // waitpid gives 0 while the child runs and reaps it once it has ended. Until then the pid cannot
  // be reused, so the SIGKILL reaches the right process.
  while (waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  // Only our own entry: another window may have started a service since.
  if (read_run_file(data_folder_).pid == pid_) {
    std::error_code ignored;
    fs::remove(run_file_of(data_folder_), ignored);
  }
}

std::string OwnService::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool OwnService::running() const {
  // The end is remembered and not asked for again, as this waitpid reaps the child. A found
  // service is judged by pid and program name instead, since waitpid works only on the caller's
  // own children.
  if (!ended_)
    ended_ = started_here_ ? waitpid(pid_, nullptr, WNOHANG) != 0 : !is_running_service(pid_);
  return !ended_;
}

void OwnService::wait_until_answering(std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::string log = (data_folder_ / "service.log").string();
  while (std::chrono::steady_clock::now() < deadline) {
    // Checked before each request, so a service that dies early is reported at once rather than at
    // the limit.
    if (!running()) {
      throw std::runtime_error("it stopped while starting (its log: " + log + ")");
    }
    const auto answer = get_health(url());
    // Any HTTP status counts, even 503: the question here is only whether it answers.
    if (answer && answer->status != 0) return;
    std::this_thread::sleep_for(50ms);
  }
  throw std::runtime_error(
      "it did not answer within " +
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
      " seconds (its log: " + log + ")");
}

}  // namespace tapro::shell
