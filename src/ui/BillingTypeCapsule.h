#pragma once

#include "ChipWidget.h"

// The billing type of a project in a tinted capsule; the text is a localizable key.
class BillingTypeCapsule : public ChipWidget
{
    Q_OBJECT
public:
    explicit BillingTypeCapsule(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QColor textColor() const;
    QColor fillColor() const;
    QColor outlineColor() const;

    // For views that paint the capsule themselves.
    static Chrome chromeOn(ChipSurface surface);
    static QSizeF contentSizeOf(const QString &text);
    static void paintTextOf(QPainter &painter, const QRectF &contentRect, const QString &text,
                            ChipSurface surface);

protected:
    QSizeF contentSize() const override;
    void paintContent(QPainter &painter, const QRectF &contentRect) override;
    void paintChrome(QPainter &painter, const QRectF &rect) override;
    void paintChromeOverlay(QPainter &painter, const QRectF &rect) override;
    void configureShadow(ShadowCaster *caster) override;

private:
    QString m_text;
};
