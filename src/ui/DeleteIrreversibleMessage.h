#pragma once

#include <QtGlobal>

// The message of a deletion the member cannot undo here, a key ("删除后不能恢复。"): the
// customers pane's confirmations, the finance ledger's, the publish center's and the single
// project deletion's.
inline const char *deleteIrreversibleMessage()
{
    return QT_TRANSLATE_NOOP("Kelvra", "删除后不能恢复。");
}
