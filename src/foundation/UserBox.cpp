/*
 * Hands a message to the installed handler or, without one, prints it to stderr; the pointer is
 * loaded once per call, so the handler tested is the one called.
 */
#include "UserBox.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<UserBoxFn> g_boxHandler{nullptr};
} // namespace

bool showUserBox(EUserBox eKind, QWidget* pParent, const QString& sTitle, const QString& sText)
{
    if (const UserBoxFn fn = g_boxHandler.load()) {
        fn(eKind, pParent, sTitle, sText);
        return true;
    }
    std::fprintf(stderr, "%s: %s\n", sTitle.toLocal8Bit().constData(), sText.toLocal8Bit().constData());
    std::fflush(stderr);
    return false;
}

void setUserBoxHandler(UserBoxFn fn)
{
    g_boxHandler.store(fn);
}
