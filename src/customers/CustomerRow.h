#pragma once

#include "AppCustomerRecord.h"

#include <QWidget>

// What a customer row of the pane shows: in select mode the check mark, then the name over the
// phone, and the kind at the trailing end; an empty text reads "无". Painted in one pass, so
// that a list of many customers binds its rows cheaply.
class CustomerRow : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerRow(QWidget *parent = nullptr);

    const AppCustomerRecord &customer() const { return m_customer; }
    void setCustomer(const AppCustomerRecord &customer);
    void setSelection(bool selecting, bool selected);
    bool isSelecting() const { return m_selecting; }
    bool isSelected() const { return m_selected; }

    // The texts as shown: each empty one reads "无"; the kind is a key, the name and the phone
    // are shown as written.
    static QString displayText(const QString &text);
    // The display name, "，" and the display kind.
    static QString accessibleLabel(const AppCustomerRecord &customer);

    QSize sizeHint() const override;
    // A row keeps its height in a list shorter than its rows.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppCustomerRecord m_customer;
    bool m_selecting = false;
    bool m_selected = false;
};
