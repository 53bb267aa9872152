/*
 * Translates the task kinds to raw names and Chinese words, and raw names back to kinds.
 */
#include "CreateTaskKind.h"

// The sheet matches its chips to this list by position.
QList<CreateTaskKind> CreateTaskKinds::all()
{
    return {CreateTaskKind::Topic, CreateTaskKind::Script, CreateTaskKind::Shoot,
            CreateTaskKind::Edit};
}

QString CreateTaskKinds::raw(CreateTaskKind kind)
{
    switch (kind) {
    case CreateTaskKind::Topic:
        return QStringLiteral("topic");
    case CreateTaskKind::Script:
        return QStringLiteral("script");
    case CreateTaskKind::Shoot:
        return QStringLiteral("shoot");
    case CreateTaskKind::Edit:
        return QStringLiteral("edit");
    }
    // Reached only by a value outside the enum. Without a default case, a compiler can point out a
    // kind that was added and not handled.
    return QString();
}

std::optional<CreateTaskKind> CreateTaskKinds::fromRaw(const QString &raw)
{
    // Searching through raw() keeps both directions in step. The match is case-sensitive, so
    // "Topic" gives no kind.
    for (CreateTaskKind kind : all()) {
        if (CreateTaskKinds::raw(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

// The word is marked for translation but returned in its source form.
QString CreateTaskKinds::word(CreateTaskKind kind)
{
    switch (kind) {
    case CreateTaskKind::Topic:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选题"));
    case CreateTaskKind::Script:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本"));
    case CreateTaskKind::Shoot:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拍摄"));
    case CreateTaskKind::Edit:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "剪辑"));
    }
    return QString();
}
