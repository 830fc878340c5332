#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine (as root, or through sudo):
#   bash tools/setup.sh run    install what is missing, build, start the program on the sample data
#   bash tools/setup.sh test   install what is missing, build, run every test
#   bash tools/setup.sh sanitize   the same in a second tree built with AddressSanitizer and
#                              UndefinedBehaviorSanitizer (build-asan/)
set -euo pipefail
mode=${1:-run}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VENDARO_BUILD:-$here/build}
extra=()
if [ "$mode" = sanitize ]; then
  build=${VENDARO_BUILD_ASAN:-$here/build-asan}
  extra=(-DVENDARO_SANITIZE=ON -DVENDARO_BENCH=OFF)
fi

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-declarative-dev qt6-pdf-dev
          libsqlite3-dev libsodium-dev libgtest-dev libbenchmark-dev
          libreoffice-calc libreoffice-dev fonts-dejavu-core fonts-liberation2
          xvfb xauth cups printer-driver-cups-pdf locales sqlite3 poppler-utils
          qt6-translations-l10n
          # what the program's buttons start, and the checks of the install tree and package
          libreoffice-l10n-ru xdg-utils sqlitebrowser desktop-file-utils lintian dpkg-dev appstream
          # the saved workbooks are read back apart from the office
          python3-xlrd
          # the configurator page is tested in a real browser
          chromium)

sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_ env DEBIAN_FRONTEND=noninteractive apt-get update -qq --error-on=any -o Acquire::Retries=3
  sudo_ env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends -o Acquire::Retries=3 "${missing[@]}"
fi

# The tests pin a Russian locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  sudo_ sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | sudo_ tee -a /etc/locale.gen >/dev/null
  sudo_ locale-gen >/dev/null
fi

werror=OFF
[ "$mode" != run ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DVENDARO_WERROR=$werror "${extra[@]}"
cmake --build "$build"

# The machine's default printer, which neither the set-up nor the tests may change.
system_printer() { LC_ALL=C lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' || true; }
# The tests print to a cups-pdf queue "PDF" of their own (named to them through LPDEST); the
# set-up only makes the queue.
run_tests() {
  local before status=0
  # Read while the scheduler runs: a stopped one says there is no default, and its start
  # brings back the one it had.
  sudo_ bash "$here/tools/ci-cups-setup.sh" scheduler
  before=$(system_printer)
  sudo_ bash "$here/tools/ci-cups-setup.sh"
  cd "$build"
  ctest --output-on-failure -j "$(nproc)" "$@" ${CTEST_ARGS:-} || status=$?
  if [ "$(system_printer)" != "$before" ]; then
    echo "the default printer changed from '${before}' to '$(system_printer)'" >&2
    status=1
  fi
  return "$status"
}

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a "$build/vendaro"
    fi
    exec "$build/vendaro"
    ;;
  test)
    # The benchmarks are run by hand, but they must keep building.
    cmake --build "$build" --target bench
    run_tests
    ;;
  sanitize)
    # Any report fails its test: leaks, memory errors and undefined behaviour alike.
    export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$here/tools/lsan.supp:print_suppressions=0
    run_tests --timeout 600
    ;;
  *)
    echo "usage: $0 run|test|sanitize" >&2
    exit 2
    ;;
esac
