#pragma once

#include "LiquidGlassIconTone.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

// An image asset drawn as glass, `side` by `side`, in one of three tones. Assets are looked
// up by name under the "kelvraassets:" search path (":/kelvra/assets" unless a program adds
// folders), as an SVG or PNG file; a name that finds none draws nothing.
class LiquidGlassAssetIcon : public QWidget
{
    Q_OBJECT
public:
    LiquidGlassAssetIcon(const QString &assetName, double side, LiquidGlassIconTone tone,
                         QWidget *parent = nullptr);
    ~LiquidGlassAssetIcon() override;

    QString assetName() const { return m_assetName; }
    void setAssetName(const QString &assetName);
    double side() const { return m_side; }
    void setSide(double side);
    LiquidGlassIconTone tone() const { return m_tone; }
    void setTone(LiquidGlassIconTone tone);

    // The asset fitted into a square of `side` (aspect kept, centred); null when missing.
    static QImage fittedAsset(const QString &assetName, double side, double devicePixelRatio);
    // The toned glass icon without its shadow, `side` by `side`; null when missing.
    static QImage renderGroup(const QString &assetName, double side, LiquidGlassIconTone tone,
                              double devicePixelRatio);
    // The shadow of a rendered group (black at 0.12, radius 3, 1.5 down) on a canvas that
    // extends shadowMargin past the group on every side.
    static QImage renderShadow(const QImage &group);
    // Shadow and group together, cut to `side` by `side`.
    static QImage render(const QString &assetName, double side, LiquidGlassIconTone tone,
                         double devicePixelRatio);

    static constexpr double shadowRadius = 3;
    static constexpr double shadowOffset = 1.5;
    static constexpr double shadowMargin = 8;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class ShadowCast;

    void changed();
    void refreshCache();
    void syncShadowCast();
    void paintShadow(QWidget *canvas);

    QString m_assetName;
    double m_side;
    LiquidGlassIconTone m_tone;
    QImage m_group;
    QImage m_shadow;
    QPointer<QWidget> m_shadowCast;
};
