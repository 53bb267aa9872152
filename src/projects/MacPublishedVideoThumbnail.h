#pragma once

#include <QImage>
#include <QWidget>

// A published video's cover, 56 points square: the inline image of its "data:image" address,
// decoded once per change of the address, else the caption's first letter on ink.
class MacPublishedVideoThumbnail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 56;

    explicit MacPublishedVideoThumbnail(QWidget *parent = nullptr);

    void setCover(const QString &raw, const QString &caption);
    const QImage &thumbnail() const { return m_thumbnail; }
    QString letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_raw;
    bool m_decoded = false;
    QString m_letter;
    QImage m_thumbnail;
};
