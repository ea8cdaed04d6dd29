# Shared helpers for the end-to-end tests that look at a program's processes.

# family_rss_kib PID: the resident memory of the process and of every process it started, in
# KiB.
family_rss_kib() {
  local total=0 pid rss
  for pid in "$1" $(pgrep -P "$1" || true); do
    rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
    total=$((total + ${rss:-0}))
  done
  echo "$total"
}
