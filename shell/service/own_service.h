// "This computer": the till's own tapro-service on loopback, with its
// database, log and run file (service.json: port and process id) in the
// user's data folder. A second window of the same user finds the running one
// through the run file; the window that started it stops it when it goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tapro::shell {

// The port the own service takes unless something else holds it.
inline constexpr unsigned short kOwnServicePort = 3000;

// tapro-service beside the running executable, else where the till's package
// installs it; nothing when neither is there.
std::optional<std::filesystem::path> find_service_program();

class OwnService {
 public:
  // The running service named by the run file in `data_folder`, or a new one
  // of `program` on kOwnServicePort (or the port remembered there, or a free
  // one when that is taken). Does not wait for it to answer. Throws
  // std::runtime_error with the reason when it cannot be started.
  static std::unique_ptr<OwnService> find_or_start(const std::filesystem::path& program,
                                                   const std::filesystem::path& data_folder);
  ~OwnService();
  OwnService(const OwnService&) = delete;
  OwnService& operator=(const OwnService&) = delete;

  std::string url() const;
  bool started_here() const { return started_here_; }
  pid_t process() const { return pid_; }

  // Whether its process is still there.
  bool running() const;

  // Waits until GET /health answers, at most `limit`. Throws
  // std::runtime_error with the reason when the service ends or stays silent.
  void wait_until_answering(std::chrono::milliseconds limit) const;

 private:
  OwnService(std::filesystem::path data_folder, unsigned short port, pid_t pid, bool started_here);

  std::filesystem::path data_folder_;
  unsigned short port_;
  pid_t pid_;
  bool started_here_;
  mutable bool ended_ = false;  // reaped already: its pid may be another's by now
};

}  // namespace tapro::shell
