#pragma once

#include <QLibrary>

#include <optional>

// A library the program loads when it first needs it rather than at its start: `into`, a
// function pointer, is the library's `name`; false, `into` null, when the library lacks it. A
// caller resolves its functions all or none.
template<typename Function> bool resolveSymbol(QLibrary &library, const char *name, Function &into)
{
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}

// The functions `load` resolves, as a std::optional of a table of them, loaded on the first call
// and kept for the program's life: null when `load` gave none. Each caller's `load` is a lambda
// of its own, and so has a table of its own.
template<typename Load> auto loadedOnce(Load load)
{
    static const auto loaded = load();
    return loaded ? &*loaded : nullptr;
}
