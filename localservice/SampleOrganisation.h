#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

class ServiceState;

// The studio the local service starts with: 星河短视频工作室, eight current members and one who
// left, eight projects of varied cycle health, tasks in every stage around "now", notices and
// archived tasks. Dates are relative to the instant given to seed().
//
// Test tokens (bearer token -> member):
//   local-token-lin   林晓   m-lin   super admin (创始人)
//   local-token-zhou  周明   m-zhou  manager (制片经理): every module but finance
//   local-token-chen  陈思雨 m-chen  editor (编导): tasks, projects, publish; may review
//   local-token-wang  王浩   m-wang  editor (摄影师): tasks
//   local-token-liu   刘佳   m-liu   editor (剪辑师): tasks
//   local-token-zhao  赵敏   m-zhao  finance (财务主管): finance ledger and amounts
//   local-token-he    何静   m-he    business (商务经理): customers and projects
//   local-token-sun   孙磊   m-sun   few permissions (实习生): home, tasks, profile
//
// Sign-in (test values of the local service only): member N of the list above (1 to 8) signs
// in with the phone 1380000000N or the e-mail <id without "m-">@xinghe-studio.example and the
// password "local-pass-" + the id without "m-", e.g. 13800000001 or lin@xinghe-studio.example
// with local-pass-lin. 孙磊 (m-sun) has no password and signs in with the SMS code only; the
// member who left (m-wu) cannot sign in. SMS and e-mail codes are AccountRegistry's fixed ones;
// "invitee@xinghe-studio.example" is invited and finds the studio among its join offers.
class SampleOrganisation
{
public:
    static inline const QString superAdminId = QStringLiteral("m-lin");
    static inline const QString managerId = QStringLiteral("m-zhou");
    static inline const QString directorId = QStringLiteral("m-chen");
    static inline const QString cameraId = QStringLiteral("m-wang");
    static inline const QString editorId = QStringLiteral("m-liu");
    static inline const QString financeId = QStringLiteral("m-zhao");
    static inline const QString businessId = QStringLiteral("m-he");
    static inline const QString internId = QStringLiteral("m-sun");
    static inline const QString leftMemberId = QStringLiteral("m-wu");
    // Current members without a session here: one not yet allowed to sign in, one imported.
    static inline const QString waitingMemberId = QStringLiteral("m-qian");
    static inline const QString importedMemberId = QStringLiteral("ou_5f2c8a");

    static QStringList memberIds(); // the current members, in the order above
    static QString tokenFor(const QString &memberId); // "local-token-" + the id without "m-"
    static QHash<QString, QString> tokens(); // token -> member id
    static QString passwordFor(const QString &memberId); // empty for m-sun

    static void seed(ServiceState &state, const QDateTime &now);
};
