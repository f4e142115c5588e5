// A write that leaves nothing behind yet reaches the storage as a real
// commit would: a row added and removed again in one transaction. It fails
// as the next real write would (a full disk, a read-only file or server).
#pragma once

#include "store/database.h"

namespace tapro {

// Throws the database's failure; inside a batch of writes, its commit is the
// batch's.
void probe_write(Database& database);

}  // namespace tapro
