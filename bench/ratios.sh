#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs ldfrexp_ratios in several processes and sums them up:
#   bench/ratios.sh TIMES ROUNDS PROGRAM... [-- PREFIX...]
# Each PROGRAM (e.g. ldfrexp_ratios and its padded layouts,
# ldfrexp_ratios_pad<N>) is run TIMES times with ROUNDS rounds, the
# programs taking turns, each run behind PREFIX if given (e.g. taskset -c
# 12,13, or cmake/wine-run.sh PREFIX TRIPLE).  Prints, for each pair of
# calls, the min / median / max over the processes of each one's median
# ratio, and the median time per call of the first call of the pair.
set -eu
times=$1
rounds=$2
shift 2
programs=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  programs="$programs $1"
  shift
done
[ $# -gt 0 ] && shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ $i -lt "$times" ]; do
  for p in $programs; do
    "$@" "$p" "$rounds" | tr -d '\r' | grep -E '^(ratio|ns) ' >>"$out"
  done
  i=$((i + 1))
done
echo "| pair | ns per call (median) | ratio min | median | max | processes |"
echo "|---|---|---|---|---|---|"
awk '$1 == "ratio" && !seen[$2]++ { print $2 }' "$out" | while read -r name; do
  ns=$(awk -v n="$name" '$1 == "ns" && $2 == n { print $3 }' "$out" | sort -g |
       awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  awk -v n="$name" '$1 == "ratio" && $2 == n { print $3 }' "$out" | sort -g |
    awk -v n="$name" -v ns="$ns" '{ v[NR] = $1 }
      END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "| %s | %.2f | %.3f | %.3f | %.3f | %d |\n", n, ns, v[1], m, v[NR], NR }'
done
