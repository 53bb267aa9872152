#pragma once

#include <QLibrary>

// A library the program loads when it first needs it rather than at its start: `into`, a
// function pointer, is the library's `name`; false, `into` null, when the library lacks it. A
// caller resolves its functions all or none.
template<typename Function> bool resolveSymbol(QLibrary &library, const char *name, Function &into)
{
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}
