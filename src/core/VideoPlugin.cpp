/*
 * Each factory looks up its entry point by name and casts it unchecked, so the header's function
 * types must match the plugin's; a failed lookup gives null.
 */
#include "VideoPlugin.h"

#include "PluginLib.h"

namespace {

PluginFunction resolve(const char* szName, QString& sErr)
{
    return resolvePluginFunction(QStringLiteral(SV_VIDEO_PLUGIN_FILE), szName, sErr);
}

} // namespace

QWidget* newVideoWidget(QWidget* pParent, QString& sErr)
{
    const auto fn = reinterpret_cast<VideoNewWidgetFn>(resolve("svNewVideoWidget", sErr));
    return fn ? fn(pParent) : nullptr;
}

CVideoPlayer* newVideoPlayer(QWidget* pVideoWidget, QString& sErr)
{
    const auto fn = reinterpret_cast<VideoNewPlayerFn>(resolve("svNewVideoPlayer", sErr));
    return fn ? fn(pVideoWidget) : nullptr;
}
