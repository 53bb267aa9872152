#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// The node chosen in the organisation page's department tree: every member, or one department.
struct CompanyNode
{
    // None for every member.
    std::optional<QString> departmentId;

    static CompanyNode all() { return {}; }
    static CompanyNode department(const QString &id) { return {id}; }
    bool isAll() const { return !departmentId.has_value(); }

    bool operator==(const CompanyNode &other) const = default;
};

inline size_t qHash(const CompanyNode &node, size_t seed = 0)
{
    return node.departmentId ? qHashMulti(seed, 1, *node.departmentId) : qHash(0, seed);
}
