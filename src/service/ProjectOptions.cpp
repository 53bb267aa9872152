/*
 * Decodes the option catalogue and holds the built-in one. The helpers report failure as an absent
 * optional, so one bad option makes its list absent, and that makes the catalogue absent.
 * ProjectsReply takes its catalogue from here through fromJson.
 */
#include "ProjectOptions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <cmath>

namespace {

// An empty array gives an empty list, which is a success and not the same as absent.
std::optional<QList<ProjectOption>> decodeOptions(const QJsonValue &json)
{
    if (!json.isArray())
        return std::nullopt;
    QList<ProjectOption> options;
    for (const QJsonValue &element : json.toArray()) {
        auto option = ProjectOption::decode(element);
        if (!option)
            return std::nullopt;
        options.append(std::move(*option));
    }
    return options;
}

// A whole number within the signed 64-bit range; 3.0 counts, 3.5 does not.
std::optional<qint64> decodeInteger(const QJsonValue &json)
{
    if (!json.isDouble())
        return std::nullopt;
    // Whole numbers that Qt holds as 64-bit integers are taken as they are. Through a double,
    // values beyond 2^53 could be rounded: 9007199254740993 would become 9007199254740992.
    const QVariant variant = json.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = json.toDouble();
    // The limits are 2^63 and -2^63. The upper one is excluded because it does not fit a qint64,
    // the lower one is allowed because it does; converting a double outside the range would be
    // undefined behaviour.
    if (!std::isfinite(number) || std::trunc(number) != number || number >= 9223372036854775808.0
        || number < -9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

ProjectOption option(const char *id, const char *name, std::optional<QString> billingRule = {})
{
    return {QString::fromUtf8(id), QString::fromUtf8(name), true, std::move(billingRule)};
}

} // namespace

std::optional<ProjectOptions> ProjectOptions::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const auto revision = decodeInteger(object.value(QLatin1String("revision")));
    auto categories = decodeOptions(object.value(QLatin1String("categories")));
    auto contracts = decodeOptions(object.value(QLatin1String("contracts")));
    if (!revision || !categories || !contracts)
        return std::nullopt;
    return ProjectOptions {*revision, std::move(*categories), std::move(*contracts)};
}

std::optional<ProjectOptions> ProjectOptions::fromJson(const QJsonValue &json)
{
    if (json.isUndefined())
        return std::nullopt;
    return decode(json);
}

const ProjectOptions &ProjectOptions::defaults()
{
    static const ProjectOptions catalogue {
        0,
        {option("战略", "战略"), option("季度", "季度"), option("月度", "月度")},
        {option("先销后结", "先拍后结账", QStringLiteral("先销后结")),
         option("先结后销", "先付款后拍摄", QStringLiteral("先结后销"))},
    };
    return catalogue;
}
