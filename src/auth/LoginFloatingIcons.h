#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <optional>

class QTimer;

// Six rounded app icons floating slowly over the sign-in page; still under reduced motion and
// while the window is inactive. Takes no clicks and is hidden from assistive technology.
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

    void setFormIsOpen(bool open);
    bool isAnimating() const;
    std::optional<double> motionTime() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refreshTimer();

    bool m_formIsOpen = false;
    QTimer *m_timer;
};
