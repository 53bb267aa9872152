#pragma once

class KitGallery;

// The gallery's sections of the reason prompts and the sheet's action bar.
class KitGalleryPromptSections
{
public:
    static void addTo(KitGallery &gallery);
};
