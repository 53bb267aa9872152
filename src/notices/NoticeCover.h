#pragma once

#include <QImage>
#include <QWidget>

// A task's square cover with rounded corners. Only "data:image" addresses are shown, decoded
// within the kit's caps once per change of the address; remote links and anything that does not
// decode show "无".
class NoticeCover : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeCover(const QString &raw = QString(), int side = 56, QWidget *parent = nullptr);

    void setRaw(const QString &raw);
    QString raw() const { return m_raw; }
    bool showsImage() const { return !m_image.isNull(); }
    const QImage &image() const { return m_image; }

    // The picture of an address, or a null image.
    static QImage coverImage(const QString &raw);

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_raw;
    int m_side;
    QImage m_image;
};
