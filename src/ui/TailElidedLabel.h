#pragma once

#include <QLabel>

// A one-line plain-text label that asks for its whole text's width and cuts the text at its
// end ("…") when it gets less, so that a row can keep what follows the text right after it.
class TailElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TailElidedLabel(QWidget *parent = nullptr);

    QString fullText() const { return m_full; }
    void setFullText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_full;
};
