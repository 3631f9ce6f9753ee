// The binding calls every entry of the score library through the very type
// the library defines it with; a call through any other function type is
// undefined behaviour, even where the platform's ABI forgives it.

#include "TonarisPlon.h"

#include "TnExports.h" // our score library's own definitions

#include <gtest/gtest.h>

#include <type_traits>

TEST(TonarisEntries, TheBindingCallsEachEntryThroughTheLibrarysOwnType)
{
    static_assert(std::is_same_v<Tonaris::Entry<0>::Type, decltype(C00)>);
    static_assert(std::is_same_v<Tonaris::Entry<32>::Type, decltype(C32)>);
    static_assert(std::is_same_v<Tonaris::Entry<38>::Type, decltype(C38)>);
    static_assert(std::is_same_v<Tonaris::Entry<42>::Type, decltype(C42)>);
    static_assert(std::is_same_v<Tonaris::Entry<78>::Type, decltype(C78)>);
    static_assert(std::is_same_v<Tonaris::Entry<79>::Type, decltype(C79)>);
    static_assert(std::is_same_v<Tonaris::Entry<92>::Type, decltype(C92)>);
    static_assert(std::is_same_v<Tonaris::Entry<105>::Type, decltype(C105)>);
    static_assert(std::is_same_v<Tonaris::Entry<106>::Type, decltype(C106)>);
    static_assert(std::is_same_v<Tonaris::Entry<112>::Type, decltype(C112)>);
    static_assert(std::is_same_v<Tonaris::Entry<135>::Type, decltype(C135)>);
    static_assert(std::is_same_v<Tonaris::Entry<146>::Type, decltype(C146)>);
    static_assert(std::is_same_v<Tonaris::Entry<182>::Type, decltype(C182)>);
    static_assert(std::is_same_v<Tonaris::Entry<183>::Type, decltype(C183)>);
    SUCCEED();
}
