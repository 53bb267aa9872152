#pragma once

#include "ChipWidget.h"

#include <optional>

class KelvraAvatar;

// A person's small avatar beside the name; an empty name leaves an empty padded chip.
class PersonNameChip : public ChipWidget
{
    Q_OBJECT
public:
    PersonNameChip(const QString &name, const std::optional<QString> &avatarUrl,
                   const QString &avatarColor, const QString &personId,
                   std::optional<double> height = std::nullopt, QWidget *parent = nullptr);

    void setPerson(const QString &name, const std::optional<QString> &avatarUrl,
                   const QString &avatarColor, const QString &personId);

    QString name() const { return m_name; }
    // Null while the name is empty.
    KelvraAvatar *avatar() const { return m_avatar; }
    QColor textColor() const;

    // For views that paint the chip themselves.
    static constexpr double avatarSide = 18;
    static QColor textColorOn(ChipSurface surface);
    static QSizeF contentSizeOf(const QString &name);
    static void paintNameOf(QPainter &painter, const QRectF &contentRect, const QString &name,
                            const QColor &color);
    // Where the avatar sits in a chip of that content rectangle.
    static QPoint avatarOrigin(const QRectF &contentRect);
    // The seed is the id as given (not trimmed), or the name when the id is empty.
    static QColor fallbackColor(const QString &name, const QString &avatarColor,
                                const QString &personId);

protected:
    QSizeF contentSize() const override;
    void paintContent(QPainter &painter, const QRectF &contentRect) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeAvatar();

    QString m_name;
    std::optional<QString> m_avatarUrl;
    QString m_avatarColor;
    QString m_personId;
    KelvraAvatar *m_avatar = nullptr;
};
