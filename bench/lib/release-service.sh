# Sourced by the service benchmarks (run from the repository root): starts a
# release tapro-service with the demo business on a SQLite file and signs its
# administrator in.
#
#   start_service PORT DATABASE LOG   sets service_pid, token, business and
#                                     admin_password; SERVICE_FLAGS adds flags
#   stop_service                      stops it and waits until it has ended

release_dir=${TAPRO_RELEASE_DIR:-build/release}
service_pid=""

start_service() {
  local port=$1 database=$2 log=$3
  "$release_dir/service/tapro-service" --listen "127.0.0.1:$port" --database "sqlite:$database" \
    --operator-password "bench operator" --demo ${SERVICE_FLAGS:-} >"$log" 2>&1 &
  service_pid=$!
  for _ in $(seq 100); do
    grep -q "Demo business ready" "$log" 2>/dev/null && break
    sleep 0.1
  done
  local password login
  password=$(sed -n 's/.*demo-admin \/ \([^ ]*\) .*/\1/p' "$log")
  admin_password=$password
  login=$(curl -fs "http://127.0.0.1:$port/auth/login" -H 'Content-Type: application/json' \
    -d "{\"username\":\"demo-admin\",\"password\":\"$password\"}")
  token=$(node -e 'console.log(JSON.parse(process.argv[1]).access_token)' "$login")
  business=$(node -e 'console.log(JSON.parse(process.argv[1]).user.business_id)' "$login")
}

stop_service() {
  [[ -n "$service_pid" ]] || return 0
  kill "$service_pid" 2>/dev/null || true
  wait "$service_pid" 2>/dev/null || true
  service_pid=""
}
