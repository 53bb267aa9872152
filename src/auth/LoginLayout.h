#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

// Places the six children of the sign-in page from one progress value: 0 the start page (large
// wordmark over the slogan, method buttons at the bottom), 1 a form open (wordmark small in the
// top trailing corner, title, slogan and form in a centred column).
class LoginLayout
{
public:
    enum Child { Decor = 0, Wordmark = 1, Title = 2, Slogan = 3, Form = 4, Choices = 5 };
    // The size a child takes when offered a width (height unspecified).
    using Measure = std::function<QSizeF(Child child, double width)>;

    double progress = 0;
    bool formIsOpen = false;
    bool includesWelcome = true;
    bool reduceMotion = false;
    QSizeF viewport;
    double minimumHeroHeight = 250;
    double heroSpacing = 14;
    double subtitleSpacing = 8;
    double fieldsSpacing = 28;

    static double columnWidth(double width);
    QSizeF sizeThatFits(std::optional<double> proposedWidth, const Measure &measure) const;
    // The frames of the six children, in child order.
    QList<QRectF> place(const QRectF &bounds, const Measure &measure) const;

private:
    struct Column
    {
        double width;
        double titleHeight;
        double sloganHeight;
        double formHeight;
        double stackHeight;
    };
    Column measureColumn(double width, const Measure &measure) const;
};
