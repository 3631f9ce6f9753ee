#pragma once
// Death tests of the guards (ERR). A death test forks the whole test
// process, and the child's ordinary exit after ERR runs every static
// destructor and frees the heap: each page it touches is then copied from
// the parent, about 60 ms of processor time per assertion on our machines.
// So the child ends at once when exit is called, with the status exit was
// given, after ERR has written and flushed its message: what the assertion
// checks (a death with the guard's message) is unchanged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdlib.h>

// Called in the death test's child before the statement: the handler
// registered last runs first when exit is called (on_exit: glibc's
// handler that is told the status).
inline void endAtTheNextExit()
{
    on_exit([](int nStatus, void*) { std::_Exit(nStatus); }, nullptr);
}

#define EXPECT_ERR_DEATH(statement, regex)                                                                             \
    EXPECT_DEATH(                                                                                                      \
        {                                                                                                              \
            endAtTheNextExit();                                                                                        \
            statement;                                                                                                 \
        },                                                                                                             \
        regex)

// The same for an assertion that names the exit status it expects.
#define EXPECT_ERR_EXIT(statement, predicate, regex)                                                                   \
    EXPECT_EXIT(                                                                                                       \
        {                                                                                                              \
            endAtTheNextExit();                                                                                        \
            statement;                                                                                                 \
        },                                                                                                             \
        predicate, regex)
