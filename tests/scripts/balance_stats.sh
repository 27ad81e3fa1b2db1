#!/usr/bin/env bash
# The balancing tools' statistics (tools/balance_stats.py) against figures worked out by hand.
set -u
python3 "$2/tests/tools/test_balance_stats.py" -q || { echo "FAIL: tools/balance_stats.py"; exit 1; }
