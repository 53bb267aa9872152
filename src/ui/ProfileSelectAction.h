#pragma once

#include "PlainTextButton.h"

#include <optional>

// One text action of the selection bar; the title is a key. Red when destructive, else the
// tint, else ink.
class ProfileSelectAction : public PlainTextButton
{
    Q_OBJECT
public:
    explicit ProfileSelectAction(const QString &title, bool enabled = true,
                                 bool destructive = false,
                                 const std::optional<QColor> &tint = std::nullopt,
                                 QWidget *parent = nullptr);

    void setDestructive(bool destructive);
    void setTint(const std::optional<QColor> &tint);

private:
    void refreshColor();

    bool m_destructive;
    std::optional<QColor> m_tint;
};
