#pragma once

#include "KitButton.h"

// A split toggle of the dispatch form: its title in a capsule, white on ink while split, faint
// ink otherwise; pressed like the kit's small task buttons.
class HandleSplitToggle : public KitButton
{
    Q_OBJECT
public:
    explicit HandleSplitToggle(QWidget *parent = nullptr);

    bool isSplit() const { return m_split; }
    void setSplit(bool split);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;

private:
    bool m_split = false;
};
