#pragma once

#include <QList>
#include <QString>

#include <optional>

// The kinds a new task may have, in the order of the sheet's chips.
enum class CreateTaskKind { Topic, Script, Shoot, Edit };

// The raw values and the words of the kinds.
class CreateTaskKinds
{
public:
    static QList<CreateTaskKind> all();
    // "topic", "script", "shoot", "edit".
    static QString raw(CreateTaskKind kind);
    // Exactly the four raw values; anything else is no kind.
    static std::optional<CreateTaskKind> fromRaw(const QString &raw);
    // "选题", "脚本", "拍摄", "剪辑": the chip text and the `kind` the service is sent.
    static QString word(CreateTaskKind kind);
};
