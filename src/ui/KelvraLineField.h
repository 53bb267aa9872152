#pragma once

#include <QLineEdit>

// The client's single-line field: no frame, ink text at 15 points, at least 28 high plus 8
// above and below; its placeholder and accessible name are looked up as keys. It has no
// submit action of its own.
class KelvraLineField : public QLineEdit
{
    Q_OBJECT
public:
    KelvraLineField(const QString &placeholderKey, const QString &accessibilityNameKey,
                    QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
