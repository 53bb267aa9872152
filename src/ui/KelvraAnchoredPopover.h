#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

// The one popover of the client: a pop-up panel placed beside its anchor that holds a content
// widget at that widget's size. A click outside or Escape closes it; it reports the close and
// never acts on its content's values.
class KelvraAnchoredPopover : public QWidget
{
    Q_OBJECT
public:
    // The popover's side that faces the anchor, where the design draws the arrow.
    enum class ArrowEdge { Top, Leading, Bottom, Trailing };
    static constexpr int gap = 6;

    explicit KelvraAnchoredPopover(QWidget *content = nullptr, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // Takes ownership; the previous content is deleted.
    void setContent(QWidget *content);

    // Opens beside the anchor's rectangle (global coordinates) or widget.
    void popup(const QRect &anchor, std::optional<ArrowEdge> edge = std::nullopt);
    void popup(QWidget *anchor, std::optional<ArrowEdge> edge = std::nullopt);

    // Where a popover of `size` goes for an anchor on a screen: on the asked side when it
    // fits, else on the opposite side, held inside the screen.
    static QRect placement(const QRect &anchor, const QSize &size, const QRect &screen,
                           std::optional<ArrowEdge> edge);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitToContent();

    QPointer<QWidget> m_content;
};
