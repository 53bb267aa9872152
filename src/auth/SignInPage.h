#pragma once

#include "LoginLayout.h"

#include <QWidget>

// The scrolled page of the sign-in entry: places its six children with LoginLayout.
class SignInPage : public QWidget
{
    Q_OBJECT

public:
    explicit SignInPage(QWidget *parent = nullptr);

    // Children in LoginLayout order; the form slot may change.
    void setChildren(const QList<QWidget *> &children);
    void setForm(QWidget *form);
    QWidget *child(LoginLayout::Child which) const { return m_children.value(which); }
    LoginLayout &layoutRules() { return m_rules; }
    // Recomputes the height the page needs and every child's frame.
    void relayout();
    QSizeF measure(LoginLayout::Child child, double width) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    LoginLayout m_rules;
    QList<QWidget *> m_children;
    bool m_placing = false;
};
