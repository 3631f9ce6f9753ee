// Shared by the build-time picture generators of this folder.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

// Draws a picture of nW x nH pixels at nOver times that size and scales it
// down for smooth edges (nOver 1 draws it as it is), then saves it as a PNG.
// draw receives the painter and the width and height it draws on.
inline bool renderPicture(const QString& sFile, int nW, int nH, int nOver,
                          const std::function<void(QPainter&, int, int)>& draw)
{
    QImage img(nOver * nW, nOver * nH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p, img.width(), img.height());
    }
    if (nOver == 1)
        return img.save(sFile);
    return img.scaled(nW, nH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(sFile);
}
