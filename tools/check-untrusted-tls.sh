#!/usr/bin/env bash
# Checks that the transfer refuses a TLS server whose certificate is self-signed and names another
# host: starts such a server (openssl s_server) on a free loopback port and runs the one test that
# posts to it. Needs the x64 build and openssl.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 1 \
  -subj "/CN=somebody-else.example" >/dev/null 2>&1
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
openssl s_server -quiet -accept "127.0.0.1:$port" -cert "$work/cert.pem" -key "$work/key.pem" -www \
  >"$work/server.log" 2>&1 &
server_pid=$!
sleep 1

QUENX_UNTRUSTED_HTTPS_URL="https://127.0.0.1:$port/api/v3/adSetting" \
  "$root/tools/wine-run.sh" "$root/build/x64/wineprefix" "$root/build/x64/bin/test_online.exe" \
  --gtest_brief=1 --gtest_filter='CloudTransfer.UntrustedCertificateGivesNoReply'
