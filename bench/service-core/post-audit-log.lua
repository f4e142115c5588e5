-- wrk script: POST /audit-logs with the token in TOKEN.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "Bearer " .. os.getenv("TOKEN")
wrk.body = '{"action":"Added order: Lager","entity_type":"order","entity_id":"t1","details":"Lager - $3.00","bar_id":null}'
