# Writes the figures scripts/bench.sh collected ("SIZE NAME VALUE UNIT" lines) as Markdown: one
# table of the figures by database size, one of those measured once (PostgreSQL, across the
# relay, the ten-year database), each with its goal. Variables: order (the sizes), started,
# cores, loadBefore, loadAfter, run (the command).
BEGIN {
  goal["window_lookup_p99_ms"] = "< 1"
  goal["new_call_window_p99_ms"] = "< 2"
  goal["typeahead_window_p99_ms"] = "< 1"
  goal["street_leave_p99_ms"] = "< 1"
  goal["start_to_login_ms"] = "< 150"
  goal["ok_to_welcome_ms"] = "< 120"
  goal["welcome_to_ready_ms"] = "< 30"
  goal["stats_month_worst_ms"] = "< 100"
  goal["stats_year_worst_ms"] = "< 500"
  goal["stats_ratio_worst"] = "< 1.5"
  goal["stats_window_worst_ms"] = "< 200 at 1M"
  goal["customer_list_ms"] = "< 100"
  goal["customer_list_window_ms"] = "< 100 at 1M"
  goal["heavy_caller_ratio"] = "< 1.2"
  goal["demo_s"] = "< 15 at 1M"
  goal["pg_lookup_p99_ms"] = "< 2"
  goal["pg_lookup_ratio_p99"] = "< 3"
  goal["ring_to_boxes_p99_ms"] = "< 50"
  goal["huge_new_call_p99_ms"] = "< 2"
  goal["huge_stats_year_window_ms"] = "< 300"
  goal["huge_stats_all_window_ms"] = "< 1000"
  goal["huge_customer_list_window_ms"] = "< 1000"
}
{
  value[$1, $2] = $3; unit[$2] = $4
  if ($1 == "pg" || $1 == "huge") { if (!($2 in once)) { once[$2] = 1; onceNames[++m] = $2; onceSize[$2] = $1 } }
  else if (!($2 in seen)) { seen[$2] = 1; names[++n] = $2 }
}
function shown(v, u) { return u == "x" ? sprintf("%.2f", v) : (v >= 100 ? sprintf("%.0f", v) : sprintf("%.3g", v)) }
function goalOf(name) {
  if (name in goal) return goal[name]
  if (name ~ /^remote_new_call_p99_/) return "one round trip + 3"
  if (name ~ /^remote_new_call_over_rtt_p99_/) return "< 3"
  if (name ~ /^remote_order_[0-9]/) return "two round trips + 5"
  if (name ~ /^remote_order_over_rtt_/) return "< 5"
  if (name ~ /^remote_key_wait_max_/) return "< 17"
  if (name ~ /^remote_start_to_ready_20ms/) return "< 1500"
  if (name ~ /^remote_radio_turns_/) return "<= 1 a refresh"
  return ""
}
END {
  k = split(order, size, " ")
  printf "# Figures of the benchmarks\n\n"
  printf "Written by `%s` (started %s) on a machine of %d cores, load average %s before and %s after;\n", run, started, cores, loadBefore, loadAfter
  printf "never edited by hand. A figure ending in `_cpu_ms` is the processor time of the one before it,\n"
  printf "which a busy machine disturbs far less than the wall clock. Compare runs made back to back.\n\n"
  printf "| figure |"
  for (i = 1; i <= k; i++) printf " %s |", size[i]
  printf " goal |\n|---|"
  for (i = 1; i <= k; i++) printf "---|"
  printf "---|\n"
  for (j = 1; j <= n; j++) {
    name = names[j]
    printf "| `%s` (%s) |", name, unit[name]
    for (i = 1; i <= k; i++) printf " %s |", ((size[i], name) in value) ? shown(value[size[i], name], unit[name]) : "-"
    printf " %s |\n", goalOf(name)
  }
  if (m > 0) {
    printf "\nMeasured once: on PostgreSQL (`pg`, holding the largest size's company, also across the delay\n"
    printf "relay) and on the ten-year database (`huge`, `BENCH_HUGE=1`).\n\n"
    printf "| figure | where | value | goal |\n|---|---|---|---|\n"
    for (j = 1; j <= m; j++) {
      name = onceNames[j]
      printf "| `%s` (%s) | %s | %s | %s |\n", name, unit[name], onceSize[name], shown(value[onceSize[name], name], unit[name]), goalOf(name)
    }
  }
}
