#!/usr/bin/env bash
# Plays for real money on this machine: starts the loopback casino server,
# user processes and chat server of tests/peers (listening on 127.0.0.1 only,
# with the test certificates of libs/common/tests/data/tls), opens a player's
# account in their database when it is not there yet, and starts the casino
# against them, trusting the test authority. Needs the test build of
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

for program in "$build/peers/casino_peers" "$build/stage/casino"; do
    if [ ! -x "$program" ]; then
        echo "loopback: $program is missing; build the tests first (bash scripts/test.sh)" >&2
        exit 1
    fi
done
mkdir -p "$peers_folder"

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

# The servers print their ports (their own log goes to peers.log in their
# folder) (casino server, user process,
# chat server, second user process) on their first line.
ports_file=$(mktemp)
trap 'rm -f "$ports_file"' EXIT
"$build/peers/casino_peers" "${table_options[@]}" "$tls/server.pem" "$tls/server.key" "$peers_folder" "$idle" 0 0 "$account" \
    > "$ports_file" 2>> "$peers_folder/peers.log" &
for _ in $(seq 1 300); do
    [ -s "$ports_file" ] && break
    kill -0 $! 2> /dev/null || { echo "loopback: the servers did not start" >&2; exit 1; }
    sleep 0.1
done
read -r casino_port _ chat_port _ < "$ports_file" || true
if [ -z "${chat_port:-}" ]; then
    echo "loopback: the servers printed no ports" >&2
    exit 1
fi
echo "loopback: casino server 127.0.0.1:$casino_port, chat 127.0.0.1:$chat_port; log in as ${account%%:*}"

if [ -n "$folder" ]; then
    export CASINO_WORKDIR=$folder
fi
SSL_CERT_FILE="$tls/ca.pem" exec "$build/stage/casino" 127.0.0.1 "$casino_port" 127.0.0.1 "$chat_port" 127.0.0.1 1
