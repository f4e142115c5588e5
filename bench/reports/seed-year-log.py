"""Adds COUNT activity-log entries to one business, straight into the SQLite
file, spread evenly over the year up to now (so today holds its share),
with the actions a bar's tills write and a tenth of them at one bar."""
import sqlite3
import sys
import uuid
from datetime import datetime, timedelta, timezone

path, business_id, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
now = datetime.now(timezone.utc)
step = timedelta(days=365) / count
ACTIONS = ["Added order: Lager", "Added order: Wine", "Processed payment: $12.50 via cash",
           "Opened tab for: Table 4", "Removed order: Soda", "Logged in as Bartender",
           "Processed walk-in payment: $5.00 via card", "Logged out"]


def iso(time):
    return time.strftime("%Y-%m-%dT%H:%M:%S.") + f"{time.microsecond // 1000:03d}Z"


rows = ((business_id, str(uuid.uuid4()), "u", "Bench", ACTIONS[n % len(ACTIONS)], "order", "t",
         "Drink - $3.00", "bench-bar-1" if n % 10 == 0 else None, iso(now - step * n))
        for n in range(count))
db = sqlite3.connect(path, timeout=30)
db.executemany("INSERT INTO audit_logs (business_id, id, user_id, user_name, action, entity_type,"
               " entity_id, details, bar_id, created_at) VALUES (?,?,?,?,?,?,?,?,?,?)", rows)
db.commit()
