#pragma once

class QPainter;
class QSize;

// The static chrome of a painted tile (the shadow outside its rounded card, the fill, and the
// hairline border) drawn from pixmaps made once per size, corner radius, device pixel ratio and
// palette, so that a repaint of many tiles blits instead of clipping and blurring per tile.
class TileChrome
{
public:
    // The shadow and the fill, drawn before the content.
    static void paintUnder(QPainter &painter, const QSize &size, double cornerRadius);
    // The hover wash (when above 0) and the border, drawn after the content.
    static void paintOver(QPainter &painter, const QSize &size, double cornerRadius,
                          double washOpacity);
};
