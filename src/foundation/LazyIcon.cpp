#include "LazyIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Everything goes to the QIcon made from the files on first use. Without
// Qt::AA_UseHighDpiPixmaps, QIcon asks its engine for the size it was asked
// for, so handing the same size to the inner QIcon gives the same pixmaps.
class CLazyIconEngine : public QIconEngine
{
public:
    // sOn may be empty: one picture for both states.
    CLazyIconEngine(const QString& sFile, const QString& sOn)
        : m_sFile(sFile)
        , m_sOn(sOn)
    {}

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
        CLazyIconEngine* pCopy = new CLazyIconEngine(m_sFile, m_sOn);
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
            if (!m_sOn.isEmpty())
                m_icon.addFile(m_sOn, QSize(), QIcon::Normal, QIcon::On);
            m_bLoaded = true;
        }
        return m_icon;
    }

    const QString m_sFile;
    const QString m_sOn;
    mutable QIcon m_icon;
    mutable bool m_bLoaded = false;
};

// One QIcon per file, made when its size is first needed. The files all
// stand for Normal and Off, so a QIcon holding all of them picks the same
// file for every mode and state: the one that bestSizeMatch below gives. A
// QIcon of that one file then scales it and makes the other modes' pictures
// exactly as the QIcon of all files would.
class CLazySizedIconEngine : public QIconEngine
{
public:
    explicit CLazySizedIconEngine(const QVector<QPair<QString, QSize>>& vFiles)
    {
        for (const QPair<QString, QSize>& f : vFiles)
            m_vEntries.push_back({f.first, f.second, QIcon(), false});
    }

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (QIcon* pIcon = iconFor(rect.size()))
            pIcon->paint(pPainter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_bFull)
            return m_full.actualSize(size, mode, state);
        // The size is known without reading the file.
        const int n = choose(size);
        if (n < 0)
            return QSize();
        QSize actual = m_vEntries[size_t(n)].size;
        if (!actual.isNull() && (actual.width() > size.width() || actual.height() > size.height()))
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QIcon* pIcon = iconFor(size);
        return pIcon ? pIcon->pixmap(size, mode, state) : QPixmap();
    }
    // Another picture joins the choice: from here on one QIcon of every file.
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        full().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& sFile, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        full().addFile(sFile, size, mode, state);
    }
    QString key() const override { return QStringLiteral("CLazySizedIconEngine"); }
    QIconEngine* clone() const override { return new CLazySizedIconEngine(*this); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        if (m_bFull)
            return m_full.availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const Entry& e : m_vEntries)
                if (!e.bMissing && !e.size.isEmpty())
                    sizes.push_back(e.size);
        return sizes;
    }

private:
    struct Entry
    {
        QString sFile;
        QSize size;
        QIcon icon;            // of this file alone, once read
        bool bMissing = false; // read and found unreadable: left out, as addFile leaves it out
    };

    CLazySizedIconEngine(const CLazySizedIconEngine&) = default;

    static int area(const QSize& s) { return s.width() * s.height(); }

    // QIcon's choice between two pictures for a size: the smaller of the two
    // that is still at least as large as the size, else the larger.
    int bestSizeMatch(const QSize& size, int a, int b) const
    {
        const int s = area(size);
        const int nA = area(m_vEntries[size_t(a)].size);
        const int nB = area(m_vEntries[size_t(b)].size);
        int res = std::max(nA, nB);
        if (res >= s) {
            res = std::min(nA, nB);
            if (res < s)
                res = std::max(nA, nB);
        }
        return res == nA ? a : b;
    }

    // The entry that QIcon would take for the size, in the order of adding;
    // -1 when none is left.
    int choose(const QSize& size) const
    {
        int n = -1;
        for (int i = 0; i < int(m_vEntries.size()); ++i) {
            if (m_vEntries[size_t(i)].bMissing)
                continue;
            n = n < 0 ? i : bestSizeMatch(size, i, n);
        }
        return n;
    }

    QIcon* iconFor(const QSize& size)
    {
        if (m_bFull)
            return &m_full;
        for (;;) {
            const int n = choose(size);
            if (n < 0)
                return nullptr;
            Entry& e = m_vEntries[size_t(n)];
            if (e.icon.isNull()) {
                e.icon.addFile(e.sFile, e.size, QIcon::Normal, QIcon::Off);
                if (e.icon.availableSizes().isEmpty()) {
                    e.bMissing = true; // unreadable: choose among the others
                    continue;
                }
            }
            return &e.icon;
        }
    }

    QIcon& full()
    {
        if (!m_bFull) {
            for (const Entry& e : m_vEntries)
                m_full.addFile(e.sFile, e.size, QIcon::Normal, QIcon::Off);
            m_bFull = true;
        }
        return m_full;
    }

    std::vector<Entry> m_vEntries;
    QIcon m_full;
    bool m_bFull = false;
};

} // namespace

QIcon lazyIcon(const QString& sFile)
{
    return QIcon(new CLazyIconEngine(sFile, QString()));
}

QIcon lazyIcon(const QString& sOff, const QString& sOn)
{
    return QIcon(new CLazyIconEngine(sOff, sOn));
}

QIcon lazyIcon(const QVector<QPair<QString, QSize>>& vFiles)
{
    return QIcon(new CLazySizedIconEngine(vFiles));
}
