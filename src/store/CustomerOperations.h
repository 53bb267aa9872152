#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct AppCustomerRecord;

// Customers and the published videos of the organisation.
class CustomerOperations
{
public:
    explicit CustomerOperations(StoreContext &context);

    QCoro::Task<AppCustomerRecord> createCustomer(QString name, QString kind,
                                                  std::optional<QString> phone);
    // Sends the name, kind and linked projects, and the phone when asked to.
    QCoro::Task<AppCustomerRecord> updateCustomer(AppCustomerRecord customer, bool sendPhone);
    // Marks each video as a gift or not, then refreshes whichever account is signed in.
    QCoro::Task<void> updatePublishedVideo(QStringList videoIds, bool gift);
    // Moves each video to the trash, then refreshes while the session holds.
    QCoro::Task<void> trashPublishedVideo(QStringList videoIds);

private:
    StoreContext &m_context;
};
