#pragma once
// A surface's pixels as a Qt image: the same memory, no copy, its device
// pixel ratio the surface's scale, so that a painter on it works in logical
// pixels. Null while the surface is uniform. Qt backend only.
#include <QImage>

#include "Surface.h"

inline QImage ImageOf(TSurface& Surface)
{
    if (!Surface.HasPixels())
        return QImage();
    QImage Image(reinterpret_cast<uchar*>(Surface.Bits()), Surface.DeviceWidth(), Surface.DeviceHeight(),
                 static_cast<qsizetype>(Surface.DeviceWidth()) * 4, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(Surface.Scale());
    return Image;
}

// Read-only: the image refers to the pixels without being able to write them.
inline const QImage ImageOf(const TSurface& Surface)
{
    if (!Surface.HasPixels())
        return QImage();
    QImage Image(reinterpret_cast<const uchar*>(Surface.Bits()), Surface.DeviceWidth(), Surface.DeviceHeight(),
                 static_cast<qsizetype>(Surface.DeviceWidth()) * 4, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(Surface.Scale());
    return Image;
}

// The pixels to put on the screen: an opaque surface as an image without an
// alpha channel, which Qt copies rather than blends. Drawing on it goes through
// ImageOf, where the alpha channel keeps text rendered as on any surface.
inline const QImage ImageToShow(const TSurface& Surface)
{
    const QImage Image = ImageOf(Surface);
    if (Image.isNull() || !Surface.IsOpaque())
        return Image;
    // Same memory, read as 0xFFRRGGBB: an opaque premultiplied pixel is one already.
    QImage Opaque(Image.constBits(), Image.width(), Image.height(), Image.bytesPerLine(), QImage::Format_RGB32);
    Opaque.setDevicePixelRatio(Image.devicePixelRatio());
    return Opaque;
}
