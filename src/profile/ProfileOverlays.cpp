/*
 * Records which panels are wanted and which are busy, and picks from that the one panel to show.
 * Plain setters go through set(), which emits changed() only when a value differs, while visible()
 * and mayClose() work out their answers from the flags and from the state the caller passes in.
 * Several flags may be set at once.
 */
#include "ProfileOverlays.h"

ProfileOverlays::ProfileOverlays(QObject *parent)
    : QObject(parent)
{ }

template<class T> void ProfileOverlays::set(T &field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    emit changed();
}

// A later panel waits behind an earlier one: with the phone flag and a document both set the
// answer is Phone, and once the phone flag is cleared it is Document.
ProfileOverlays::Panel ProfileOverlays::visible(bool showingEmail) const
{
    if (showingEmail)
        return Panel::Email;
    if (m_bindingPhone)
        return Panel::Phone;
    if (m_aboutPolicy)
        return Panel::Document;
    if (m_showingAccountDeletion)
        return Panel::Deletion;
    if (m_showingFaultReport)
        return Panel::FaultReport;
    return Panel::None;
}

bool ProfileOverlays::mayClose(Panel panel, bool emailWorking, bool storeLoggingIn) const
{
    switch (panel) {
    case Panel::Email:
        return !emailWorking && !storeLoggingIn;
    case Panel::Phone:
        return !m_phoneBusy && !storeLoggingIn;
    case Panel::Document:
    case Panel::None:
        return true;
    case Panel::Deletion:
        return !m_accountDeletionBusy;
    case Panel::FaultReport:
        return !m_faultReportBusy;
    }
    return true;
}

void ProfileOverlays::setBindingPhone(bool showing)
{
    set(m_bindingPhone, showing);
}

void ProfileOverlays::setPhoneBusy(bool busy)
{
    set(m_phoneBusy, busy);
}

void ProfileOverlays::showDocument(std::optional<IOSLegalDocument> document)
{
    // Documents are compared by id alone, so another one with the same id is ignored. Two empty
    // values count as the same, and that is settled before an id is read.
    const bool same = m_aboutPolicy.has_value() == document.has_value()
        && (!document || m_aboutPolicy->id == document->id);
    if (same)
        return;
    m_aboutPolicy = std::move(document);
    emit changed();
}

void ProfileOverlays::setShowingAccountDeletion(bool showing)
{
    set(m_showingAccountDeletion, showing);
}

void ProfileOverlays::setAccountDeletionBusy(bool busy)
{
    set(m_accountDeletionBusy, busy);
}

void ProfileOverlays::openFaultReport()
{
    m_faultReportSent = false;
    m_showingFaultReport = true;
    emit changed();
}

void ProfileOverlays::setShowingFaultReport(bool showing)
{
    set(m_showingFaultReport, showing);
}

void ProfileOverlays::setFaultReportBusy(bool busy)
{
    set(m_faultReportBusy, busy);
}

void ProfileOverlays::setFaultReportSent(bool sent)
{
    set(m_faultReportSent, sent);
}

void ProfileOverlays::setUpdateNote(const QString &note)
{
    set(m_updateNote, note);
}

void ProfileOverlays::resetForAccountChange()
{
    // Assigned directly and not through set(), so listeners get a single changed() after the last
    // assignment and not one for each field.
    m_bindingPhone = false;
    m_aboutPolicy.reset();
    m_showingFaultReport = false;
    m_faultReportBusy = false;
    m_showingAccountDeletion = false;
    m_accountDeletionBusy = false;
    emit changed();
}
