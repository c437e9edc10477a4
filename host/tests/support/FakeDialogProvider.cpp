// FakeDialogProvider is header-only; this unit gives the support library a source.
#include "support/FakeDialogProvider.h"
