// Every file dialog the window opens builds its tool buttons and file icons
// from the style's standard icons, and the Fusion style decodes their PNG
// images anew each time: a fifth of the processor time of the file commands'
// test, which opens one dialog after another. The window's tests keep the
// icons of the first dialog for the later ones; the style's drawing and
// metrics are unchanged.
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

#include <gtest/gtest.h>

namespace {

class CIconCacheStyle : public QProxyStyle
{
public:
    explicit CIconCacheStyle(const QString& sKey)
        : QProxyStyle(sKey)
    {}

    QIcon standardIcon(StandardPixmap sp, const QStyleOption* pOpt, const QWidget* pWidget) const override
    {
        // Without an option the icon depends only on the application's
        // layout direction.
        if (pOpt)
            return QProxyStyle::standardIcon(sp, pOpt, pWidget);
        const int nKey = int(sp) * 2 + (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 1 : 0);
        auto it = m_icons.constFind(nKey);
        if (it == m_icons.constEnd())
            it = m_icons.insert(nKey, QProxyStyle::standardIcon(sp, pOpt, pWidget));
        return *it;
    }

private:
    mutable QHash<int, QIcon> m_icons;
};

class CIconCacheEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { QApplication::setStyle(new CIconCacheStyle(QApplication::style()->objectName())); }
};

const auto* g_pIconCache = ::testing::AddGlobalTestEnvironment(new CIconCacheEnvironment);

} // namespace
