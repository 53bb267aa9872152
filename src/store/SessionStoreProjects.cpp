#include "SessionStore.h"
#include "SessionStorePrivate.h"

#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "ProjectOptions.h"
#include "SessionPermissions.h"
