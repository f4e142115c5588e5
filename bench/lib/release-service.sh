# Sourced by the service benchmarks (run from the repository root): starts
# release tapro-service instances with the demo business on a SQLite file or a
# PostgreSQL database and signs its administrator in.
#
#   start_service PORT DATABASE LOG   DATABASE is a SQLite file or a
#                                     postgresql:// URL; sets service_pid,
#                                     token, business and admin_password;
#                                     SERVICE_FLAGS adds flags
#   start_peer PORT DATABASE LOG      one more instance on the same database;
#                                     the token works on it too
#   stop_service                      stops them all and waits until they have ended
#
# The operator account, "operator", has the password operator_password.

release_dir=${TAPRO_RELEASE_DIR:-build/release}
operator_password="bench operator"
service_pid=""
service_pids=()

# Starts an instance in the background; the arguments after the log are flags.
launch_service() {
  local port=$1 database=$2 log=$3
  shift 3
  [[ "$database" == postgresql://* ]] || database="sqlite:$database"
  "$release_dir/service/tapro-service" --listen "127.0.0.1:$port" --database "$database" \
    --operator-password "$operator_password" --no-request-log ${SERVICE_FLAGS:-} "$@" >"$log" 2>&1 &
  service_pids+=($!)
}

start_service() {
  local port=$1 database=$2 log=$3
  launch_service "$port" "$database" "$log" --demo
  service_pid=${service_pids[-1]}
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

# Without --demo: on a database that has the demo business it would give its
# accounts fresh passwords and end their sessions, the token among them.
start_peer() {
  local port=$1 database=$2 log=$3
  launch_service "$port" "$database" "$log"
  for _ in $(seq 100); do
    curl -fs -o /dev/null "http://127.0.0.1:$port/health" && return 0
    sleep 0.1
  done
  echo "the instance on port $port did not start; its log:" >&2
  cat "$log" >&2
  return 1
}

stop_service() {
  local pid
  for pid in "${service_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${service_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  service_pid=""
  service_pids=()
}
