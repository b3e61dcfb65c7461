// The date audit (F6 on the BOOK OUTLINE), after the printout destination was opened.
// Not built yet: the key returns to the outline.
#include "planner/screens.h"

void date_audit() {}
