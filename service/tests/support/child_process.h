// Runs one of the project's programs as a child process, for tests of its
// command line, start-up line and signal handling.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tapro::testing {

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of standard output, without its newline; empty at the end.
  std::string read_line();
  // Everything left on standard output and standard error, after the exit.
  std::string read_rest();
  std::string read_error_output();

  void send_signal(int signal);
  // The exit code; -1 when the process died of a signal.
  int wait();

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int stderr_fd_ = -1;
  std::string pending_;
};

// The port number at the end of a "... listening on http://HOST:PORT (...)" line.
unsigned short port_from_start_line(const std::string& line);

}  // namespace tapro::testing
