#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <array>
#include <optional>

class Clock;
class QTimer;

// Six rounded app icons floating slowly over the sign-in page; still under reduced motion, and
// frozen where they are while the window is inactive, minimised or not exposed. Takes no clicks
// and is hidden from assistive technology.
class LoginFloatingIcons : public QWidget
{
    Q_OBJECT

public:
    struct Icon
    {
        const char *glyph;
        QColor color;
        double x;
        double y;
        double size;
        double corner;
        double rotation;
        double glyphScale;
    };

    static const Icon &icon(int index);
    static constexpr int iconCount = 6;
    // Scale of the icons for a page: min(w/390, h/410, 1.12).
    static double scaleFactor(double width, double height);
    // Horizontal fraction of an icon's centre; with a form open on a narrow page icons near a
    // side edge move further towards it.
    static double horizontalFraction(int index, double width, bool formIsOpen);
    // Centre of an icon at time `time` (seconds; none when motion is off).
    static QPointF centre(int index, const QSizeF &page, bool formIsOpen,
                          std::optional<double> time);

    explicit LoginFloatingIcons(QWidget *parent = nullptr);

    // The clock the motion reads; the system clock unless a test sets another.
    void setClock(const Clock *clock);
    void setFormIsOpen(bool open);
    // Whether the icons move now (the frame timer runs).
    bool isAnimating() const;
    // The time the icons are drawn at; none under reduced motion.
    std::optional<double> motionTime() const { return m_time; }
    // The area icon `index` covers as drawn now.
    QRect iconRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where an icon is drawn: its centre in half device pixels.
    using Spot = QPoint;

    double now() const;
    void refreshTimer();
    void tick();
    // Moves the icons to `time` and repaints the old and new places of those that moved.
    void place(std::optional<double> time);
    // Moves the icons to `time`; answers the old and new places of those that moved.
    QRegion moveTo(std::optional<double> time);
    Spot spotAt(int index, std::optional<double> time) const;
    // Top left, in device pixels, of the image that draws an icon at `spot`.
    QPoint originAt(int index, Spot spot) const;
    QRect rectAt(int index, Spot spot) const;
    // Follows the page's scale and pixel ratio: sizes the images and places the icons again.
    void syncScale();
    const QPixmap &image(int index, int phase);

    const Clock *m_clock;
    QTimer *m_timer;
    bool m_formIsOpen = false;
    std::optional<double> m_time;
    std::array<Spot, iconCount> m_spots;
    // Each icon drawn once per half-pixel phase (x and y) for the scale and pixel ratio below.
    std::array<std::array<QPixmap, 4>, iconCount> m_images;
    std::array<int, iconCount> m_sides {};
    double m_imageScale = 0;
    double m_imageRatio = 0;
};
