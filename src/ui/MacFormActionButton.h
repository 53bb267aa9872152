#pragma once

#include "BusyLabelRow.h"
#include "KitButton.h"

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
    // 0.38 when disabled, 0.72 while pressed, else 1.
    double drawnOpacity() const;
    // The fill alone drawn lighter (a primary action that cannot go yet); 1 by default.
    void setFillOpacity(double opacity);
    double fillOpacity() const { return m_fillOpacity; }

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

private:
    bool m_primary;
    bool m_destructive;
    double m_height;
    double m_fillOpacity = 1;
    BusyLabelRow m_busyRow;
};
