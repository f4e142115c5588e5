/*
 * Spawns a program with its standard output and error on two pipes, so a test can read what it
 * prints, signal it and collect its exit code. Line reads buffer in pending_, which read_rest
 * hands over before reading on, so text read past a newline is kept. Reads to the end block until
 * the writing side closes. A successful wait() clears pid_, which tells the destructor that no
 * child is left to kill.
 */
#include "support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

extern char** environ;

namespace tapro::testing {
namespace {

std::string read_all(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t count;
  while ((count = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, count);
  return text;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);

  // argv[0] is the program by convention and a null pointer ends the list; the pointers borrow
  // from strings that outlive the spawn call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int status = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's copies of the write ends must close too, or reads here would never see the end of
  // the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  stdout_fd_ = out[0];
  stderr_fd_ = err[0];
  if (status != 0) throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    wait();
  }
  ::close(stdout_fd_);
  ::close(stderr_fd_);
}

std::string ChildProcess::read_line() {
  for (;;) {
    if (const auto newline = pending_.find('\n'); newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      // With "ab\ncd" pending, "ab" is returned and "cd" stays for the next call.
      pending_.erase(0, newline + 1);
      return line;
    }
    char chunk[512];
    const ssize_t count = ::read(stdout_fd_, chunk, sizeof chunk);
    if (count <= 0) return std::exchange(pending_, {});
    pending_.append(chunk, count);
  }
}

std::string ChildProcess::read_rest() { return std::exchange(pending_, {}) + read_all(stdout_fd_); }

std::string ChildProcess::read_error_output() { return read_all(stderr_fd_); }

void ChildProcess::send_signal(int signal) { ::kill(pid_, signal); }

int ChildProcess::wait() {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
  // The pid may be reused once reaped, so forgetting it keeps the destructor from killing a
  // stranger.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

unsigned short port_from_start_line(const std::string& line) {
  static const std::regex kPort(R"(listening on http://[^ ]+:(\d+))");
  std::smatch match;
  if (!std::regex_search(line, match, kPort)) {
    throw std::runtime_error("no listening address in \"" + line + "\"");
  }
  return static_cast<unsigned short>(std::stoi(match[1]));
}

}  // namespace tapro::testing
