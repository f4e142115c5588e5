/*
 * Holds one PostgreSQL connection in LISTEN and applies what arrives on it from a background
 * thread. The thread sleeps in poll on two descriptors, the database socket and a pipe, and the
 * destructor writes to the pipe to wake it. A lost connection is dropped, and the same loop then
 * makes a new one before it waits again.
 */
#include "peers/peer_listener.h"

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "peers/shared_changes.h"
#include "store/postgres_connection.h"
#include "store/postgres_database.h"

namespace tapro {

constexpr auto kRetryAfter = std::chrono::seconds(1);

class PeerListener::Connection {
 public:
  explicit Connection(const std::string& url) : connection_(url) {
    connection_.execute("LISTEN " + std::string(kPeerChannel));
  }

  int socket() const { return PQsocket(connection_.handle()); }

  // Reads what arrived; false when the connection is lost.
  bool read(const std::function<void(std::string_view)>& heard) {
    // PQconsumeInput takes in what the socket holds, and PQnotifies then hands out the queued
    // notifications until it returns null. Each belongs to the caller and is freed only after
    // heard has used its text.
    if (!PQconsumeInput(connection_.handle()) || connection_.broken()) return false;
    while (PGnotify* notice = PQnotifies(connection_.handle())) {
      heard(notice->extra);
      PQfreemem(notice);
    }
    return true;
  }

 private:
  PostgresConnection connection_;
};

PeerListener::PeerListener(std::string url, ServiceContext& context)
    : url_(std::move(url)), context_(context) {
  // The connection comes first, so its failure leaves no pipe open, and the thread starts last
  // because run waits on the pipe.
  auto connection = std::make_unique<Connection>(url_);
  if (pipe(wake_fds_) != 0) throw std::runtime_error("cannot make a pipe for the peer listener");
  thread_ = std::thread(
      [this, connection = std::move(connection)]() mutable { run(std::move(connection)); });
}

PeerListener::~PeerListener() {
  // The flag is set before the byte is written, so the woken thread finds it set. The pipe is
  // closed only after the join, since the thread polls its read end until then.
  stopping_ = true;
  const char stop = 's';
  [[maybe_unused]] const auto written = write(wake_fds_[1], &stop, 1);
  thread_.join();
  close(wake_fds_[0]);
  close(wake_fds_[1]);
}

void PeerListener::run(std::unique_ptr<Connection> connection) {
  const auto heard = [this](std::string_view notice) {
    for (const auto& change : changes_from_peer(context_.instance_id, notice)) {
      apply_change(context_, change);
    }
  };
  while (!stopping_) {
    if (!connection) {
      try {
        connection = std::make_unique<Connection>(url_);
        // Comes after the new LISTEN on purpose: forgetting first would let something kept between
        // the two steps miss its change and stay out of date.
        forget_everything_kept(context_);
        // The streams may have missed other instances' events meanwhile.
        // Ended now that the changes arrive again, each client opens its
        // stream anew and reads the tab list afresh.
        context_.events.end_all_streams();
        std::cerr << "tapro-service: listening to the other instances again" << std::endl;
      } catch (const std::exception&) {
        // Waits up to 1000 ms on the pipe rather than sleeping, so the destructor can cut the
        // pause short.
        pollfd wake{wake_fds_[0], POLLIN, 0};
        poll(&wake, 1, static_cast<int>(std::chrono::milliseconds(kRetryAfter).count()));
        continue;
      }
    }
    pollfd waits[2] = {{connection->socket(), POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) continue;
    // Tested before the socket is read, so a stop wins over notifications that arrive with it.
    if (waits[1].revents) break;
    if (!connection->read(heard)) {
      std::cerr << "tapro-service: lost the connection on which other instances' changes "
                   "arrive; connecting again"
                << std::endl;
      connection.reset();
    }
  }
}

}  // namespace tapro
