"""Adds COUNT activity-log entries to one business, straight into the SQLite
file, so the benchmark reads the log at the size it must stay fast at."""
import sqlite3
import sys
import uuid
from datetime import datetime, timedelta, timezone

path, business_id, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
start = datetime(2026, 1, 1, tzinfo=timezone.utc)
db = sqlite3.connect(path, timeout=30)
rows = (
    (business_id, str(uuid.uuid4()), "u", "Bench", f"Added order: Drink {n % 50}", "order",
     "t", "Drink - $3.00", None if n % 3 else "main_",
     (start + timedelta(seconds=n * 7)).strftime("%Y-%m-%dT%H:%M:%S.000Z"))
    for n in range(count)
)
db.executemany("INSERT INTO audit_logs (business_id, id, user_id, user_name, action, entity_type,"
               " entity_id, details, bar_id, created_at) VALUES (?,?,?,?,?,?,?,?,?,?)", rows)
db.commit()
