// Pictures by resource number. The artwork table (":/art/resources.csv") maps each number to a
// file and a logical size; SVG files are rendered at the device pixel ratio asked for, so they
// stay sharp at 2x, and bitmaps are scaled smoothly. Rendered pictures are cached.
// UI thread only (RenderAhead's worker draws into an image of its own and touches nothing else).
#pragma once

#include "core/platform/ArtCatalogue.h"

#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

class ResourceImages {
public:
    // The table, read and checked once.
    static const ArtCatalogue& Catalogue();

    static bool Has(int id);
    // The picture's designed size in logical pixels; invalid when the number is unknown.
    static QSize LogicalSize(int id);

    // The picture drawn into `size` logical pixels (its designed size when `size` is empty) at
    // `dpr`; the pixmap carries that ratio. A null pixmap when the number is unknown or its file
    // cannot be decoded.
    static QPixmap Pixmap(int id, QSize size = {}, qreal dpr = 1.0);
    // The same at the ratio of the screen `w` is on.
    static QPixmap ForWidget(int id, const QWidget* w, QSize size = {});
    // Drawn for a caller that keeps the picture itself and lets it go with itself (a page its
    // background), so the cache does not hold it too; one drawn ahead is taken.
    static QPixmap Uncached(int id, QSize size, qreal dpr);

    // Starts drawing a picture on a worker thread, so that one which takes milliseconds to
    // render (a page background) is ready when it is first asked for; Pixmap() takes the
    // result, waiting for the worker if it is not done yet. Nothing happens when the picture is
    // cached or already on its way.
    static void RenderAhead(int id, QSize size, qreal dpr);
    // Waits for every picture still being drawn ahead and drops those never asked for. The
    // owner of the application calls it before the application goes.
    static void FinishRenderAhead();

    // Throws away every rendered picture (the table stays).
    static void ClearCache();
};
