#include "LazyIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace {

// Everything goes to the QIcon made from the file on first use. Without
// Qt::AA_UseHighDpiPixmaps, QIcon asks its engine for the size it was asked
// for, so handing the same size to the inner QIcon gives the same pixmaps.
class CLazyIconEngine : public QIconEngine
{
public:
    explicit CLazyIconEngine(const QString& sFile) : m_sFile(sFile) {}

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rect is already the actual size, aligned; centring it again keeps it.
        icon().paint(pPainter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& sFile, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(sFile, size, mode, state);
    }
    QString key() const override { return QStringLiteral("CLazyIconEngine"); }
    QIconEngine* clone() const override
    {
        CLazyIconEngine* pCopy = new CLazyIconEngine(m_sFile);
        pCopy->m_icon = m_icon;
        pCopy->m_bLoaded = m_bLoaded;
        return pCopy;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() const override { return icon().name(); }

private:
    QIcon& icon() const
    {
        if (!m_bLoaded) {
            m_icon = QIcon(m_sFile);
            m_bLoaded = true;
        }
        return m_icon;
    }

    const QString m_sFile;
    mutable QIcon m_icon;
    mutable bool m_bLoaded = false;
};

} // namespace

QIcon lazyIcon(const QString& sFile)
{
    return QIcon(new CLazyIconEngine(sFile));
}
