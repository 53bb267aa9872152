#pragma once

#include "KelvraTextRole.h"

#include <QAbstractButton>

// The value text (shown verbatim) and a chevron of a field that opens a menu or popover; the
// whole rectangle takes clicks.
class MenuFieldLabel : public QAbstractButton
{
    Q_OBJECT
public:
    MenuFieldLabel(const QString &value, KelvraTextRole role, bool showsUpDown, bool isOpen,
                   QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setOpen(bool open);
    // "chevron.up.chevron.down", else "chevron.up" when open, "chevron.down" when not.
    QString chevronSymbol() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KelvraTextRole m_role;
    bool m_showsUpDown;
    bool m_open;
};
