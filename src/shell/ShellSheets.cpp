/*
 * Wraps a message as the sheet entry for the alert, whose panel is built by the factory in
 * ShellPages.cpp.
 */
#include "ShellSheets.h"

SheetEntry ShellSheets::alert(const QString &message)
{
    return {alertKind, QString(), alertLayer, std::nullopt, AlertState {message}};
}
