#include "FluidLog.h"

#include "FluidApi.h"

#include <QDebug>

#include <mutex>
#include <string>

namespace {

// The last error FluidSynth logged on this thread: its messages explain the
// failures that its calls only report as a null result.
thread_local std::string t_sFluidError;

void fluidLogError(int, const char* szMsg, void*)
{
    t_sFluidError = szMsg ? szMsg : "";
}

void fluidLogWarning(int, const char* szMsg, void*)
{
    qDebug("fluidsynth: %s", szMsg ? szMsg : "");
}

void fluidLogDrop(int, const char*, void*)
{}

} // namespace

void installFluidLog()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        fluid().fluid_set_log_function(FLUID_PANIC, fluidLogError, nullptr);
        fluid().fluid_set_log_function(FLUID_ERR, fluidLogError, nullptr);
        fluid().fluid_set_log_function(FLUID_WARN, fluidLogWarning, nullptr);
        fluid().fluid_set_log_function(FLUID_INFO, fluidLogDrop, nullptr);
        fluid().fluid_set_log_function(FLUID_DBG, fluidLogDrop, nullptr);
    });
}

QString takeFluidError()
{
    QString s = QString::fromStdString(t_sFluidError).trimmed();
    t_sFluidError.clear();
    return s;
}
