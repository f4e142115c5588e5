/*
 * Checks, renews and creates the keys that tie a till to a user's account. A sign-in asks
 * is_device_key_of first and passes the accepted key, or an empty string, to keep_device_key.
 * Tables and queries see only the key's hash.
 */
#include "auth/device_keys.h"

#include "auth/tokens.h"

namespace tapro {

bool is_device_key_of(Database& database, const std::string& key, const std::string& user_id,
                      TimePoint now) {
  if (key.empty() || key.size() > 128) return false;
  return !database
              .query(
                  "SELECT 1 FROM device_keys WHERE key_hash = ? AND user_id = ? AND expires_at > ?",
                  {token_hash(key), user_id, iso_time(now)})
              .empty();
}

std::string keep_device_key(Database& database, const std::string& known_key,
                            const std::string& user_id, TimePoint now) {
  const std::string expires = iso_time(now + kDeviceKeyLife);
  if (!known_key.empty()) {
    // The count of changed rows isn't looked at, so a key that was never checked would be handed
    // back without being stored.
    database.execute("UPDATE device_keys SET expires_at = ? WHERE key_hash = ? AND user_id = ?",
                     {expires, token_hash(known_key), user_id});
    return known_key;
  }
  std::string key = new_token();
  // Keys unused for a year (a deleted user's among them) go as new ones come.
  database.execute("DELETE FROM device_keys WHERE expires_at < ?", {iso_time(now)});
  database.execute("INSERT INTO device_keys (key_hash, user_id, expires_at) VALUES (?, ?, ?)",
                   {token_hash(key), user_id, expires});
  return key;
}

}  // namespace tapro
