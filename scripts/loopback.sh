#!/usr/bin/env bash
# Plays for real money on this machine: starts the loopback casino server,
# user processes and chat server of tests/peers and the cashier server and
# cashier process beside them (listening on 127.0.0.1 only, with the test
# certificates of libs/common/tests/data/tls, over one database), opens a
# player's account in their database when it is not there yet, and starts
# the casino against them, trusting the test authority. When the casino
# ends, the servers it started end too; a second run while the first one's
# servers are up says so and starts nothing. Needs the test build of
# `bash scripts/test.sh` (build/).
#
# Environment (all optional):
#   CASINO_ACCOUNT       name:password of the account (default ann:s3cret-Pw)
#   CASINO_BUILD         the build folder (default build/)
#   CASINO_PEERS_FOLDER  the servers' database folder (default a folder under
#                        ${XDG_STATE_HOME:-~/.local/state}/casino-loopback)
#   CASINO_PEERS_IDLE    seconds the servers wait for a client before they end
#                        (default 600)
#   CASINO_TABLES        0: no table processes (the tables show in the join
#                        tables, but no round is dealt); default 1: every
#                        table opened runs in a table process that deals its
#                        rounds for real money
#   CASINO_FOLDER        a ready working folder for the casino, used as it
#                        stands (default the player's own,
#                        ${XDG_DATA_HOME:-~/.local/share}/casino, made from the
#                        staged folder on the first start)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CASINO_BUILD:-$root/build}
account=${CASINO_ACCOUNT:-ann:s3cret-Pw}
peers_folder=${CASINO_PEERS_FOLDER:-${XDG_STATE_HOME:-$HOME/.local/state}/casino-loopback}
idle=${CASINO_PEERS_IDLE:-600}
folder=${CASINO_FOLDER:-}
tables=${CASINO_TABLES:-1}
tls=$root/libs/common/tests/data/tls

for program in "$build/peers/casino_peers" "$build/peers/cashier_peers" "$build/stage/casino"; do
    if [ ! -x "$program" ]; then
        echo "loopback: $program is missing; build the tests first (bash scripts/test.sh)" >&2
        exit 1
    fi
done
mkdir -p "$peers_folder"

# One set of servers a database: the lock is held while this script or a
# server it started runs.
exec 9>> "$peers_folder/loopback.lock"
if ! flock -n 9; then
    echo "loopback: the loopback casino of $peers_folder is running already; end it first" >&2
    exit 1
fi

# The table processes check the tickets of the user processes with a key
# they share, made once for the folder.
table_options=()
if [ "$tables" = 1 ]; then
    if [ ! -s "$peers_folder/ticket.key" ]; then
        (umask 077; od -An -tx1 -N32 /dev/urandom | tr -d ' \n' > "$peers_folder/ticket.key")
    fi
    table_options=(--tables="$build/peers" --data="$build/stage" --ticket-key="$peers_folder/ticket.key"
                   --trust="$tls/ca.pem")
fi

# The servers print their ports on their first line (their own logs go to
# peers.log and cashier.log in their folder): the casino server, user
# process, chat server and second user process; the cashier server and
# cashier process.
casino_ports=$(mktemp)
cashier_ports=$(mktemp)
servers=()
finish() {
    # Each server runs in a process group of its own with the table
    # processes it starts: the group ends.
    for pid in "${servers[@]}"; do
        kill -TERM -- "-$pid" 2> /dev/null || true
    done
    for pid in "${servers[@]}"; do
        wait "$pid" 2> /dev/null || true
    done
    rm -f "$casino_ports" "$cashier_ports"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

# Starts a server program with its words and waits for its ports line.
start_server() {
    local ports=$1 log=$2 what=$3
    shift 3
    setsid "$@" > "$ports" 2>> "$peers_folder/$log" &
    servers+=($!)
    for _ in $(seq 1 300); do
        [ -s "$ports" ] && return 0
        kill -0 "${servers[-1]}" 2> /dev/null || { echo "loopback: the $what did not start (see $peers_folder/$log)" >&2; exit 1; }
        sleep 0.1
    done
    echo "loopback: the $what printed no ports" >&2
    exit 1
}

start_server "$casino_ports" peers.log "casino servers" \
    "$build/peers/casino_peers" "${table_options[@]}" "$tls/server.pem" "$tls/server.key" "$peers_folder" "$idle" 0 0 "$account"
read -r casino_port _ chat_port _ < "$casino_ports" || true
if [ -z "${chat_port:-}" ]; then
    echo "loopback: the servers printed no ports" >&2
    exit 1
fi
start_server "$cashier_ports" cashier.log "cashier servers" \
    "$build/peers/cashier_peers" "$tls/server.pem" "$tls/server.key" "$peers_folder" "$idle"
read -r cashier_port _ < "$cashier_ports" || true
if [ -z "${cashier_port:-}" ]; then
    echo "loopback: the cashier servers printed no ports" >&2
    exit 1
fi
echo "loopback: casino server 127.0.0.1:$casino_port, chat 127.0.0.1:$chat_port, cashier 127.0.0.1:$cashier_port; log in as ${account%%:*}"

if [ -n "$folder" ]; then
    export CASINO_WORKDIR=$folder
fi
# The casino runs in the foreground (not in place of this script), so that
# its servers end with it; its status is the script's.
status=0
SSL_CERT_FILE="$tls/ca.pem" "$build/stage/casino" 127.0.0.1 "$casino_port" 127.0.0.1 "$chat_port" 127.0.0.1 "$cashier_port" 9>&- || status=$?
exit "$status"
