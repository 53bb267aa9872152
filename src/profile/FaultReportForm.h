/*
 * The widget half of a form and model pair: the form owns the model, writes typed text into it and
 * redraws from its state. The getters hand out objects that belong to the form, so a caller must
 * not delete them or keep them longer than the form. Whoever shows the form learns the outcome
 * from the model's sent() and closeRequested() signals.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class FaultReportModel;
class KelvraFeedback;
class MacFormActionButton;
class MacFormSheet;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The fault report sheet: the account's id, the description and contact fields, the failure
// line and the send button.
class FaultReportForm : public QWidget
{
    Q_OBJECT
public:
    // Takes `model` over.
    explicit FaultReportForm(FaultReportModel *model, QWidget *parent = nullptr);

    FaultReportModel *model() const { return m_model; }
    MacFormSheet *sheet() const { return m_sheet; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *contactField() const { return m_contact; }
    MacFormActionButton *sendButton() const { return m_send; }
    KelvraFeedback *messageLine() const { return m_message; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    void retranslate();

    FaultReportModel *m_model;
    MacFormSheet *m_sheet;
    // Holds the fields, the message and the button, so that render() can disable them together.
    QWidget *m_body;
    QLabel *m_identifier;
    QLabel *m_descriptionLabel;
    QPlainTextEdit *m_description;
    QLabel *m_contactLabel;
    QLineEdit *m_contact;
    KelvraFeedback *m_message;
    MacFormActionButton *m_send;
};
