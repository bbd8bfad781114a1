#!/usr/bin/env bash
# Installs the Debian packages drovane builds and tests with. Idempotent and
# quick when everything is already there.
set -euo pipefail
packages=(build-essential cmake ninja-build clang libclang-rt-14-dev nlohmann-json3-dev libutf8proc-dev
          libgtest-dev libgmock-dev libbenchmark-dev python3 valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
