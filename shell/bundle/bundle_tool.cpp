// tapro-bundle: shows what the executable's web bundle holds, through the
// same lookup and serving code as the shell.
//
//   tapro-bundle list            the table: key, compressed and original size,
//                                and which keys share one stored stream
//   tapro-bundle serve ADDRESS   the answer to ADDRESS: status and headers on
//                                standard error, body on standard output
//   tapro-bundle --help          this usage, on standard output
#include <iostream>
#include <map>

#include "bundle/serve_request.h"
#include "bundle/web_bundle.h"

namespace tapro::bundle {
namespace {

constexpr std::string_view kUsage =
    "usage: tapro-bundle list\n"
    "       tapro-bundle serve ADDRESS   (for example tapro://localhost/admin)\n"
    "       tapro-bundle --help\n";

int list(const AssetBundle& bundle) {
  std::map<std::uint64_t, std::vector<std::string_view>> keys_by_stream;
  for (const auto& entry : bundle.entries()) keys_by_stream[entry.offset].push_back(entry.key);
  std::uint64_t stored = 0;
  for (const auto& [offset, keys] : keys_by_stream) stored += bundle.find(keys[0])->compressed_size;

  std::map<std::string_view, const BundleEntry*> sorted;
  for (const auto& entry : bundle.entries()) sorted[entry.key] = &entry;
  for (const auto& [key, entry] : sorted) {
    std::cout << key << "\t" << entry->compressed_size << "\t" << entry->original_size;
    for (const auto other : keys_by_stream[entry->offset]) {
      if (other != key) std::cout << "\tshares " << other;
    }
    std::cout << "\n";
  }
  std::cout << sorted.size() << " entries, " << stored << " compressed bytes stored\n";
  for (const auto hash : bundle.script_hashes()) std::cout << "script-src " << hash << "\n";
  return 0;
}

int serve(const AssetBundle& bundle, std::string_view address) {
  const AssetResponse response = serve_request(bundle, address);
  std::cerr << response.status << "\nContent-Type: " << response.content_type << "\n";
  for (const auto& [name, value] : response.headers) std::cerr << name << ": " << value << "\n";
  std::cout << response.body;
  return response.status == 200 ? 0 : 1;
}

}  // namespace
}  // namespace tapro::bundle

int main(int argc, char** argv) {
  using namespace tapro::bundle;
  const AssetBundle bundle(web_bundle_table());
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "list" && argc == 2) return list(bundle);
  if (command == "serve" && argc == 3) return serve(bundle, argv[2]);
  // Asked-for help is the answer; a wrong invocation is an error.
  if ((command == "--help" || command == "-h") && argc == 2) {
    std::cout << kUsage;
    return 0;
  }
  std::cerr << kUsage;
  return 2;
}
