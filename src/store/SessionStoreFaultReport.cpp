#include "SessionStore.h"

#include "KelvraAPIError.h"

namespace {

constexpr int faultReportTimeoutSeconds = 60;

} // namespace

// Outside the write frame: no busy mark, no account guard, and an unauthorized answer keeps the
// session.
QCoro::Task<void> SessionStore::sendFaultReport(QString description, QString contact,
                                                QString reportId, QString version)
{
    if (!m_sessionToken || m_source != SessionSource::Account)
        throw KelvraAPIError::unauthorized();
    const QJsonObject body {{QStringLiteral("description"), description},
                            {QStringLiteral("contact"), contact},
                            {QStringLiteral("reportId"), reportId},
                            {QStringLiteral("version"), version},
                            {QStringLiteral("platform"), QStringLiteral("macOS")}};
    co_await m_api.postJSON(QStringLiteral("app/fault-reports"), body, *m_sessionToken,
                            faultReportTimeoutSeconds);
}
