/*
 * Runs the backup and restore commands from the command line. run_backup_command looks the first
 * argument up in kCommands, parse_invocation splits the remaining words into flags and one
 * operand, and database_location asks the service's own option parser where the database is. The
 * chosen command then does its work through back_up_database or restore_database. Problems travel
 * as exceptions, whose type decides the exit code.
 */
#include "backup/backup_commands.h"

#include <array>
#include <charconv>
#include <iostream>
#include <span>
#include <stdexcept>
#include <vector>

#include "app/service_options.h"
#include "backup/database_backup.h"
#include "backup/database_restore.h"
#include "cli/flags.h"

namespace tapro {
namespace {

// Without --database here, the service's own flag table says where
// (TAPRO_DATABASE, then its default), so both always agree.
const FlagSpec kDatabase{"database", "", "",
                         "sqlite:PATH of the database (default: as the service finds it)"};
const FlagSpec kHelp{"help", "", "", "show this help and exit", false, true};
// The flag tables copy kDatabase and kHelp, and kCommands only views the tables through spans, so
// they must live as long as it does and be defined before it.
const std::array<FlagSpec, 3> kBackupFlags{{
    kDatabase,
    {"keep", "", "14", "how many backups to keep in DIR, the newest"},
    kHelp,
}};
const std::array<FlagSpec, 2> kRestoreFlags{{kDatabase, kHelp}};

// One row of the command table; parsing, --help and the service's usage text all read it. A new
// row also needs its own branch in run_backup_command, which treats every name other than "backup"
// as restore.
struct Command {
  std::string_view name;
  std::string_view operand;
  std::string_view summary;
  std::span<const FlagSpec> flags;
};

const std::array<Command, 2> kCommands{{
    {"backup", "DIR",
     "Copies the SQLite database, also while the service runs, into "
     "DIR/tapro-YYYYMMDD-HHMMSS.db (UTC), keeping the newest copies; prints the file written.",
     kBackupFlags},
    {"restore", "FILE",
     "Puts a backup back with the service stopped; the database it replaces is kept as "
     "<database>.before-restore-YYYYMMDD-HHMMSS.",
     kRestoreFlags},
}};

struct Invocation {
  Flags flags;
  std::string operand;
};

// Whether `word` is "--name" of a flag that takes a value: the next word is
// then that value.
bool takes_separate_value(std::span<const FlagSpec> flags, std::string_view word) {
  for (const FlagSpec& flag : flags) {
    if (!flag.is_switch && word == "--" + flag.name) return true;
  }
  return false;
}

// The one operand may stand before, between or after the flags.
Invocation parse_invocation(const Command& command, int argc, const char* const* argv) {
  // Flags::parse gets an argv of its own: the program name, then only the flags and their values.
  // "backup --keep 3 /srv/b" gives it the program name, "--keep" and "3", and leaves "/srv/b" as
  // the operand.
  std::vector<const char*> flag_words{argv[0]};
  std::string operand;
  for (int index = 2; index < argc; ++index) {
    const std::string_view word = argv[index];
    if (word.starts_with("--")) {
      flag_words.push_back(argv[index]);
      // Without this the 3 of "--keep 3" would be taken for the operand. "--keep=3" does not equal
      // "--keep", so it claims no following word.
      if (takes_separate_value(command.flags, word) && index + 1 < argc) {
        flag_words.push_back(argv[++index]);
      }
    } else if (operand.empty()) {
      operand = word;
    } else {
      throw std::invalid_argument("unexpected argument \"" + std::string(word) + "\"; see --help");
    }
  }
  Flags flags = Flags::parse(command.flags, static_cast<int>(flag_words.size()), flag_words.data());
  // An empty operand counts as a missing one, and --help needs none.
  if (operand.empty() && !flags.is_set("help")) {
    throw std::invalid_argument(std::string(command.name) + " needs " +
                                std::string(command.operand) + "; see --help");
  }
  return {std::move(flags), std::move(operand)};
}

// Builds a small command line with just the --database flag, if given, so that nothing else from
// this command reaches the service's parser.
DatabaseLocation database_location(const Flags& flags) {
  std::vector<const char*> words{"tapro-service"};
  if (flags.is_set("database")) {
    words.push_back("--database");
    words.push_back(flags.value("database").c_str());
  }
  return parse_service_options(static_cast<int>(words.size()), words.data()).database;
}

std::size_t keep_count(const Flags& flags) {
  const std::string& text = flags.value("keep");
  std::size_t keep = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), keep);
  // The whole text must be the number: "3x" stops before its end, "-1" does not parse as unsigned,
  // and a number too large reports an error. Zero is refused because the rotation would then
  // delete the backup just written.
  if (error != std::errc() || end != text.data() + text.size() || keep == 0) {
    throw std::invalid_argument("--keep needs a whole number of at least 1, not \"" + text + "\"");
  }
  return keep;
}

int back_up(const Invocation& invocation, const DatabaseLocation& database) {
  // Read before the kind of database is looked at, so a bad --keep is reported as a bad argument
  // on PostgreSQL too.
  const std::size_t keep = keep_count(invocation.flags);
  if (database.kind == DatabaseLocation::Kind::postgresql) {
    std::cerr << "tapro-service backup: the database is on PostgreSQL; back it up with pg_dump "
                 "(see \"Backups\" in docs/deploying.md)\n";
    return 1;
  }
  std::cout << back_up_database(database.target, invocation.operand, keep,
                                std::chrono::system_clock::now())
                   .string()
            << '\n';
  return 0;
}

int restore(const Invocation& invocation, const DatabaseLocation& database) {
  if (database.kind == DatabaseLocation::Kind::postgresql) {
    std::cerr << "tapro-service restore: the database is on PostgreSQL; restore a pg_dump copy "
                 "with pg_restore (see \"Backups\" in docs/deploying.md)\n";
    return 1;
  }
  const KeptDatabase kept =
      restore_database(database.target, invocation.operand, std::chrono::system_clock::now());
  std::cout << "Restored " << invocation.operand << " into " << database.target;
  if (kept) std::cout << "; the database it replaced is kept as " << kept->string();
  std::cout << ". Start the service again." << std::endl;
  return 0;
}

}  // namespace

std::optional<int> run_backup_command(int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view name = argv[1];
  const Command* command = nullptr;
  for (const Command& known : kCommands) {
    if (known.name == name) command = &known;
  }
  if (command == nullptr) return std::nullopt;

  const std::string program = "tapro-service " + std::string(name);
  try {
    const Invocation invocation = parse_invocation(*command, argc, argv);
    // Answered before the database is located, so help does not depend on the database settings
    // being valid.
    if (invocation.flags.is_set("help")) {
      std::cout << usage_text(program + " " + std::string(command->operand), command->summary,
                              command->flags);
      return 0;
    }
    const DatabaseLocation database = database_location(invocation.flags);
    // Only a std::runtime_error from the command itself ends here, with code 1. The
    // std::invalid_argument that keep_count throws is a std::logic_error, so it passes this
    // handler and reaches the outer one, with code 2.
    try {
      return name == "backup" ? back_up(invocation, database) : restore(invocation, database);
    } catch (const std::runtime_error& error) {
      std::cerr << program << ": " << error.what() << '\n';
      return 1;
    }
  } catch (const std::invalid_argument& error) {
    std::cerr << program << ": " << error.what() << '\n';
    return 2;
  }
}

std::string backup_commands_usage() {
  std::string text = "\nCommands:\n";
  for (const Command& command : kCommands) {
    std::string left = "  " + std::string(command.name) + " " + std::string(command.operand);
    // Pads the left part to 28 characters so the summaries line up: "  backup DIR" is 12 long and
    // gets 16 spaces. A longer one still gets a single space.
    text += left + std::string(left.size() < 28 ? 28 - left.size() : 1, ' ') +
            std::string(command.summary) + '\n';
  }
  text +=
      "Each reads the database's place as the service does; COMMAND --help lists its options.\n";
  return text;
}

}  // namespace tapro
