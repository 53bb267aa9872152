#pragma once

#include "ChipWidget.h"

// A name in a dark ink capsule with white text; the same on every surface.
class InkNameCapsule : public ChipWidget
{
    Q_OBJECT
public:
    explicit InkNameCapsule(const QString &text = QString(),
                            std::optional<double> height = std::nullopt, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    // For views that paint the capsule themselves.
    static QSizeF contentSizeOf(const QString &text);
    static void paintText(QPainter &painter, const QRectF &contentRect, const QString &text);
    static Chrome inkChrome();

protected:
    QSizeF contentSize() const override;
    void paintContent(QPainter &painter, const QRectF &contentRect) override;
    void paintChrome(QPainter &painter, const QRectF &rect) override;
    void paintChromeOverlay(QPainter &painter, const QRectF &rect) override;
    void configureShadow(ShadowCaster *caster) override;

private:
    QString m_text;
};
