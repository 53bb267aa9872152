#pragma once

#include <QWidget>

class QPainterPath;

// A glass backdrop that keeps its active look; Linux has no window vibrancy, so each kind is a
// fixed translucent tint of its material.
class MacActiveGlass : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Light, Dark, Veil };

    explicit MacActiveGlass(Kind kind = Kind::Light, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    static void paintMaterial(QPainter &painter, const QPainterPath &shape, Kind kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
