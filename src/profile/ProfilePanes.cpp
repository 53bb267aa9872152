/*
 * Keeps one program-wide table of pane factories, created on first use, and builds a pane by its
 * route.
 */
#include "ProfilePanes.h"

ProfilePanes &ProfilePanes::table()
{
    static ProfilePanes panes;
    return panes;
}

void ProfilePanes::add(ProfileRoute route, Factory factory)
{
    // Adding a route again replaces its factory.
    m_factories.insert(int(route), std::move(factory));
}

QWidget *ProfilePanes::make(ProfileRoute route, const PageContext &context, QWidget *parent) const
{
    const auto found = m_factories.constFind(int(route));
    return found == m_factories.cend() ? nullptr : (*found)(context, parent);
}
