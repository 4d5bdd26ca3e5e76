#!/usr/bin/env bash
# Builds every test (the window's headless tests included, when the window is
# there) with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan
# (scripts/sanitizer-build.sh) and runs them all through CTest. Any sanitizer
# report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan

# halt_on_error/abort: the first report ends the test process, so CTest sees
# a failure. Leaks are checked at exit; only system-library caches are waived.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-system.supp:print_suppressions=0"
# Qt's plain Unix event loop instead of GLib's, so no leak in an event handler
# hides under a GLib frame; no display needed.
export QT_NO_GLIB=1
export QT_QPA_PLATFORM=offscreen

scripts/sanitizer-build.sh
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
