#pragma once

#include "ChipWidget.h"

#include <optional>

// A time or date with a clock symbol and an optional label; texts are localizable keys.
class SoftTimeCapsule : public ChipWidget
{
    Q_OBJECT
public:
    explicit SoftTimeCapsule(const QString &text = QString(),
                             const std::optional<QString> &label = std::nullopt,
                             bool stacked = false, QWidget *parent = nullptr);

    // The text as given, before it is looked up.
    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setLabel(const std::optional<QString> &label);
    void setStacked(bool stacked);

    // The label sits above the text (only when stacked and the label is not empty).
    bool showsTwoLines() const;
    QColor textColor() const;

    // For views that paint the capsule themselves; texts are the looked-up ones.
    static QColor textColorOn(ChipSurface surface);
    static QSizeF contentSizeOf(const QString &shownText, const QString &shownLabel, bool stacked);
    static void paintContentOf(QPainter &painter, const QRectF &contentRect,
                               const QString &shownText, const QString &shownLabel, bool stacked,
                               const QColor &color);

protected:
    QSizeF contentSize() const override;
    void paintContent(QPainter &painter, const QRectF &contentRect) override;

private:
    QString m_text;
    std::optional<QString> m_label;
    bool m_stacked;
};
