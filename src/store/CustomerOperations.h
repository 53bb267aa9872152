#pragma once

#include "AppCustomerRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct KelvraVideoRecord;
struct VideoUpdateRequest;

// Customers and the published videos of the organisation: the customers last read and those this
// client saved since, whether the service offers customer types, and the writes. A sign-out empties
// the area.
class CustomerOperations
{
public:
    explicit CustomerOperations(StoreContext &context);

    const QList<AppCustomerRecord> &customers() const { return m_customers; }
    // What the last projects answer said; true until one says otherwise.
    bool customerTypesAvailable() const { return m_customerTypesAvailable; }
    // Counts every change of the area's state.
    quint64 revision() const { return m_revision; }
    void setCustomerTypesAvailable(bool available);
    // The customers go (another session); whether types are offered stays until read again.
    void clear();

    // The organisation's customers in the service's order; the answer counts only for the session
    // that asked.
    QCoro::Task<QList<AppCustomerRecord>> loadCustomers();
    // Moves each customer to the trash in turn (the capability probe before each), while the
    // session it started with holds: a changed token or account stops it with unauthorized
    // before the next request. Nothing is refreshed; the caller reads again what it shows.
    QCoro::Task<void> trashCustomers(QStringList ids);
    QCoro::Task<AppCustomerRecord> createCustomer(QString name, QString kind,
                                                  std::optional<QString> phone);
    // Sends the name, kind and linked projects, and the phone when asked to.
    QCoro::Task<AppCustomerRecord> updateCustomer(AppCustomerRecord customer, bool sendPhone);
    // Every publish record of the organisation in the service's order, for the session that
    // asked only.
    QCoro::Task<QList<KelvraVideoRecord>> loadVideos();
    // Sends the changed fields of one publish record, then refreshes whichever account is
    // signed in.
    QCoro::Task<void> updateVideo(QString videoId, VideoUpdateRequest request);
    // Marks each video as a gift or not, then refreshes whichever account is signed in.
    QCoro::Task<void> updatePublishedVideo(QStringList videoIds, bool gift);
    // Moves each video to the trash, then refreshes while the session holds.
    QCoro::Task<void> trashPublishedVideo(QStringList videoIds);

private:
    // The saved customer kept, for the session that saved it only.
    void keep(const AppCustomerRecord &customer, quint64 generation);
    void changed();

    StoreContext &m_context;
    QList<AppCustomerRecord> m_customers;
    bool m_customerTypesAvailable = true;
    quint64 m_revision = 0;
};
