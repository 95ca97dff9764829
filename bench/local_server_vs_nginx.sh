#!/usr/bin/env bash
# bench/local_server_vs_nginx.sh [BUILD_DIR]
#
# Not a test. Serves a warmed 256 MiB random file with tools/hls_serve and with
# nginx (Debian's nginx-light: one process, sendfile, tcp_nopush, no access
# log), each pinned to core 0, and drives both with wrk (16 connections, 10 s,
# random 4 KiB-aligned "Range: bytes=a-b" requests) at 1 MiB and 16 KiB
# ranges. Before that, three ranges from each server are compared with dd;
# after it, hls_serve's peak RSS is read around a GET of a 4 GiB sparse file.
#
# Prints a row per size and server, the ratios per size against their goals,
# the RSS growth, and last "verdict: PASS" or "verdict: FAIL: ..." (exit 0 or
# 1). Exits 2 when nginx or wrk is missing (apt-get install nginx-light wrk).
set -euo pipefail

BUILD_DIR=${1:-build}
HLS_SERVE="$BUILD_DIR/tools/hls_serve/hls_serve"
DURATION=${BENCH_DURATION:-10s}
CONNECTIONS=16
THROUGHPUT_GOAL=0.80
P99_GOAL=2.00
RSS_GOAL_MIB=32

NGINX=$(command -v nginx || true)
[ -n "$NGINX" ] || NGINX=$( [ -x /usr/sbin/nginx ] && echo /usr/sbin/nginx || true)
if [ -z "$NGINX" ] || ! command -v wrk >/dev/null; then
  echo "needs nginx and wrk: apt-get install nginx-light wrk" >&2
  exit 2
fi
if [ ! -x "$HLS_SERVE" ]; then
  echo "verdict: FAIL: no $HLS_SERVE (build it first)"
  exit 1
fi

CORES=$(nproc)
CLIENT_CORES="1-$((CORES - 1))"
[ "$CORES" -gt 1 ] || CLIENT_CORES=0
WRK_THREADS=$(( CORES > 4 ? 4 : (CORES > 1 ? CORES - 1 : 1) ))

WORK=$(mktemp -d /tmp/local_server_vs_nginx.XXXXXX)
HLS_PID=""
NGINX_PID=""
cleanup() {
  [ -z "$HLS_PID" ] || kill "$HLS_PID" 2>/dev/null || true
  [ -z "$NGINX_PID" ] || kill "$NGINX_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

MEDIA="$WORK/media"
mkdir -p "$MEDIA"
BIG_SIZE=$((256 * 1024 * 1024))
head -c "$BIG_SIZE" /dev/urandom > "$MEDIA/big.bin"
truncate -s 4G "$MEDIA/sparse.bin"
printf '#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nbig.bin\n#EXT-X-ENDLIST\n' > "$MEDIA/index.m3u8"
cat "$MEDIA/big.bin" > /dev/null   # into the page cache

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# nginx: one process in the foreground, everything it writes under $WORK.
NGINX_PORT=$(free_port)
mkdir -p "$WORK/nginx/tmp"
cat > "$WORK/nginx/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  tcp_nodelay on;
  keepalive_requests 1000000;
  keepalive_timeout 30s;
  default_type application/octet-stream;
  client_body_temp_path $WORK/nginx/tmp;
  server {
    listen 127.0.0.1:$NGINX_PORT;
    root $MEDIA;
  }
}
CONF
taskset -c 0 "$NGINX" -p "$WORK/nginx" -e "$WORK/nginx/error.log" -c "$WORK/nginx/nginx.conf" &
NGINX_PID=$!

taskset -c 0 "$HLS_SERVE" "$MEDIA/index.m3u8" > "$WORK/hls_serve.out" &
HLS_PID=$!

for _ in $(seq 100); do
  [ -s "$WORK/hls_serve.out" ] && curl -s -o /dev/null "http://127.0.0.1:$NGINX_PORT/index.m3u8" && break
  sleep 0.1
done
HLS_URL=$(head -n 1 "$WORK/hls_serve.out")
[ -n "$HLS_URL" ] || { echo "verdict: FAIL: hls_serve printed no URL"; exit 1; }
declare -A BASE=([hls_serve]="${HLS_URL%index.m3u8}" [nginx]="http://127.0.0.1:$NGINX_PORT/")

FAILURES=()

# Three ranges from each server, byte for byte against dd.
for server in hls_serve nginx; do
  for length in 1 65537 1048576; do
    start=$(( (RANDOM * 32768 + RANDOM) % (BIG_SIZE - length) ))
    end=$((start + length - 1))
    got=$(curl -s -H "Range: bytes=$start-$end" "${BASE[$server]}big.bin" | sha256sum | cut -d' ' -f1)
    want=$(dd if="$MEDIA/big.bin" iflag=skip_bytes,count_bytes skip="$start" count="$length" status=none | sha256sum | cut -d' ' -f1)
    if [ "$got" != "$want" ]; then FAILURES+=("$server range $start-$end differs from dd"); fi
  done
done

cat > "$WORK/range.lua" <<'LUA'
local size = tonumber(os.getenv("BENCH_FILE_SIZE"))
local length = tonumber(os.getenv("BENCH_RANGE_LENGTH"))
local blocks = math.floor((size - length) / 4096)
function init(args)
  math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)") or "0", 16) % 100000)
end
function request()
  local first = math.random(0, blocks) * 4096
  return wrk.format("GET", nil, { ["Range"] = "bytes=" .. first .. "-" .. (first + length - 1) })
end
LUA

# milliseconds from wrk's "1.23ms" / "456.00us" / "1.02s"
to_ms() {
  awk -v v="$1" 'BEGIN {
    n = v + 0
    if (v ~ /us$/) n = n / 1000; else if (v ~ /ms$/) n = n; else if (v ~ /m$/) n = n * 60000; else if (v ~ /s$/) n = n * 1000
    printf "%.3f", n }'
}

declare -A RPS P99
run_wrk() {  # server label length
  local server=$1 label=$2 length=$3 out="$WORK/wrk_$1_$2.txt"
  BENCH_FILE_SIZE=$BIG_SIZE BENCH_RANGE_LENGTH=$length taskset -c "$CLIENT_CORES" \
    wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d2s -s "$WORK/range.lua" "${BASE[$server]}big.bin" > /dev/null
  BENCH_FILE_SIZE=$BIG_SIZE BENCH_RANGE_LENGTH=$length taskset -c "$CLIENT_CORES" \
    wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$WORK/range.lua" "${BASE[$server]}big.bin" > "$out"
  local rps p50 p99 socket_errors non2xx errors mibs
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$out")
  p50=$(to_ms "$(awk '$1 == "50%" {print $2}' "$out")")
  p99=$(to_ms "$(awk '$1 == "99%" {print $2}' "$out")")
  socket_errors=$(awk -F'[ ,]+' '/Socket errors:/ {print $4 + $6 + $8 + $10}' "$out")
  non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $5}' "$out")
  errors=$(( ${socket_errors:-0} + ${non2xx:-0} ))
  mibs=$(awk -v r="$rps" -v l="$length" 'BEGIN {printf "%.1f", r * l / 1048576}')
  printf '%-8s %-10s %12s %10s %9s %9s %7s\n' "$label" "$server" "$rps" "$mibs" "$p50" "$p99" "$errors"
  RPS[$server,$label]=$rps
  P99[$server,$label]=$p99
  [ "$errors" -eq 0 ] || FAILURES+=("$server $label: $errors errors")
}

printf '%-8s %-10s %12s %10s %9s %9s %7s\n' size server requests/s MiB/s "p50 ms" "p99 ms" errors
RATIOS=()
for size in "1MiB:1048576" "16KiB:16384"; do
  label=${size%%:*}
  length=${size##*:}
  run_wrk nginx "$label" "$length"
  run_wrk hls_serve "$label" "$length"
  ratio=$(awk -v a="${RPS[hls_serve,$label]}" -v b="${RPS[nginx,$label]}" 'BEGIN {printf "%.2f", a / b}')
  p99ratio=$(awk -v a="${P99[hls_serve,$label]}" -v b="${P99[nginx,$label]}" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')
  RATIOS+=("$label: throughput ${ratio}× (goal ≥ $THROUGHPUT_GOAL), p99 ${p99ratio}× (goal ≤ $P99_GOAL)")
  awk -v r="$ratio" -v g="$THROUGHPUT_GOAL" 'BEGIN {exit !(r >= g)}' || FAILURES+=("$label throughput ${ratio}×")
  awk -v r="$p99ratio" -v g="$P99_GOAL" 'BEGIN {exit !(r <= g)}' || FAILURES+=("$label p99 ${p99ratio}×")
done
printf '%s\n' "${RATIOS[@]}"

hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$HLS_PID/status"; }
before=$(hwm_kib)
downloaded=$(curl -s -o /dev/null -w '%{size_download}' "${BASE[hls_serve]}sparse.bin")
after=$(hwm_kib)
growth=$(awk -v a="$after" -v b="$before" 'BEGIN {printf "%.1f", (a - b) / 1024}')
echo "peak RSS growth over a 4 GiB sparse GET: $growth MiB (goal ≤ $RSS_GOAL_MIB MiB)"
[ "$downloaded" = "$((4 * 1024 * 1024 * 1024))" ] || FAILURES+=("sparse GET gave $downloaded bytes")
awk -v g="$growth" -v l="$RSS_GOAL_MIB" 'BEGIN {exit !(g <= l)}' || FAILURES+=("RSS growth $growth MiB")

if [ ${#FAILURES[@]} -eq 0 ]; then
  echo "verdict: PASS"
  exit 0
fi
(IFS=';'; echo "verdict: FAIL: ${FAILURES[*]}")
exit 1
