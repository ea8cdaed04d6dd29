/*
 * Includes a core header by way of a macro.
 */
#include "console/fence.h"

// The include below expands this, so its own line shows no path.
#define TERNO_HIDDEN_HEADER "core/match.h"
#include TERNO_HIDDEN_HEADER
