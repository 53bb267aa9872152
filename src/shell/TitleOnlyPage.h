#pragma once

#include <QWidget>

// A page whose content comes later: its title line alone.
class TitleOnlyPage : public QWidget
{
    Q_OBJECT
public:
    explicit TitleOnlyPage(const QString &titleKey, QWidget *parent = nullptr);
};
