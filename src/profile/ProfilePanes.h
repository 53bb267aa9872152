#pragma once

#include "ProfileRoute.h"

#include <QHash>

#include <functional>

class QWidget;
struct PageContext;

// The hosted panes of the profile page, one factory per route, filled beside the page
// registrations; a route without a factory shows its title alone.
class ProfilePanes
{
public:
    using Factory = std::function<QWidget *(const PageContext &context, QWidget *parent)>;

    static ProfilePanes &table();

    void add(ProfileRoute route, Factory factory);
    bool has(ProfileRoute route) const { return m_factories.contains(int(route)); }
    // Null for a route without a factory.
    QWidget *make(ProfileRoute route, const PageContext &context, QWidget *parent) const;

private:
    QHash<int, Factory> m_factories;
};
