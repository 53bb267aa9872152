/*
 * Declares a capsule whose offer and selected state are given once, at construction, and have no
 * setters. To show a change of choice, the owner reacts to a signal by building a new capsule.
 */
#pragma once

#include "JoinOffer.h"

#include <QWidget>

class PlainLabel;
class PlainTextButton;

// One organisation the person may join: its name (or "无") and "加入", or "取消" once chosen.
class JoinOfferCapsule : public QWidget
{
    Q_OBJECT

public:
    JoinOfferCapsule(const JoinOffer &offer, bool selected, QWidget *parent = nullptr);

    const JoinOffer &offer() const { return m_offer; }
    bool isSelected() const { return m_selected; }
    PlainTextButton *actionButton() const { return m_action; }
    QSize sizeHint() const override;

signals:
    void joinRequested();
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The capsule's own copy, so it does not depend on the lifetime of the offer passed in.
    JoinOffer m_offer;
    bool m_selected;
    // Follows the enter and leave events and affects nothing but the tint in paintEvent.
    bool m_hovering = false;
    PlainLabel *m_name;
    PlainTextButton *m_action;
};
