// The counter under load: TERMINALS terminals, each a thread with its own
// keep-alive connection, repeatedly open a tab for their own customer, add
// ORDERS drinks to it one at a time and pay it, for SECONDS seconds. Every
// write carries an Idempotency-Key, as the till's do. Prints order writes per
// second and the p50 and p99 latency of the order POSTs (the write a busy bar
// makes most). Given the SQLite file, it then adds orders from one terminal
// alone, then from every terminal at once, and prints the WAL pages each order
// line writes; it does so only with one business.
//
//   TOKEN=<access token> [BUSINESSES=N OPERATOR_PASSWORD=<password>]
//     bar_simulation PORT[,PORT...] [TERMINALS] [SECONDS] [ORDERS] [SQLITE_FILE]
//
// TOKEN is that of an administrator of the first business. With BUSINESSES
// above 1 the operator (signed in as "operator", the service's default name)
// makes the others and the terminals are dealt out over them all, as a hosted
// service on one database serves many businesses. Each business has its own
// drink and its terminals' customers.
//
// Several ports are several instances on one database ("3918,3919"); see
// port_of for which terminal talks to which.
//
// The passwords and the token come from the environment so that they never
// show in the list of processes.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "http/asio.h"
#include "store/sqlite_connection.h"

namespace tapro {
namespace {

using Clock = std::chrono::steady_clock;

// Tells this run's keys and names from those of other runs on one database.
const std::string& run_id() {
  static const std::string id = std::to_string(Clock::now().time_since_epoch().count());
  return id;
}

// Unique in the business across runs on one database.
std::string next_idempotency_key() {
  static std::atomic<long> count = 0;
  return "simulation-" + run_id() + "-" + std::to_string(++count);
}

// One terminal's connection to the service, kept open between requests.
class Connection {
 public:
  // Without a token, for the sign-ins.
  Connection(unsigned short port, std::string token = "") : socket_(io_), token_(std::move(token)) {
    socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    socket_.set_option(tcp::no_delay(true));
  }

  // Sends one request and answers the JSON of its 2xx reply; throws otherwise.
  nlohmann::json send(http::verb method, const std::string& target,
                      const nlohmann::json& body = nullptr) {
    http::request<http::string_body> request{method, target, 11};
    request.set(http::field::host, "127.0.0.1");
    if (!token_.empty()) request.set(http::field::authorization, "Bearer " + token_);
    if (method != http::verb::get) request.set("Idempotency-Key", next_idempotency_key());
    if (!body.is_null()) {
      request.set(http::field::content_type, "application/json");
      request.body() = body.dump();
    }
    request.prepare_payload();
    http::write(socket_, request);
    http::response<http::string_body> response;
    http::read(socket_, buffer_, response);
    if (response.result_int() / 100 != 2) {
      throw std::runtime_error(std::string(request.method_string()) + " " + target + " answered " +
                               std::to_string(response.result_int()) + ": " + response.body());
    }
    return nlohmann::json::parse(response.body());
  }

 private:
  asio::io_context io_;
  tcp::socket socket_;
  beast::flat_buffer buffer_;
  std::string token_;
};

struct TerminalResult {
  std::vector<double> order_ms;
  long tabs_paid = 0;
  std::string failure;
};

// The id of a new tab, whether the answer is the tab or holds it under "tab".
std::string tab_id_of(const nlohmann::json& answer) {
  return answer.contains("tab") ? answer["tab"]["id"] : answer["id"];
}

void run_terminal(Connection& connection, const std::string& customer_id,
                  const std::string& drink_id, double price, int orders,
                  const std::atomic<bool>& stop, TerminalResult& result) {
  try {
    while (!stop) {
      const std::string tab_id =
          tab_id_of(connection.send(http::verb::post, "/customers/" + customer_id + "/open-tab",
                                    {{"customer_id", customer_id}}));
      for (int n = 0; n < orders; ++n) {
        const auto start = Clock::now();
        connection.send(http::verb::post, "/tabs/" + tab_id + "/orders",
                        {{"drink_id", drink_id}, {"quantity", 1}});
        result.order_ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
      connection.send(http::verb::post, "/payments",
                      {{"tab_id", tab_id}, {"amount", price * orders}, {"payment_method", "cash"}});
      ++result.tabs_paid;
    }
  } catch (const std::exception& error) {
    result.failure = error.what();
  }
}

// Counts the frames appended to the write-ahead log. While it holds a read
// of the database as it was with an empty log, no checkpoint can copy the
// log back, so the log only grows and its length counts every page written.
class WalFrameCount {
 public:
  explicit WalFrameCount(const std::string& database) : reader_(database), wal_(database + "-wal") {
    // The service's own checkpoint may be running; it ends soon.
    int status = SQLITE_BUSY;
    for (int attempt = 0; attempt < 100 && status == SQLITE_BUSY; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      status = sqlite3_wal_checkpoint_v2(reader_.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                         nullptr, nullptr);
    }
    if (status != SQLITE_OK) {
      throw std::runtime_error(std::string("cannot empty the log: ") +
                               sqlite3_errmsg(reader_.handle()));
    }
    reader_.execute("BEGIN; SELECT COUNT(*) FROM sqlite_schema;");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(reader_.handle(), "PRAGMA page_size", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      page_size_ = static_cast<std::uintmax_t>(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  ~WalFrameCount() {
    try {
      reader_.execute("COMMIT");
    } catch (const std::exception&) {
    }
  }

  std::uintmax_t frames() const {
    constexpr std::uintmax_t kHeader = 32;
    constexpr std::uintmax_t kFrameHeader = 24;
    std::error_code missing;
    const auto size = std::filesystem::file_size(wal_, missing);
    return missing || size < kHeader ? 0 : (size - kHeader) / (page_size_ + kFrameHeader);
  }

 private:
  SqliteConnection reader_;
  std::string wal_;
  std::uintmax_t page_size_ = 4096;
};

// Tabs of ORDERS lines from one terminal; only the order POSTs are counted.
double wal_pages_per_order(Connection& connection, const std::string& database,
                           const std::string& customer_id, const std::string& drink_id,
                           double price, int orders) {
  constexpr int kTabs = 20;
  WalFrameCount log(database);
  std::uintmax_t pages = 0;
  for (int tab = 0; tab < kTabs; ++tab) {
    const std::string tab_id =
        tab_id_of(connection.send(http::verb::post, "/customers/" + customer_id + "/open-tab",
                                  {{"customer_id", customer_id}}));
    for (int n = 0; n < orders; ++n) {
      const auto before = log.frames();
      connection.send(http::verb::post, "/tabs/" + tab_id + "/orders",
                      {{"drink_id", drink_id}, {"quantity", 1}});
      pages += log.frames() - before;
    }
    connection.send(http::verb::post, "/payments",
                    {{"tab_id", tab_id}, {"amount", price * orders}, {"payment_method", "cash"}});
  }
  return static_cast<double>(pages) / (kTabs * orders);
}

// The same with every terminal adding ORDERS lines to a tab of its own at
// once, as a busy bar does: lines that share a commit share its pages.
double wal_pages_per_order_at_once(std::vector<std::unique_ptr<Connection>>& connections,
                                   const std::vector<std::string>& customers,
                                   const std::string& database, const std::string& drink_id,
                                   double price, int orders) {
  std::vector<std::string> tabs;
  for (std::size_t n = 0; n < connections.size(); ++n) {
    tabs.push_back(
        tab_id_of(connections[n]->send(http::verb::post, "/customers/" + customers[n] + "/open-tab",
                                       {{"customer_id", customers[n]}})));
  }
  std::uintmax_t pages = 0;
  {
    WalFrameCount log(database);
    std::vector<std::thread> threads;
    for (std::size_t n = 0; n < connections.size(); ++n) {
      threads.emplace_back([&, n] {
        for (int line = 0; line < orders; ++line) {
          connections[n]->send(http::verb::post, "/tabs/" + tabs[n] + "/orders",
                               {{"drink_id", drink_id}, {"quantity", 1}});
        }
      });
    }
    for (auto& thread : threads) thread.join();
    pages = log.frames();
  }
  for (std::size_t n = 0; n < connections.size(); ++n) {
    connections[n]->send(
        http::verb::post, "/payments",
        {{"tab_id", tabs[n]}, {"amount", price * orders}, {"payment_method", "cash"}});
  }
  return static_cast<double>(pages) / static_cast<double>(connections.size() * orders);
}

// "3918,3919" as {3918, 3919}.
std::vector<unsigned short> parse_ports(const std::string& text) {
  std::vector<unsigned short> ports;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = std::min(text.find(',', start), text.size());
    const std::string piece = text.substr(start, comma - start);
    const bool digits = !piece.empty() && piece.size() <= 5 &&
                        piece.find_first_not_of("0123456789") == std::string::npos;
    const int port = digits ? std::stoi(piece) : 0;
    if (port <= 0 || port > 65535) {
      throw std::invalid_argument("\"" + text + "\" is not a port or ports like 3918,3919");
    }
    ports.push_back(static_cast<unsigned short>(port));
    start = comma + 1;
  }
  return ports;
}

double percentile(std::vector<double>& values, double fraction) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// A plan with no limit on drinks (999 and above), the only limit the
// simulation's writes meet; made when there is none, as on a fresh database,
// with the service's default limits, which are all unlimited.
std::string plan_without_drink_limit(Connection& console) {
  for (const auto& plan : console.send(http::verb::get, "/super-admin/plans")) {
    if (plan["max_drinks"].get<std::int64_t>() >= 999) return plan["id"];
  }
  return console.send(http::verb::post, "/super-admin/plans",
                      {{"name", "Simulation"}, {"price", 0}})["id"];
}

// An administrator's access token for each of BUSINESSES businesses: TOKEN's
// business first, then new ones the operator makes, each signed in as its owner.
std::vector<std::string> business_tokens(unsigned short port, const std::string& token,
                                         int businesses) {
  std::vector<std::string> tokens{token};
  if (businesses <= 1) return tokens;
  const char* operator_password = std::getenv("OPERATOR_PASSWORD");
  if (operator_password == nullptr) {
    throw std::invalid_argument("BUSINESSES above 1 needs OPERATOR_PASSWORD");
  }
  const std::string owner_password = "simulation owner";
  Connection sign_in(port);
  Connection console(
      port, sign_in.send(http::verb::post, "/super-admin/login",
                         {{"username", "operator"}, {"password", operator_password}})["token"]);
  const std::string plan_id = plan_without_drink_limit(console);
  for (int n = 2; n <= businesses; ++n) {
    // User names are unique over all businesses, and the owner's is the e-mail.
    const std::string owner = "owner-" + run_id() + "-" + std::to_string(n) + "@simulation.test";
    console.send(http::verb::post, "/super-admin/businesses",
                 {{"name", "Simulation Bar " + std::to_string(n)},
                  {"owner_email", owner},
                  {"owner_password", owner_password},
                  {"plan_id", plan_id}});
    tokens.push_back(sign_in
                         .send(http::verb::post, "/auth/login",
                               {{"username", owner}, {"password", owner_password}})
                         .at("access_token"));
  }
  return tokens;
}

// Terminal i works in business i mod BUSINESSES, as the k-th of that business
// (k = i / BUSINESSES), and talks to port (business + k) mod PORTS. Each
// business's terminals thus take the ports in turn, and since every business
// starts the turn at another port, the businesses whose terminals do not
// divide evenly over the ports leave their extra one on different ports: with
// 50 terminals over 10 businesses on two instances, each business has 3 on one
// and 2 on the other, and each instance 25 in all. With one business this is
// port i mod PORTS.
std::size_t port_of(std::size_t terminal, std::size_t businesses, std::size_t ports) {
  return (terminal % businesses + terminal / businesses) % ports;
}

int simulate(const std::vector<unsigned short>& ports, const std::vector<std::string>& tokens,
             int terminals, int seconds, int orders, const std::string& database) {
  constexpr double kPrice = 2.5;
  const std::size_t businesses = tokens.size();
  std::vector<std::unique_ptr<Connection>> setups;
  std::vector<std::string> drinks;
  for (const auto& token : tokens) {
    setups.push_back(std::make_unique<Connection>(ports.front(), token));
    drinks.push_back(setups.back()->send(http::verb::post, "/drinks",
                                         {{"name", "Simulation Lager"},
                                          {"price", kPrice},
                                          {"category", "Beer"},
                                          {"stock", 100000000}})["id"]);
  }
  std::vector<std::string> customers;
  for (std::size_t n = 0; n < static_cast<std::size_t>(terminals); ++n) {
    customers.push_back(setups[n % businesses]->send(http::verb::post, "/customers",
                                                     {{"name", "Terminal " + std::to_string(n + 1)},
                                                      {"trust_level", 1},
                                                      {"max_unpaid_limit", 100}})["id"]);
  }

  std::vector<std::unique_ptr<Connection>> connections;
  for (std::size_t n = 0; n < static_cast<std::size_t>(terminals); ++n) {
    connections.push_back(std::make_unique<Connection>(ports[port_of(n, businesses, ports.size())],
                                                       tokens[n % businesses]));
  }
  std::vector<TerminalResult> results(static_cast<std::size_t>(terminals));
  std::atomic<bool> stop = false;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int n = 0; n < terminals; ++n) {
    const auto i = static_cast<std::size_t>(n);
    threads.emplace_back(run_terminal, std::ref(*connections[i]), std::cref(customers[i]),
                         std::cref(drinks[i % businesses]), kPrice, orders, std::cref(stop),
                         std::ref(results[i]));
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (auto& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> order_ms;
  long tabs_paid = 0;
  for (const auto& result : results) {
    if (!result.failure.empty()) {
      std::cerr << "a terminal stopped: " << result.failure << "\n";
      return 1;
    }
    order_ms.insert(order_ms.end(), result.order_ms.begin(), result.order_ms.end());
    tabs_paid += result.tabs_paid;
  }
  std::printf("%d terminals, %.1f s: %zu orders on %ld paid tabs\n", terminals, elapsed,
              order_ms.size(), tabs_paid);
  std::printf("order writes/s %.0f   order POST p50 %.2f ms   p99 %.2f ms\n",
              static_cast<double>(order_ms.size()) / elapsed, percentile(order_ms, 0.5),
              percentile(order_ms, 0.99));
  if (!database.empty() && businesses == 1) {
    const std::string& drink_id = drinks.front();
    std::printf(
        "WAL pages per order line %.2f from one terminal, %.2f from %d at once\n",
        wal_pages_per_order(*setups.front(), database, customers.front(), drink_id, kPrice, orders),
        wal_pages_per_order_at_once(connections, customers, database, drink_id, kPrice, orders),
        terminals);
  }
  return 0;
}

}  // namespace
}  // namespace tapro

int main(int argc, char** argv) {
  const char* token = std::getenv("TOKEN");
  if (argc < 2 || token == nullptr) {
    std::cerr << "usage: TOKEN=<access token> [BUSINESSES=N OPERATOR_PASSWORD=<password>] "
                 "bar_simulation PORT[,PORT...] [TERMINALS] [SECONDS] [ORDERS] [SQLITE_FILE]\n";
    return 2;
  }
  const auto number = [&](int index, int fallback) {
    return argc > index ? std::stoi(argv[index]) : fallback;
  };
  const char* businesses = std::getenv("BUSINESSES");
  try {
    const auto ports = tapro::parse_ports(argv[1]);
    return tapro::simulate(
        ports, tapro::business_tokens(ports.front(), token, businesses ? std::stoi(businesses) : 1),
        number(2, 50), number(3, 20), number(4, 5), argc > 5 ? argv[5] : "");
  } catch (const std::exception& error) {
    std::cerr << "bar_simulation: " << error.what() << "\n";
    return 1;
  }
}
