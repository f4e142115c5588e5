// tapro-bundle-generator NAME WEB_FOLDER OUTPUT_FOLDER
//
// Compresses every file of WEB_FOLDER into the bundle NAME and writes its
// sources into OUTPUT_FOLDER (see bundle_sources.h), plus NAME_bundle.stamp and
// a depfile NAME_bundle.d that names every file and folder read, so the build
// runs this again whenever anything under WEB_FOLDER changes.
#include <sodium.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "bundle_sources.h"
#include "compress.h"
#include "web_folder_scan.h"

namespace tapro::bundle {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool is_script(const fs::path& path) {
  return path.extension() == ".js" || path.extension() == ".mjs";
}

GeneratedBundle generate(const std::string& name, const WebFolderScan& scan) {
  GeneratedBundle bundle{name, {}, {}, {}, {}};
  // Byte-identical files share the stream of the first one.
  std::map<std::string, GeneratedEntry> stored;
  std::vector<std::string> keys;
  for (const auto& file : scan.files) {
    const std::string contents = read_file(file.path);
    if (is_script(file.path)) bundle.script_hashes.push_back(script_hash(contents));
    auto [place, is_new] = stored.try_emplace(contents);
    GeneratedEntry& entry = place->second;
    if (is_new) {
      const std::string stream = brotli_compress(contents);
      entry = {file.key, bundle.blob.size(), stream.size(), contents.size()};
      bundle.blob += stream;
    }
    bundle.entries.push_back({file.key, entry.offset, entry.compressed_size, entry.original_size});
    keys.push_back(file.key);
  }
  bundle.hash = build_perfect_hash(keys);
  return bundle;
}

// Makefile syntax, which Ninja reads: spaces, '#' and '$' need escapes.
std::string depfile_path(const fs::path& path) {
  std::string escaped;
  for (const char c : fs::absolute(path).string()) {
    if (c == ' ' || c == '#' || c == '\\') escaped += '\\';
    if (c == '$') escaped += '$';
    escaped += c;
  }
  return escaped;
}

void write_depfile(const fs::path& depfile, const fs::path& stamp, const WebFolderScan& scan) {
  std::ofstream out(depfile, std::ios::trunc);
  out << depfile_path(stamp) << ":";
  for (const auto& folder : scan.folders) out << " \\\n  " << depfile_path(folder);
  for (const auto& file : scan.files) out << " \\\n  " << depfile_path(file.path);
  out << "\n";
}

}  // namespace
}  // namespace tapro::bundle

int main(int argc, char** argv) {
  using namespace tapro::bundle;
  constexpr std::string_view usage =
      "usage: tapro-bundle-generator NAME WEB_FOLDER OUTPUT_FOLDER\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << usage;
    return 0;
  }
  if (argc != 4) {
    std::cerr << usage;
    return 2;
  }
  try {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    const std::string name = argv[1];
    const fs::path output = argv[3];
    const WebFolderScan scan = scan_web_folder(argv[2]);
    write_bundle_sources(generate(name, scan), output);
    const fs::path stamp = output / (name + "_bundle.stamp");
    std::ofstream(stamp, std::ios::trunc) << scan.files.size() << " files\n";
    write_depfile(output / (name + "_bundle.d"), stamp, scan);
  } catch (const std::exception& error) {
    std::cerr << "tapro-bundle-generator: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
