#pragma once

#include "LiquidGlassIconTone.h"

#include <QImage>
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

    QString assetName() const { return m_assetName; }
    void setAssetName(const QString &assetName);
    double side() const { return m_side; }
    void setSide(double side);
    LiquidGlassIconTone tone() const { return m_tone; }
    void setTone(LiquidGlassIconTone tone);

    // The asset fitted into a square of `side` (aspect kept, centred); null when missing.
    static QImage fittedAsset(const QString &assetName, double side, double devicePixelRatio);
    // The whole glass icon, shadow included, on a canvas of `side` by `side`.
    static QImage render(const QString &assetName, double side, LiquidGlassIconTone tone,
                         double devicePixelRatio);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();

    QString m_assetName;
    double m_side;
    LiquidGlassIconTone m_tone;
    QImage m_cache;
};
