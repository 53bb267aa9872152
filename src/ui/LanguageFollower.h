#pragma once

#include <QObject>

#include <functional>

class QLocale;
class QWidget;

// Applies looked-up texts to a widget now and again whenever the interface language changes,
// for widgets that are handed their keys once.
class LanguageFollower : public QObject
{
    Q_OBJECT
public:
    // The follower lives as a child of `widget`; a widget may have several.
    static void follow(QWidget *widget, std::function<void()> apply);
    // Every window takes the locale and looks its texts up again.
    static void switchAllWindows(const QLocale &locale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LanguageFollower(QWidget *widget, std::function<void()> apply);

    std::function<void()> m_apply;
};
