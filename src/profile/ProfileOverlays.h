#pragma once

#include "IOSLegalDocument.h"

#include <QObject>

#include <optional>

// The panels the profile page lays over itself, at most one at a time, and the about pane's two
// notes. The e-mail panel's flag lives with the e-mail change.
class ProfileOverlays : public QObject
{
    Q_OBJECT
public:
    enum class Panel { None, Email, Phone, Document, Deletion, FaultReport };

    explicit ProfileOverlays(QObject *parent = nullptr);

    // The first wanted panel in the order e-mail, phone, document, deletion, fault report.
    Panel visible(bool showingEmail) const;
    // Whether a close request of the panel may go on (the store's sign-in step counts as work
    // of the e-mail and phone panels).
    bool mayClose(Panel panel, bool emailWorking, bool storeLoggingIn) const;

    bool bindingPhone() const { return m_bindingPhone; }
    bool phoneBusy() const { return m_phoneBusy; }
    const std::optional<IOSLegalDocument> &aboutPolicy() const { return m_aboutPolicy; }
    bool showingAccountDeletion() const { return m_showingAccountDeletion; }
    bool accountDeletionBusy() const { return m_accountDeletionBusy; }
    bool showingFaultReport() const { return m_showingFaultReport; }
    bool faultReportBusy() const { return m_faultReportBusy; }
    bool faultReportSent() const { return m_faultReportSent; }
    // A key; empty when none.
    QString updateNote() const { return m_updateNote; }

    void setBindingPhone(bool showing);
    void setPhoneBusy(bool busy);
    void showDocument(std::optional<IOSLegalDocument> document);
    void setShowingAccountDeletion(bool showing);
    void setAccountDeletionBusy(bool busy);
    // Opening the form hides the note of an earlier report.
    void openFaultReport();
    void setShowingFaultReport(bool showing);
    void setFaultReportBusy(bool busy);
    void setFaultReportSent(bool sent);
    void setUpdateNote(const QString &note);

    // Another account: every panel goes; the pane and the notes stay.
    void resetForAccountChange();

signals:
    void changed();

private:
    template<class T> void set(T &field, T value);

    bool m_bindingPhone = false;
    bool m_phoneBusy = false;
    std::optional<IOSLegalDocument> m_aboutPolicy;
    bool m_showingAccountDeletion = false;
    bool m_accountDeletionBusy = false;
    bool m_showingFaultReport = false;
    bool m_faultReportBusy = false;
    bool m_faultReportSent = false;
    QString m_updateNote;
};
