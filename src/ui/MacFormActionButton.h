#pragma once

#include "BusyLabelRow.h"
#include "KitButton.h"

#include <optional>

// The full-width action button at the foot of forms: primary (ink or, destructive, red fill
// with a white label) or secondary (white capsule, hairline, grey label).
class MacFormActionButton : public KitButton
{
    Q_OBJECT
public:
    MacFormActionButton(const QString &text, bool primary, bool destructive, double height = 44,
                        QWidget *parent = nullptr);

    bool isPrimary() const { return m_primary; }
    bool isDestructive() const { return m_destructive; }
    QColor fillColor() const;
    QColor labelColor() const;
    // A label (and busy spinner) colour of its own in place of the style's.
    void setLabelColor(const QColor &color);
    // 0.38 when disabled, 0.72 while pressed, else 1; a disabled button with a disabled fill
    // opacity is drawn at 1.
    double drawnOpacity() const;
    // The fill alone drawn lighter (a primary action that cannot go yet); 1 by default.
    void setFillOpacity(double opacity);
    double fillOpacity() const { return m_fillOpacity; }
    // While disabled only the fill is drawn lighter, at this opacity, and the label stays as it
    // is; unset, the whole button is dimmed.
    void setDisabledFillOpacity(double opacity);
    // The fill's opacity as drawn now, before drawnOpacity().
    double drawnFillOpacity() const;

    // While busy a small spinner in the label's colour stands 8 points before the label, and
    // the two are centred together.
    void setBusy(bool busy);
    bool isBusy() const { return m_busyRow.isBusy(); }
    // A primary button has one from the start; another gets it on the first setBusy(true).
    ProgressSpinner *spinner() const { return m_busyRow.spinner(); }

    QSize sizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void tintSpinner();

    bool m_primary;
    bool m_destructive;
    double m_height;
    double m_fillOpacity = 1;
    std::optional<double> m_disabledFillOpacity;
    std::optional<QColor> m_labelColor;
    BusyLabelRow m_busyRow;
};
