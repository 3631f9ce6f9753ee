# Sourced by scripts/sanitize.sh and scripts/walk.sh: the sanitizers' run-time
# options for the build in build-san, with $root the repository's folder.
# Leaks are checked at every exit; Qt's and the system's own leaks are listed
# in tests/lsan.supp, which needs whole allocation stacks (the system
# libraries have no frame pointers). Death tests end in a fork that may leak.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
