#pragma once

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class LoginTypingProgress;

// The slogan under the wordmark: the typed text with a blinking caret while animating, else
// the first phrase without caret; always as large as the largest phrase.
class LoginTypewriter : public QWidget
{
    Q_OBJECT

public:
    static const QString caret;

    LoginTypewriter(LoginTypingProgress *progress, QWidget *parent = nullptr);

    void setPhrases(const QStringList &phrases);
    QStringList phrases() const { return m_phrases; }
    void setAnimates(bool animates);
    bool animates() const { return m_animates; }
    // The text drawn now, caret included when animating.
    QString shownText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the typed text and the caret after it are drawn.
    struct Line
    {
        QRect text;
        QRect caret;
    };

    // The phrases' measures, for the font they were made in.
    struct Measures
    {
        QFont font;
        QSize size;
        QHash<int, int> heightForWidth;
    };

    QFont textFont() const;
    // The measures of the phrases in `font`, worked out anew only when the phrases or the font
    // change: a layout asks for them on every pass, and an entrance moving the page asks often.
    const QSize &phrasesSize(const QFont &font) const;
    int phrasesHeightFor(const QFont &font, int width) const;
    // The measures kept for `font`, begun anew when they were made in another.
    Measures &measuresIn(const QFont &font) const;
    Line lineFor(const QString &typed) const;
    // Repaints only the parts the last change of the progress touched.
    void progressChanged();

    LoginTypingProgress *m_progress;
    QStringList m_phrases;
    bool m_animates = false;
    // The progress as last drawn or marked for drawing, with where it goes.
    QString m_drawnTyped;
    bool m_drawnCaret = true;
    std::optional<Line> m_drawnLine;
    // Where the still first phrase goes; none until measured for this size.
    std::optional<QRect> m_stillBox;
    // None until first asked for, and again when the phrases change (see phrasesSize).
    mutable std::optional<Measures> m_measures;
};
