#pragma once

#include <QLabel>

// The title line at the top of a main page.
class PageTitleLine : public QLabel
{
    Q_OBJECT
public:
    explicit PageTitleLine(const QString &title, QWidget *parent = nullptr);
};
