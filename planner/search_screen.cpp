// The search of the data files (F3 on the BOOK OUTLINE).
// Not built yet: the key returns to the outline.
#include "planner/screens.h"

void search_screen() {}
