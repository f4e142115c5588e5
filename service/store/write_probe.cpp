#include "store/write_probe.h"

namespace tapro {

// Version 0 is never a schema step, so the row is no one's but the probe's;
// another instance's probe waits for this one's commit.
void probe_write(Database& database) {
  WriteTransaction transaction(database);
  database.execute("INSERT INTO schema_versions (version) VALUES (0)");
  database.execute("DELETE FROM schema_versions WHERE version = 0");
  transaction.commit();
}

}  // namespace tapro
