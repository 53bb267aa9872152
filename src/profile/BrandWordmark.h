#pragma once

#include "Wordmark.h"

// The product's wordmark at a given width; its height follows the picture's aspect ratio.
class BrandWordmark : public Wordmark
{
    Q_OBJECT
public:
    explicit BrandWordmark(double width, QWidget *parent = nullptr);
};
