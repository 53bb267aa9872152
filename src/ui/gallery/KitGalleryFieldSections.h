#pragma once

class KitGallery;

// The gallery's sections of fields, switches and segmented controls, page titles, glass icons,
// the overlay panel and the record helpers.
class KitGalleryFieldSections
{
public:
    static void addTo(KitGallery &gallery);
};
