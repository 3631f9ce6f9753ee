// The entry points of the video plugin (src/core/VideoPlugin.h), the only
// symbols it exports.

#include "QtVideoPlayer.h"
#include "VideoPlugin.h"

#include <QVideoWidget>

#include <type_traits>

#define SV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

SV_PLUGIN_EXPORT QWidget* svNewVideoWidget(QWidget* pParent)
{
    return new QVideoWidget(pParent);
}

SV_PLUGIN_EXPORT CVideoPlayer* svNewVideoPlayer(QWidget* pVideoWidget)
{
    return new CQtVideoPlayer(qobject_cast<QVideoWidget*>(pVideoWidget));
}

// The program calls them through these types.
static_assert(std::is_same_v<decltype(&svNewVideoWidget), VideoNewWidgetFn>);
static_assert(std::is_same_v<decltype(&svNewVideoPlayer), VideoNewPlayerFn>);
