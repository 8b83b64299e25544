#pragma once
// The till's small dialogs build on the dialog parts every screen shares.
#include "app/kit/DialogParts.h"
