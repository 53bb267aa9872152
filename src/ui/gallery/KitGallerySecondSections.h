#pragma once

class Clock;
class KitGallery;

// The gallery's sections of panes, tiles, menus, pickers and the range calendar.
class KitGallerySecondSections
{
public:
    static void addTo(KitGallery &gallery, const Clock &clock);
};
