#pragma once
// How long a test waits for something that must come before it calls it a
// hang. Only a hang reaches it: a machine several times slower than a
// developer's, or one running the sanitizers, still stays far below, so no
// test's outcome depends on how fast the machine is.
constexpr int HANG_LIMIT_MS = 120000;
