// Compiled with what the page libraries see, this must not build: the client's headers are the
// store's alone.
#include "KelvraAPI.h"
