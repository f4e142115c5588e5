"""Fills one business, straight into the SQLite file, to a year of trade:
orders up to ORDERS and drinks up to DRINKS (rows already there count), with
four bars, 200 customers, 20 staff, tabs of five lines each paid in full, a
third of the lines as walk-in sales, and warehouse transfers into the drinks.
A hundred of today's tabs stay open. Bars are named bench-bar-1 to 4."""
import random
import sqlite3
import sys
import uuid
from datetime import datetime, timedelta, timezone

path, business_id = sys.argv[1], sys.argv[2]
order_goal, drink_goal = int(sys.argv[3]), int(sys.argv[4])
random.seed(1)
now = datetime.now(timezone.utc)
db = sqlite3.connect(path, timeout=30)


def iso(time):
    return time.strftime("%Y-%m-%dT%H:%M:%S.") + f"{time.microsecond // 1000:03d}Z"


def in_past_year():
    return now - timedelta(seconds=random.uniform(3600, 365 * 86400))


def count(table):
    return db.execute(f"SELECT COUNT(*) FROM {table} WHERE business_id = ?",
                      (business_id,)).fetchone()[0]


bars = [f"bench-bar-{n}" for n in range(1, 5)]
db.executemany("INSERT INTO bars VALUES (?, ?, ?, NULL, ?)",
               [(business_id, bar, f"Bar {n + 1}", iso(now)) for n, bar in enumerate(bars)])
customers = [str(uuid.uuid4()) for _ in range(200)]
db.executemany("INSERT INTO customers VALUES (?, ?, ?, NULL, NULL, 1, 10000, ?)",
               [(business_id, c, f"Waiter {n}", iso(now)) for n, c in enumerate(customers)])
staff = [(str(uuid.uuid4()), f"Bartender {n}") for n in range(20)]
db.executemany("INSERT INTO users VALUES (?, ?, ?, ?, NULL, 'bartender', 'x', ?)",
               [(s, business_id, name, f"bench-{s}", iso(now)) for s, name in staff])

# Drinks: 2,000 names, each kept by several bars' catalogues.
drinks = []
for n in range(max(0, drink_goal - count("drinks"))):
    drinks.append((business_id, str(uuid.uuid4()), random.choice(bars + [None]),
                   f"Drink {n % 2000}", random.randrange(100, 2000, 10), "Beer",
                   random.randrange(0, 500), None, None, None, iso(now)))
db.executemany("INSERT INTO drinks VALUES (?,?,?,?,?,?,?,?,?,?,?)", drinks)
catalogue = [(d[1], d[2], d[3], d[4]) for d in drinks] or [
    tuple(row) for row in db.execute(
        "SELECT id, bar_id, name, price_cents FROM drinks WHERE business_id = ?", (business_id,))]

tabs, orders, payments = [], [], []
open_today = set()


def order_row(tab_id, walk_in, drink, by, at, bar_id):
    quantity = random.choice([1, 1, 1, 2, 3])
    return ((business_id, str(uuid.uuid4()), tab_id, walk_in, drink[0], drink[2], quantity,
             drink[3], "cash" if walk_in else None, bar_id, by[0], by[1], iso(at)),
            quantity * drink[3])


missing = max(0, order_goal - count("orders"))
while len(orders) < missing:
    by = random.choice(staff)
    if random.random() < 5 / 7:  # a third of the lines
        drink = random.choice(catalogue)
        at = in_past_year()
        row, _ = order_row(f"walk-in-{int(at.timestamp() * 1000)}", 1, drink, by, at, drink[1])
        orders.append(row)
        continue
    tab_id, customer, bar_id = str(uuid.uuid4()), random.choice(customers), random.choice(bars + [None])
    keep_open = len(open_today) < 100 and customer not in open_today
    opened = now - timedelta(minutes=random.uniform(1, 60)) if keep_open else in_past_year()
    total = 0
    for line in range(5):
        row, amount = order_row(tab_id, 0, random.choice(catalogue), by,
                                opened + timedelta(minutes=line), bar_id)
        orders.append(row)
        total += amount
    if keep_open:
        open_today.add(customer)
        tabs.append((business_id, tab_id, customer, bar_id, "open", iso(opened), by[0], by[1], 0,
                     total, 0, None))
    else:
        closed = opened + timedelta(hours=1)
        tabs.append((business_id, tab_id, customer, bar_id, "paid", iso(opened), by[0], by[1], 0,
                     total, total, iso(closed)))
        payments.append((business_id, str(uuid.uuid4()), tab_id, total, "card", by[0], by[1],
                         iso(closed)))
db.executemany("INSERT INTO tabs VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", tabs)
db.executemany("INSERT INTO orders VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", orders)
db.executemany("INSERT INTO payments VALUES (?,?,?,?,?,?,?,?)", payments)

transfers = []
for n in range(6000):
    drink = random.choice(catalogue)
    kind = "transfer_to_bar" if n % 6 else "restock"
    transfers.append((business_id, str(uuid.uuid4()), "w-1", "Crate", kind,
                      random.randrange(100, 5000, 100), drink[1] if n % 6 else None,
                      drink[0] if n % 6 else None, None, staff[0][0], staff[0][1],
                      iso(in_past_year())))
db.executemany("INSERT INTO stock_transfers VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", transfers)
db.commit()
print(f"{count('orders')} orders, {count('drinks')} drinks, {count('tabs')} tabs, "
      f"{len(open_today)} open")
